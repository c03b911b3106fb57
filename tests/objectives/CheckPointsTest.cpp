/*
 * Flies a kinematic helicopter body into one checkpoint volume and checks what the checkpoint does
 * in response. The scene is built as JSON text and loaded by a rig that first installs a recording
 * world, so requests to the level, HUD and sounds end up as an ordered list of strings. Effects on
 * the scene itself are read from node active flags, transforms, the time scale and the stored
 * preferences. A test moves a body, lets some frames or game seconds pass, then compares. The last
 * test works on a whole level instead and reads the captured error log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "level/RegisterLevelTypes.h"
#include "objectives/CheckPoints.h"
#include "platform/base/Log.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/StarLedger.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"
#include "RecordingObjectiveWorld.h"

namespace sky {
namespace {

// Level types are left out on purpose: one checkpoint needs none of them, and the star name test,
// which loads a Mission, adds them on top of these.
void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterCameraTypes(r);
  RegisterObjectiveTypes(r);
}

// One checkpoint volume at x = 100 (10 m box) with its effects, cameras and chain; the helicopter ("Player")
// and an untagged crate wait at x = 0 as kinematic bodies moved by hand.
std::string CheckpointScene(const std::string& kind, bool tutorial) {
  // The text goes through fmt, so a doubled brace stands for one JSON brace and the two single
  // pairs take the kind and the tutorial flag. The flag is written without quotes because it has
  // to be a JSON boolean. Next, CelebrationCam, Confetti, Race, RacerCam, Tutorial and Water start
  // inactive, so finding one active later shows that the checkpoint switched it on.
  return fmt::format(R"({{"nodes": [
    {{"id": 1, "name": "Heli", "tag": "Player", "components": [
      {{"type": "RigidBody", "isKinematic": true, "useGravity": false}}, {{"type": "BoxCollider", "size": [2, 2, 2]}}],
     "children": [{{"id": 2, "name": "Water", "active": false}}, {{"id": 3, "name": "Hook"}}]}},
    {{"id": 4, "name": "Crate", "transform": {{"position": [0, 0, 20]}}, "components": [
      {{"type": "RigidBody", "isKinematic": true, "useGravity": false}}, {{"type": "BoxCollider", "size": [2, 2, 2]}}]}},
    {{"id": 10, "name": "Gate", "transform": {{"position": [100, 0, 0]}},
     "components": [{{"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]}},
       {{"type": "CheckPoints", "setCheckPoint": "{}", "ringA": {{"ref": 11}}, "ringB": {{"ref": 12}},
         "HUD": {{"ref": 13}}, "nextCheckPoint": {{"ref": 14}}, "theBalloon": {{"ref": 15}},
         "celebrationCam": {{"ref": 16}}, "celebrationSequence": {{"ref": 17}}, "race": {{"ref": 18}},
         "racerCam": {{"ref": 19}}, "hasTutorial": {}, "theTutorial": {{"ref": 20}}, "fire": {{"ref": 21}}}}],
     "children": [{{"id": 22, "name": "StarModel"}}]}},
    {{"id": 11, "name": "RingA"}}, {{"id": 12, "name": "RingB"}}, {{"id": 13, "name": "GateHud"}},
    {{"id": 14, "name": "Next", "active": false}}, {{"id": 15, "name": "Balloon"}},
    {{"id": 16, "name": "CelebrationCam", "active": false, "components": [{{"type": "VirtualCamera"}}]}},
    {{"id": 17, "name": "Confetti", "active": false}}, {{"id": 18, "name": "Race", "active": false}},
    {{"id": 19, "name": "RacerCam", "active": false, "components": [{{"type": "VirtualCamera"}}]}},
    {{"id": 20, "name": "Tutorial", "active": false}},
    {{"id": 21, "name": "Fire", "transform": {{"position": [100, 0, 0]}}}}
  ]}})", kind, tutorial ? "true" : "false");
}

struct CheckpointRig {
  Sim sim{RegisterAll};
  // Not owned: the engine's ObjectiveLinks holds the world after the constructor hands it over, so
  // this pointer is good for as long as sim lives.
  RecordingObjectiveWorld* world = nullptr;

  // The order matters. The raw pointer is taken before the move empties w, and the world is
  // installed before the scene loads so that it is in place when the checkpoint starts. The
  // helicopter, water and hook can be filled in only after loading, when their nodes exist.
  CheckpointRig(const std::string& kind, bool tutorial = false) {
    auto w = std::make_unique<RecordingObjectiveWorld>();
    world = w.get();
    sim.engine().System<ObjectiveLinks>().Install(std::move(w));
    sim.LoadJson(CheckpointScene(kind, tutorial));
    world->heli = Ref<Node>(sim.Find("Heli"));
    world->water = Ref<Node>(sim.Find("Heli/Water"));
    world->hook = Ref<Node>(sim.Find("Heli/Hook"));
    sim.Frames(2);
  }
  // Puts the body straight at the new place with no flight in between, so the positions chosen by
  // a test decide which volumes it enters or leaves.
  void MoveTo(const char* body, glm::vec3 p) {
    sim.Find(body)->GetTransform().SetPosition(p);
    sim.Frames(3);  // at least one physics step sees the new place
  }
  // A spent checkpoint switches off its own trigger collider, so the collider's state tells
  // whether the volume can fire again.
  bool VolumeOpen() { return sim.Get<BoxCollider>("Gate")->Enabled(); }
};

TEST(CheckPoints, EachKindEnteredAndLeftByTheHelicopterAndByAnUntaggedBody) {
  struct Case {
    const char* kind;
    std::vector<std::string> onEnter;  // what the checkpoint asks of the level, HUD and sounds
    bool staysOpen;                    // the volume fires again
    std::vector<std::string> onLeave;
  };
  // Each row is compared as a whole ordered list, so a missing, extra or swapped request fails it.
  // The Flag row, for example, expects three requests in that order on entry, a closed volume, and
  // nothing on leaving. CrashSite expects no request at all but a volume that stays open.
  const Case cases[] = {
      {"Flag", {"effect RingB play", "effect RingA stop", "sound checkpoint"}, false, {}},
      {"Final", {"complete"}, false, {}},
      {"FinalLanded", {"wantedSpot true"}, true, {"wantedSpot false"}},
      {"HotAirBalloon", {"bonus 30 50"}, false, {}},
      {"Star", {"star 1", "sound star"}, false, {}},
      {"CrashSite", {}, true, {}},
      {"AirRace", {"sound checkpoint", "effect RingB play", "effect RingA stop", "hud GamePlay off"}, false, {}},
      {"FireAeria", {"hud FireFight on"}, false, {}},
      {"Action", {}, false, {}},
      {"FillAeria", {"hud Progress on", "filling true"}, true, {"filling false"}},
      {"SpecialMission", {"home"}, true, {}},
      {"theChase", {"hud Progress on", "filling true"}, true, {"filling false"}},
  };
  for (const Case& c : cases) {
    // The same checks run for every row, so the trace puts the kind into the failure message.
    SCOPED_TRACE(c.kind);
    CheckpointRig rig(c.kind);
    // An untagged body passing through changes nothing.
    rig.MoveTo("Crate", {100, 0, 0});
    // Going back out also covers the exit side: neither the entry nor the exit of an untagged body
    // may leave a trace.
    rig.MoveTo("Crate", {0, 0, 20});
    EXPECT_TRUE(rig.world->calls.empty());
    EXPECT_TRUE(rig.sim.Find("GateHud")->ActiveSelf());
    EXPECT_FALSE(rig.sim.Find("Next")->ActiveSelf());

    rig.MoveTo("Heli", {100, 0, 0});
    EXPECT_EQ(rig.world->calls, c.onEnter);
    EXPECT_EQ(rig.VolumeOpen(), c.staysOpen);
    // Every kind hides its HUD element and opens the next checkpoint of the chain.
    EXPECT_FALSE(rig.sim.Find("GateHud")->ActiveSelf());
    EXPECT_TRUE(rig.sim.Find("Next")->ActiveSelf());

    // Emptied so that the next comparison sees just what leaving adds. Only a few frames pass, so
    // slower consequences, such as the race gate bringing GamePlay back seconds later, do not show
    // up in this table.
    rig.world->calls.clear();
    rig.MoveTo("Heli", {0, 0, 0});
    EXPECT_EQ(rig.world->calls, c.onLeave);
  }
}

TEST(CheckPoints, ATutorialIsShownBeforeTheKindsOwnSteps) {
  // CrashSite asks for nothing by itself, so there the tutorial request is what fills the list;
  // Flag and theChase have steps of their own that must come after it.
  for (const char* kind : {"Flag", "CrashSite", "theChase"}) {
    CheckpointRig rig(kind, true);
    rig.MoveTo("Heli", {100, 0, 0});
    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_FALSE(rig.world->calls.empty()) << kind;
    EXPECT_EQ(rig.world->calls.front(), "hud Tutorial on") << kind;
    EXPECT_TRUE(rig.sim.Find("Tutorial")->ActiveSelf()) << kind;
  }
}

TEST(CheckPoints, OpenKindsFireOnEveryEntryButTheWayHomeOnlyOnce) {
  CheckpointRig chase("theChase");
  CheckpointRig home("SpecialMission");
  for (int i = 0; i < 2; ++i) {
    chase.MoveTo("Heli", {100, 0, 0});
    chase.MoveTo("Heli", {0, 0, 0});
    home.MoveTo("Heli", {100, 0, 0});
    home.MoveTo("Heli", {0, 0, 0});
  }
  EXPECT_EQ(std::count(chase.world->calls.begin(), chase.world->calls.end(), "filling true"), 2);
  // The SpecialMission volume stays open, as the table above shows, so the single call is not the
  // work of a disabled collider: the checkpoint itself has to remember that it has fired.
  EXPECT_EQ(std::count(home.world->calls.begin(), home.world->calls.end(), "home"), 1);
}

TEST(CheckPoints, FillAreaShowsTheWaterAndSinksTheFireFromWhereItStands) {
  CheckpointRig rig("FillAeria");
  rig.MoveTo("Heli", {100, 0, 0});
  EXPECT_TRUE(rig.sim.Find("Heli/Water")->ActiveSelf());
  rig.sim.GameSeconds(10.0);
  // The sink takes 20 s. Half way, a quadratic ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the 20
  // m, about -15, well below the bound.
  const float halfway = rig.sim.Find("Fire")->GetTransform().LocalPosition().y;
  EXPECT_LT(halfway, -10.0f);  // quadratic ease-out: past the middle after half the time
  rig.MoveTo("Heli", {0, 0, 0});
  EXPECT_FALSE(rig.sim.Find("Heli/Water")->ActiveSelf());
  // Re-entering starts a new sink from the current height, replacing the running one.
  rig.MoveTo("Heli", {100, 0, 0});
  rig.sim.GameSeconds(20.5);
  // The end height is fixed at -20 and not counted from where the second sink began; 20 m further
  // down from about -15 would give -35.
  EXPECT_NEAR(rig.sim.Find("Fire")->GetTransform().LocalPosition().y, -20.0f, 1e-3f);
}

TEST(CheckPoints, FillAreaReachedThroughAChildColliderUsesTheLevelsHelicopter) {
  CheckpointRig rig("FillAeria");
  // Move the helicopter's collider onto a child, tagged like its parent.
  Node* heli = rig.sim.Find("Heli");
  Node& probe = rig.sim.engine().CreateNode("Skid", heli);
  probe.SetTag("Player");
  probe.Add<BoxCollider>()->size = {2, 2, 2};
  // With the parent's collider off, the child is the one that enters the volume. Water hangs under
  // Heli and not under Skid, so a search starting at the entering node would miss it.
  rig.sim.Get<BoxCollider>("Heli")->SetEnabled(false);
  rig.MoveTo("Heli", {100, 0, 0});
  EXPECT_TRUE(rig.sim.Find("Heli/Water")->ActiveSelf());
  rig.MoveTo("Heli", {0, 0, 0});
  EXPECT_FALSE(rig.sim.Find("Heli/Water")->ActiveSelf());
}

TEST(CheckPoints, CameraShotsRunInGameTimeAndLeaveTheTimeScaleToAnEndedLevel) {
  // Balloon: slow motion 0.3 with the celebration camera for 2 s, then normal speed; the balloon goes
  // 2 s + 1 s after that.
  CheckpointRig balloon("HotAirBalloon");
  balloon.MoveTo("Heli", {100, 0, 0});
  Time& time = balloon.sim.time();
  EXPECT_FLOAT_EQ(time.TimeScale(), 0.3f);
  // The physics step shrinks with the time scale: 0.02 s * 0.3 = 0.006 s.
  EXPECT_NEAR(time.FixedDeltaTime(), 0.006f, 1e-6f);
  EXPECT_TRUE(balloon.sim.Find("CelebrationCam")->ActiveSelf());
  EXPECT_TRUE(balloon.sim.Find("Confetti")->ActiveSelf());
  EXPECT_EQ(balloon.sim.Get<VirtualCamera>("CelebrationCam")->lookAt.Get(), balloon.sim.Find("Heli"));
  balloon.sim.GameSeconds(2.1);
  EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
  EXPECT_FALSE(balloon.sim.Find("CelebrationCam")->ActiveSelf());
  EXPECT_NE(balloon.sim.Find("Balloon"), nullptr);
  // The balloon is due 2 + 2 + 1 = 5 s after entry. It must still exist at about 2.1 s, checked
  // above, and be gone at about 5.2 s.
  balloon.sim.GameSeconds(3.1);
  EXPECT_EQ(balloon.sim.Find("Balloon"), nullptr);

  // Action shot: 0.5 for 0.8 s; if the level ends meanwhile, its slow motion is left alone.
  CheckpointRig action("Action");
  action.MoveTo("Heli", {100, 0, 0});
  EXPECT_FLOAT_EQ(action.sim.time().TimeScale(), 0.5f);
  action.world->ended = true;
  // Set while the shot is still running. 0.2 is neither the shot's 0.5 nor the normal 1, so a shot
  // that restored the speed at its end would be noticed. The camera must go away all the same.
  action.sim.time().SetTimeScale(0.2f);
  action.sim.GameSeconds(1.0);
  EXPECT_FLOAT_EQ(action.sim.time().TimeScale(), 0.2f);
  EXPECT_FALSE(action.sim.Find("CelebrationCam")->ActiveSelf());
}

TEST(CheckPoints, RaceGateTurnsTheHelicopterTowardsTheNextGateBehindItsIntro) {
  CheckpointRig rig("AirRace");
  rig.sim.Find("Next")->GetTransform().SetPosition({100, 0, -200});  // behind the helicopter
  rig.MoveTo("Heli", {100, 0, 0});
  EXPECT_TRUE(rig.sim.Find("Race")->ActiveSelf());
  EXPECT_TRUE(rig.sim.Find("RacerCam")->ActiveSelf());
  EXPECT_FLOAT_EQ(rig.sim.time().TimeScale(), 0.5f);
  rig.sim.GameSeconds(2.1);
  EXPECT_FALSE(rig.sim.Find("RacerCam")->ActiveSelf());
  EXPECT_FLOAT_EQ(rig.sim.time().TimeScale(), 1.0f);
  const glm::vec3 f = rig.sim.Find("Heli")->GetTransform().Forward();
  // The next gate lies straight along -z from here, so a finished turn gives f.z = -1, while the
  // helicopter began facing +z. The bound allows roughly 26 degrees of error.
  EXPECT_LT(f.z, -0.9f);  // heading for the next gate
  rig.sim.GameSeconds(3.1);
  EXPECT_EQ(rig.world->calls.back(), "hud GamePlay on");
}

TEST(CheckPoints, StarsAreStoredWhenTheLevelCompletesAndStayHiddenInLaterRuns) {
  // The key is the star node's name, Gate, followed by two numbers joined by a dash.
  const std::string key = "Gate0-0";
  {
    // A failed run: the star is counted for the run but not stored, so it is back next time.
    CheckpointRig rig("Star");
    rig.MoveTo("Heli", {100, 0, 0});
    EXPECT_FALSE(rig.sim.Find("Gate/StarModel")->ActiveSelf());
    EXPECT_TRUE(rig.sim.engine().System<StarLedger>().IsPending(key));
    // Unloading the scene ends the run without the world ever reporting completion, which is how a
    // failed run looks to the ledger.
    rig.sim.engine().UnloadScene(*rig.sim.engine().FindScene("Inline"));
    rig.sim.Frames(1);
    EXPECT_FALSE(rig.sim.engine().GetPrefs().Has(key));
  }
  {
    // A completed run stores it (value 1) ...
    CheckpointRig rig("Star");
    rig.MoveTo("Heli", {100, 0, 0});
    // Raising the flag stores nothing by itself; the frame that follows writes the star and takes
    // it off the pending list.
    rig.world->completed = true;
    rig.sim.Frames(1);
    EXPECT_EQ(rig.sim.engine().GetPrefs().GetInt(key), 1);
    EXPECT_FALSE(rig.sim.engine().System<StarLedger>().IsPending(key));
  }
  {
    // ... and a stored star is gone when its level starts.
    Sim sim(RegisterAll);
    // Written before loading, since the star looks up its key at the start. CheckpointRig loads in
    // its constructor and leaves no room for this, so the block uses a bare Sim.
    sim.engine().GetPrefs().SetInt(key, 1);
    sim.LoadJson(CheckpointScene("Star", false));
    sim.Frames(2);
    EXPECT_FALSE(sim.Find("Gate")->ActiveSelf());
  }
}

TEST(CheckPoints, StarNamesOfALevelAreCheckedWhenItStarts) {
  Sim sim([](TypeRegistry& r) {
    RegisterAll(r);
    RegisterLevelTypes(r);
  });
  // Created before the load so that errors logged while the level starts are counted.
  LogCapture log;
  // The two StarA nodes sit at different depths, so names have to be unique across the whole level
  // and not just among siblings. A trailing digit would run into the key's numbers: Star2 with 0-0
  // reads Star20-0, the same as Star with 20-0.
  sim.LoadJson(R"({"nodes": [{"name": "Level3", "components": [{"type": "Mission"}], "children": [
    {"name": "StarA", "components": [{"type": "CheckPoints", "setCheckPoint": "Star"}]},
    {"name": "Stars", "children": [
      {"name": "StarA", "components": [{"type": "CheckPoints", "setCheckPoint": "Star"}]},
      {"name": "Star2", "components": [{"type": "CheckPoints", "setCheckPoint": "Star"}]}]},
    {"name": "Gate", "components": [{"type": "CheckPoints", "setCheckPoint": "Flag"}]}]}]})");
  sim.Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);  // one duplicate, one trailing digit, reported once
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"StarA\" is used more than once"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Star2\" ends in a digit"));
}

}  // namespace
}  // namespace sky
