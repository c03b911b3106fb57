#include <string>

#include <gtest/gtest.h>

#include "core/RegisterCoreFlowTypes.h"
#include "platform/audio/AudioTypes.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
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
