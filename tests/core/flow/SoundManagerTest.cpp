#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/RegisterCoreFlowTypes.h"
#include "platform/audio/AudioTypes.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/base/Log.h"
#include "support/Sim.h"

namespace sky {
namespace {

// "MM" first, then "button", a name with a trailing blank and a duplicate name (a louder copy behind it).
constexpr const char* kTable = R"({"nodes": [{"name": "Sounds", "components": [{"type": "SoundManager", "sounds": [
  {"name": "MM", "clip": "MM", "voleume": 0.5, "pitch": 1, "loop": true},
  {"name": "button", "clip": "button", "voleume": 1, "pitch": 1},
  {"name": "notenough ", "clip": "notenough", "voleume": 1, "pitch": 1},
  {"name": "button", "clip": "button", "voleume": 0.2, "pitch": 1}
]}]}]})";

struct SoundManagerTest : ::testing::Test {
  Sim sim{RegisterCoreFlowTypes};
  LogCapture log;
  SoundManagerTest() { sim.LoadJson(kTable, "Base"); }
  SoundManager& sounds() { return *SoundManager::instance.Get(); }
  int Plays(size_t entry) {
    const Sound& s = sounds().sounds[entry];
    return s.source.Get() ? s.plays : -1;  // -1: no source yet
  }
};

TEST_F(SoundManagerTest, SourcesComeOneEveryHalfSecondAndTheMusicPlaysAtOnce) {
  // the start-up music is the first entry, so its source exists when it is played at wake
  EXPECT_EQ(Plays(0), 1);
  EXPECT_TRUE(sounds().sounds[0].source->IsPlaying());
  EXPECT_EQ(sounds().sounds[0].source->volume, 0.5f);
  EXPECT_TRUE(sounds().sounds[0].source->loop);
  EXPECT_EQ(Plays(1), -1);
  // a button within the first half second plays nothing and does not fail
  sim.GameSeconds(0.3);
  sounds().Play("button");
  EXPECT_EQ(Plays(1), -1);
  sim.GameSeconds(0.25);
  EXPECT_EQ(Plays(1), 0);  // entry 1 got its source at 0.5 s
  EXPECT_EQ(Plays(2), -1);
  sim.GameSeconds(1.0);
  EXPECT_EQ(Plays(3), 0);  // entry 3 at 1.5 s
  // the manager survives the content scene it came with
  EXPECT_TRUE(sounds().GetNode().GetScene().IsPersistent());
}

TEST_F(SoundManagerTest, NamesMatchExactlyAndTheFirstEntryWins) {
  sim.GameSeconds(2);
  struct Row {
    const char* play;
    int entry;  // the entry that must have played, -1: none
  };
  const Row rows[] = {
      {"button", 1},      // the first of the two "button" entries
      {"notenough", -1},  // without the trailing blank: nothing
      {"notenough ", 2},
      {"Button", -1},     // case matters
      {"nothing", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.play);
    int before[4];
    for (size_t i = 0; i < 4; ++i) before[i] = Plays(i);
    sounds().Play(r.play);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Plays(i), before[i] + (static_cast<int>(i) == r.entry));
  }
  EXPECT_EQ(Plays(3), 0);
}

TEST_F(SoundManagerTest, PlayingAgainRestartsAndStopStops) {
  sim.GameSeconds(1);
  sounds().Play("button");
  sounds().Play("button");
  EXPECT_EQ(Plays(1), 2);
  EXPECT_TRUE(sounds().sounds[1].source->IsPlaying());
  sounds().Stop("button");
  EXPECT_FALSE(sounds().sounds[1].source->IsPlaying());
  sounds().Stop("missing");  // nothing to stop: nothing happens
}

TEST(SceneMusic, ASceneWithItsOwnMusicRestsTheStartUpMusicUntilItGoes) {
  Sim sim{[](TypeRegistry& r) {
    RegisterCoreFlowTypes(r);
    RegisterAudioTypes(r);
  }};
  LogCapture log;
  sim.LoadJson(kTable, "Base");
  SoundManager& table = *SoundManager::instance.Get();
  const Sound& mm = table.sounds[0];
  ASSERT_TRUE(mm.source->IsPlaying());
  Scene& level = sim.LoadJson(R"({"nodes": [{"name": "LevelMusic", "components": [
    {"type": "AudioSource", "clip": "music_level"}, {"type": "SceneMusic"}]}]})", "Level");
  auto* music = sim.Get<AudioSource>("LevelMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(mm.source->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->music);  // heard at the music volume even when the scene forgot to say so
  sim.engine().UnloadScene(level);
  sim.Frames(1);
  EXPECT_TRUE(mm.source->IsPlaying());
  EXPECT_EQ(mm.plays, 2);  // started again for the menu
}

// The game's own music on the virtual clock, heard through the loopback device: the menu's and the level's
// tracks stream, go on past their loop points, and the player's music volume turns them down while the
// effects keep theirs.
// The game's own sound table, as the base scene sets it up.
std::string BaseSoundTable() {
  std::ifstream in(SKYHOOK_CONTENT_DIR "/scenes/Base.json");
  const nlohmann::json base = nlohmann::json::parse(in);
  for (const auto& node : base["nodes"])
    for (const auto& component : node.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "SoundManager") return nlohmann::json{{"nodes", {node}}}.dump();
  ADD_FAILURE() << "the base scene has no SoundManager";
  return "{}";
}

