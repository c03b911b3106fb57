// The game's sound files: every name the game plays has a file, and each decodes as a small mono clip.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace sky {
namespace {

TEST(GameSounds, EveryNamedSoundDecodes) {
  // File names follow the names the sound table plays ("notenough " keeps its blank only in the table).
  const std::vector<std::string> names = {
      "MM", "button", "back", "play", "notenough", "hwr", "checkpoint", "star", "complete", "fail", "addreward",
      "card", "lvlselect", "engine", "rotor", "crash", "water", "winch", "countdown", "wheeltick", "spin"};
  for (const std::string& name : names) {
    const std::filesystem::path path = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "sounds" / (name + ".ogg");
    AudioClipResult r = AudioClip::Load(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->Channels(), 1) << name;
    EXPECT_EQ(r.clip->SampleRate(), 22050) << name;
    EXPECT_GT(r.clip->Length(), 0.02f) << name;
    EXPECT_LT(r.clip->Length(), 20.0f) << name;
    EXPECT_LT(std::filesystem::file_size(path), 200u * 1024u) << name;
    // audible and not clipped: the generator normalises every sound to about -3 dB
    int peak = 0;
    for (std::int16_t s : r.clip->Samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 32767 * 0.4) << name;
    EXPECT_LT(peak, 32767) << name;
  }
}

}  // namespace
}  // namespace sky
