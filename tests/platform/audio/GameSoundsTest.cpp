// The game's sound files: every name the game plays has a file, each decodes as a small mono clip, the music
// runs a minute or more, and every loop joins its end to its start without a jump.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace sky {
namespace {

struct GameSound {
  const char* name;  // the file is name.ogg ("notenough " keeps its blank only in the table)
  float minSeconds, maxSeconds;
  bool loops;
};

const GameSound kSounds[] = {
    {"MM", 60, 120, true},          {"music_level", 60, 120, true}, {"button", 0.02f, 1, false},
    {"back", 0.02f, 1, false},      {"play", 0.02f, 1, false},      {"notenough", 0.02f, 1, false},
    {"hwr", 0.02f, 1, false},       {"checkpoint", 0.1f, 2, false}, {"star", 0.1f, 2, false},
    {"complete", 0.5f, 4, false},   {"fail", 0.5f, 4, false},       {"addreward", 0.1f, 2, false},
    {"card", 0.02f, 1, false},      {"lvlselect", 0.02f, 1, false}, {"engine", 0.5f, 4, true},
    {"engine_light", 0.5f, 4, true}, {"engine_heavy", 0.5f, 4, true}, {"engine_start", 1, 5, false},  {"rotor", 0.5f, 4, true},       {"wash", 0.5f, 4, true},
    {"wind", 0.5f, 4, true},        {"crash", 0.5f, 4, false},      {"splash", 0.2f, 2, false},
    {"ditch", 1.0f, 4, false},
    {"water", 0.5f, 4, true},       {"winch", 0.5f, 4, true},       {"countdown", 0.02f, 1, false},
    {"tick", 0.02f, 0.5f, false},   {"wheeltick", 0.01f, 0.5f, false}, {"spin", 1, 6, false},
};

TEST(GameSounds, EveryNamedSoundDecodes) {
  for (const GameSound& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    const std::filesystem::path path = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "sounds" / (std::string(sound.name) + ".ogg");
    AudioClipResult r = AudioClip::Load(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->Channels(), 1);
    EXPECT_EQ(r.clip->SampleRate(), 22050);
    EXPECT_GE(r.clip->Length(), sound.minSeconds);
    EXPECT_LE(r.clip->Length(), sound.maxSeconds);
    // about 40 KB a second of music at most, and small effects
    EXPECT_LT(std::filesystem::file_size(path), std::max(200.0f, 8.0f * r.clip->Length()) * 1024u);
    // audible and not clipped: the generator normalises every sound to about -4 dB
    const std::vector<std::int16_t> samples = r.clip->DecodeSamples();
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 32767 * 0.4);
    EXPECT_LT(peak, 32767);
    if (sound.loops) {
      // From the last sample back to the first is no bigger a step than the clip takes anywhere inside.
      int largestStep = 0;
      for (size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(int(samples[i]) - int(samples[i - 1])));
      EXPECT_LE(std::abs(int(samples.front()) - int(samples.back())), largestStep);
    }
  }
}

}  // namespace
}  // namespace sky