struct HeardSim {
  Sim sim{[](TypeRegistry& r) {
    RegisterCoreFlowTypes(r);
    RegisterAudioTypes(r);
  }};
  HeardSim() {
    AudioDeviceOptions o;
    o.output = AudioOutput::Loopback;
    o.loopbackRate = 48000;
    audio().Reopen(o);
  }
  AudioSystem& audio() { return sim.engine().System<AudioSystem>(); }
  // Plays `seconds` of game time, rendering each frame's sound; returns the RMS of the last half second.
  double Play(double seconds) {
    const int frames = int(seconds * 60);
    std::vector<float> frame(800 * 2);  // 1/60 s of 48 kHz stereo
    double sum = 0;
    int counted = 0;
    for (int i = 0; i < frames; ++i) {
      sim.Frames(1);
      EXPECT_TRUE(audio().Device().Render(frame));
      if (i < frames - 30) continue;
      for (std::size_t k = 0; k < frame.size(); k += 2) sum += double(frame[k]) * frame[k];
      counted += int(frame.size() / 2);
    }
    return counted ? std::sqrt(sum / counted) : 0;
  }
};

TEST(SceneMusic, TheMenuAndLevelMusicStreamOnPastTheirLoopPoints) {
  HeardSim heard;
  LogCapture log;
  heard.sim.LoadJson(BaseSoundTable(), "Base");
  const Sound& mm = SoundManager::instance.Get()->sounds[0];
  ASSERT_NE(mm.clip.clip, nullptr);
  const double menuLoop = mm.clip.clip->Length();
  ASSERT_GT(menuLoop, AudioDevice::kStreamOverSeconds);
  EXPECT_EQ(heard.audio().Device().ActiveStreams(), 1);
  const double early = heard.Play(2.0);
  EXPECT_GT(early, 0.005);
  EXPECT_GT(heard.Play(menuLoop), early * 0.3);  // past the loop point and still heard
  EXPECT_TRUE(mm.source->IsPlaying());
  EXPECT_EQ(mm.plays, 1);  // never restarted: the stream went round by itself

  heard.sim.LoadJson(R"({"nodes": [{"name": "LevelMusic", "components": [
    {"type": "AudioSource", "clip": "music_level"}, {"type": "SceneMusic"}]}]})", "Level");
  auto* music = heard.sim.Get<AudioSource>("LevelMusic");
  ASSERT_NE(music, nullptr);
  const double levelLoop = music->clip.clip->Length();
  const double levelEarly = heard.Play(2.0);
  EXPECT_GT(levelEarly, 0.005);
  EXPECT_GT(heard.Play(levelLoop), levelEarly * 0.3);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(mm.source->IsPlaying());
  EXPECT_EQ(heard.audio().Device().ActiveStreams(), 1);  // the menu's track rests and holds no stream
}

TEST(SceneMusic, TheMusicVolumeTurnsTheMusicDownAndLeavesTheEffects) {
  HeardSim heard;
  LogCapture log;
  heard.sim.LoadJson(BaseSoundTable(), "Base");
  SoundManager& table = *SoundManager::instance.Get();
  heard.Play(20.0);  // every table entry has its source
  // The same second of the track each time: started again, then heard at the group volumes given.
  auto music = [&](float musicVolume, float effectsVolume) {
    heard.audio().SetGroupVolumes(musicVolume, effectsVolume);
    table.Play("MM");
    return heard.Play(1.0);
  };
  const double full = music(1.0f, 1.0f);
  ASSERT_GT(full, 0.005);
  EXPECT_NEAR(music(0.25f, 1.0f), full * 0.25, full * 0.02);
  EXPECT_NEAR(music(1.0f, 0.0f), full, full * 0.02);  // effects off: the music is as loud as ever

  // An effect alone: the music muted, the button's click as loud whatever the music volume.
  auto click = [&](float musicVolume) {
    heard.audio().SetGroupVolumes(musicVolume, 1.0f);
    table.Stop("MM");
    heard.Play(0.2);
    table.Play("button");
    std::vector<float> out(4800 * 2);  // the click's first 0.1 s
    heard.sim.Frames(1);
    EXPECT_TRUE(heard.audio().Device().Render(out));
    double sum = 0;
    for (std::size_t k = 0; k < out.size(); k += 2) sum += double(out[k]) * out[k];
    return std::sqrt(sum / (out.size() / 2));
  };
  const double loudClick = click(1.0f);
  ASSERT_GT(loudClick, 0.005);
  EXPECT_NEAR(click(0.1f), loudClick, loudClick * 0.05);
}

TEST(SoundManagerContent, TheTableIsCheckedAtLoad) {
  Sim sim{RegisterCoreFlowTypes};
  LogCapture log;
  sim.LoadJson(R"({"nodes": [{"name": "Sounds", "components": [{"type": "SoundManager", "sounds": [
    {"name": "button", "voleume": 1, "pitch": 1}, {"name": "MM", "voleume": 0, "pitch": 1}]}]}]})",
               "Base");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sounds[1] \"MM\": voleume"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sounds[0] must be \"MM\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no entry named \"complete\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds"));  // the line names the object
}

}  // namespace
}  // namespace sky
