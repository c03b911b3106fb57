// Record and replay on the real game: the autopilot flies the landing level of chapter 0 from the boot on while
// the tape records the input; two replays in fresh data folders reproduce the run frame for frame (the state
// hash after every frame), and the recording reads back from its file as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RegisterAllTypes.h"
#include "app/replay/InputTape.h"
#include "app/replay/Recording.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "heli/Autopilot.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "save/TempFolder.h"
#include "support/Sim.h"

namespace sky::replay {
namespace {

constexpr int kLevelLoadFrame = 600;  // the menu is up: 6 s of boot wait and 2 s of loading screen
constexpr int kBriefingFrame = 780;   // the level is loaded (2 s of loading screen) and its briefing shows
// About 45 s of flight: take off, 150 m to the pad, land. Three such runs with a state hash after each frame
// take this test past the usual few seconds; the frame-for-frame comparison of a whole level needs them.
constexpr int kFrames = kBriefingFrame + 60 * 47;

struct FlightRun {
  std::vector<std::uint64_t> hashes;  // after every frame
  GameManager::Outcome outcome = GameManager::Outcome::Playing;
  std::optional<std::size_t> divergence;
  std::string divergenceText;
};

// One run of the game. What is not input (loading the level, confirming the briefing) happens at fixed frames
// in every run; the recording run alone has the autopilot fly, the replays get its input from the tape.
FlightRun Play(Recording& recording, bool record) {
  test::TempFolder folder;
  for (const auto& [name, bytes] : recording.startFiles) std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
  SimOptions o;
  o.registerTypes = [](TypeRegistry& r) {
    RegisterAllTypes(r);
    RegisterReplayTypes(r);
  };
  o.seed = recording.seed;
  o.dataDir = folder.Path();
  Sim sim(o);
  Engine& engine = sim.engine();
  InputTape& tape = InputTape::Attach(engine);
  if (record) tape.Record(recording);
  else tape.Replay(recording);
  BaseScene::Load(engine);
  FlightRun run;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame == kLevelLoadFrame) {
      DataHandler::Instance()->data.selectedChapterIndex = 0;
      DataHandler::Instance()->data.selectedLevelIndex = 0;
      CustomSceneManager::instance.Get()->LoadSceneAsync("Envoirnment_b", GameSession::Story);
    }
    if (frame == kBriefingFrame) {
      EXPECT_NE(GameManager::instance.Get(), nullptr) << "the level is up";
      if (!GameManager::instance.Get()) break;
      UI_Manager::instance.Get()->OnConfirmBreafing();
      if (record) {
        // Level 0: up into the ring over the heliport, then through the finish flag.
        auto* pilot = GameManager::instance.Get()->playerHeli->Add<Autopilot>();
        pilot->TakeOff(30);
        pilot->FlyThrough(Vec3(0, 30, 45));
        pilot->FlyThrough(Vec3(55, 34, 150));
      }
    }
    sim.Frames(1);
    const std::uint64_t hash = engine.StateHash();
    tape.EndFrame(hash);
    run.hashes.push_back(hash);
  }
  if (GameManager* gm = GameManager::instance.Get()) run.outcome = gm->GetOutcome();
  run.divergence = tape.FirstDivergence();
  run.divergenceText = tape.DivergenceText();
  if (Node* heli = engine.FindWithTag("Player"))
    if (auto* pilot = heli->Get<Autopilot>()) engine.Destroy(*pilot);
  return run;
}

TEST(Replay, AnAutopilotFlightOfARealLevelReplaysFrameForFrame) {
  Recording recording;
  recording.seed = 7;
  const FlightRun recorded = Play(recording, true);
  ASSERT_EQ(recorded.outcome, GameManager::Outcome::Completed) << "the recording is of a real flight, to the finish";
  ASSERT_EQ(recording.frames.size(), static_cast<std::size_t>(kFrames));

  // Through its file, as `skyhook --replay` reads it.
  test::TempFolder folder;
  std::string error;
  ASSERT_TRUE(recording.Write(folder.Path() / "flight.rec", &error)) << error;
  std::optional<Recording> back = Recording::Read(folder.Path() / "flight.rec", &error);
  ASSERT_TRUE(back) << error;

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE("replay " + std::to_string(pass + 1));
    const FlightRun replayed = Play(*back, false);
    EXPECT_FALSE(replayed.divergence.has_value()) << replayed.divergenceText;
    ASSERT_EQ(replayed.hashes.size(), recorded.hashes.size());
    for (std::size_t f = 0; f < recorded.hashes.size(); ++f) {
      ASSERT_EQ(replayed.hashes[f], recorded.hashes[f]) << "first diverging frame " << f;
    }
    EXPECT_EQ(replayed.outcome, GameManager::Outcome::Completed);
  }
}

TEST(Replay, ARecordingThatIsNotWholeIsRefusedNamingTheLine) {
  test::TempFolder folder;
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"not a recording", "hello\n", ":1: not a skyhook recording"},
      {"a newer format", "skyhook-recording 2\n", ":1: format version 2 (this build plays version 1)"},
      {"cut off", "skyhook-recording 1\nseed 1\naxes a\nbuttons b\nf 00000000 0 e- 0\n", "cut off (no end line)"},
      {"a frame count that does not match", "skyhook-recording 1\naxes a\nbuttons\nf 00000000 0 e- 0\nend 2\n",
       ":5: the end line counts 2 frames, the file holds 1"},
      {"a start file outside the folder", "skyhook-recording 1\nfile ../HeliData_1 00\n",
       ":2: a start file's name must be a plain file name"},
      {"a frame of the wrong width", "skyhook-recording 1\naxes a b\nbuttons\nf 00000000 0 e- 0\n",
       ":4: a frame needs 5 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / "bad.rec";
    std::ofstream(file) << c.text;
    std::string error;
    EXPECT_FALSE(Recording::Read(file, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sky::replay
