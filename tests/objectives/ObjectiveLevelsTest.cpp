/*
 * Starts levels in the real game manager and HUD, with a progress store and a box helicopter that
 * the tests control. The scene's JSON sets the level index, the progress component publishes
 * itself in a service slot, and the manager starts that level from it. Tests then confirm the
 * briefing, place the helicopter by hand, run a few frames and read nodes or the manager's
 * outcome. Two tests differ: one inspects the chapter template without starting a level, and one
 * loads just the manager, a helicopter and the cameras.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/ServiceSlot.h"
#include "heli/BladeController.h"
#include "heli/RegisterHeliCameraTypes.h"
#include "level/GameManager.h"
#include "level/LevelHelicopter.h"
#include "hud/RegisterHudTypes.h"
#include "hud/UI_Manager.h"
#include "level/Mission.h"
#include "level/ProgressStore.h"
#include "level/RegisterLevelTypes.h"
#include "objectives/CheckPoints.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/SpawnInArea.h"
#include "objectives/StarFlags.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/input/InputSystem.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RegisterUiTypes.h"
#include "support/Sim.h"

namespace sky {
namespace {

// The saved progress, as far as a level start reads it: which level is flown.
class TestProgress : public Component, public ProgressStore {
 public:
  // Filled from the scene's JSON through Reflect, so LevelScene(6) makes SelectedLevelIndex return
  // 6.
  int level = 0;
  static void Reflect(auto& r) { r.Field("level", &TestProgress::level); }
  void OnEnabled() { ServiceSlot<ProgressStore>::Set(*this, *this); }
  // Gives the slot back on disabling, so it does not keep pointing at a component that is gone.
  void OnDisabled() { ServiceSlot<ProgressStore>::Clear(*this); }
  int SelectedHeliIndex() const override { return 0; }
  int SelectedChapterIndex() const override { return 1; }
  int SelectedLevelIndex() const override { return level; }
  int StoredStars(int, int) const override { return 0; }
  LevelReward RewardOf(int, int) override { return {true, 100, 1}; }
  // Crediting and completing do nothing here, so finishing a level leaves this progress as it was.
  void CreditRunBonus() override {}
  LevelProgress::Completion CompleteLevel(int, int, int) override { return {}; }
  void CreditReward(int, int) override {}
};

// A box helicopter that says whether it stands on the ground (set by the test).
class TestHeli : public Component, public LevelHelicopter {
 public:
  // Starts false: the helicopter counts as flying until a test lands it, whatever its height.
  bool grounded = false;
  static void Reflect(auto& /*r*/) {}
  bool IsGrounded() const override { return grounded; }
  // The box carries no rope, so both rope ends are null.
  Node* RopeTop() const override { return nullptr; }
  Node* RopeHook() const override { return nullptr; }
  void SwitchEngine(bool) override {}
};

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterRenderTypes(r);
  RegisterInputTypes(r);
  RegisterAnimTypes(r);
  RegisterCameraTypes(r);
  RegisterLevelTypes(r);
  RegisterHeliCameraTypes(r);
  RegisterObjectiveTypes(r);
  RegisterUiTypes(r);
  RegisterHudTypes(r);
  r.Register<BladeController>("BladeController");  // the traffic planes' propellers
  // The names given to the two test components must match the "type" strings in the scenes below.
  r.Register<TestProgress>("TestProgress");
  r.Register<TestHeli>("TestHeli");
}

// Builds the scene for one level of the chapter template; the number goes into the progress
// component. The ground box is 1 m thick and centred at -0.5, so its top lies at y = 0.
std::string LevelScene(int level) {
  return fmt::format(R"({{"nodes": [
    {{"name": "Progress", "components": [{{"type": "TestProgress", "level": {}}}]}},
    {{"name": "Level", "components": [{{"type": "GameManager", "_Helicopters": [{{"ref": 5}}]}}]}},
    {{"name": "HUD", "template": "UI/Hud"}},
    {{"id": 5, "name": "Heli", "tag": "Player", "components": [
      {{"type": "RigidBody", "isKinematic": true, "useGravity": false}}, {{"type": "BoxCollider", "size": [2, 2, 4]}},
      {{"type": "TestHeli"}}]}},
    {{"name": "Ground", "components": [{{"type": "BoxCollider", "size": [4000, 1, 4000], "center": [0, -0.5, 0]}}]}},
    {{"name": "Chapter", "template": "objectives/ObjectivesChapter", "active": true}}
  ]}})", level);
}

struct LevelRig {
  Sim sim{RegisterAll};
  // The first frames let the manager, HUD and chapter start before the briefing is confirmed; the
  // two after it let the confirmation take effect before a test looks at anything.
  explicit LevelRig(int level) {
    sim.LoadJson(LevelScene(level));
    sim.Frames(3);
    sim.Get<UI_Manager>("HUD")->OnConfirmBreafing();
    sim.Frames(2);
  }
  GameManager* Gm() { return GameManager::instance.Get(); }
  void FlyTo(glm::vec3 p) {
    sim.Find("Heli")->GetTransform().SetPosition(p);
    sim.Frames(4);
  }
  glm::vec3 At(const char* path) { return sim.Find(path)->GetTransform().Position(); }
};

TEST(ObjectiveLevels, StarNamesAreUniqueInEachLevelAndKeepTheirKeysApart) {
  Sim sim(RegisterAll);
  Template& chapter = sim.engine().GetTemplate("objectives/ObjectivesChapter");
  for (Node* mission : chapter.Root().Children()) {
    // Declared inside the loop, so names are compared within one mission. Two levels may use the
    // same star name.
    std::vector<std::string> names;
    for (CheckPoints* cp : mission->GetAllInChildren<CheckPoints>(true))
      if (cp->setCheckPoint == CheckPointType::Star) names.push_back(cp->GetNode().Name());
    // CheckStarNames returns its complaints, so an empty result means the names are fine; the
    // mission's name says which level failed.
    EXPECT_TRUE(CheckStarNames(names).empty()) << mission->Name();
  }
}

// The chapter's levels are flown end to end by a catalogue helicopter in the gameplay scene
// (tests/level/LevelFlightsTest.cpp); these check what a flight does not show.

TEST(ObjectiveLevels, TheBlastClearsTreesInTheWoodAndTheLevelPlacesItsCrateInTheWood) {
  LevelRig rig(6);
  auto* wood = rig.sim.Get<TerrainRenderer>("Chapter/Level6_ValleyRescue/Wood");
  const size_t before = wood->TreeInstances().size();
  // Without a tree to begin with, the later check could not pass, as no size is below zero;
  // stopping here gives the clearer failure.
  ASSERT_GT(before, 0u);
  InputState& input = rig.sim.engine().System<InputSystem>().State();
  // The key is held across one frame so that the game sees it down, and released before the next
  // so that it also sees it go up.
  input.KeyDown(Key::F);
  rig.sim.Frames(1);
  input.KeyUp(Key::F);
  rig.sim.Frames(1);
  EXPECT_LT(wood->TreeInstances().size(), before);

  // The level placed its crate when it started, inside its own wood.
  const Vec3 crate = rig.At("Chapter/Level6_ValleyRescue/SupplyCrate");
  // The wood's position is its corner and not its centre, so its area runs from corner to corner +
  // size along x and z.
  const Vec3 corner = wood->GetTransform().Position();
  // The ground's top is at 0; the metre of slack tolerates a crate resting slightly low but
  // catches one that has dropped through.
  EXPECT_GT(crate.y, -1.0f);
  EXPECT_GE(crate.x, corner.x);
  EXPECT_LE(crate.x, corner.x + wood->size.x);
  EXPECT_GE(crate.z, corner.z);
  EXPECT_LE(crate.z, corner.z + wood->size.z);
}

// The placeable props (content/templates/props) make a level by themselves: a flag gate chained to a landing pad.
TEST(ObjectiveLevels, PlacedPropsChainIntoALevelThatCompletesOnThePad) {
  Sim sim(RegisterAll);
  // The chain runs through references: the mission enables node 22, the gate, and the override on
  // the gate names node 23, the pad, as its next checkpoint. Both are inactive in the JSON, so
  // each one found active was opened by the step before it. This literal does not pass through
  // fmt, hence the single braces.
  sim.LoadJson(R"({"nodes": [
    {"name": "Progress", "components": [{"type": "TestProgress", "level": 0}]},
    {"name": "Level", "components": [{"type": "GameManager", "_Helicopters": [{"ref": 5}]}]},
    {"name": "HUD", "template": "UI/Hud"},
    {"id": 5, "name": "Heli", "tag": "Player", "components": [
      {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 4]},
      {"type": "TestHeli"}]},
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [4000, 1, 4000], "center": [0, -0.5, 0]}]},
    {"name": "Chapter", "components": [{"type": "Chapter", "missions": [{"ref": 20}]}], "children": [
      {"id": 20, "name": "PropsLevel", "active": false, "components": [
        {"type": "Mission", "startPosition": {"ref": 21}, "breafingText": "Through the gate, then land.",
         "thingsToEnable": [{"ref": 22}]}], "children": [
        {"id": 21, "name": "Start", "transform": {"position": [0, 1.3, 0]}},
        {"id": 22, "name": "Gate", "template": "props/Flag", "active": false, "transform": {"position": [0, 20, 120]},
         "overrides": [{"component": "CheckPoints", "field": "nextCheckPoint", "value": {"ref": 23}}]},
        {"id": 23, "name": "Pad", "template": "props/LandingPad", "active": false, "transform": {"position": [0, 2, 240]}}
      ]}
    ]}
  ]})");
  sim.Frames(3);
  sim.Get<UI_Manager>("HUD")->OnConfirmBreafing();
  sim.Frames(2);
  // Jumps onto the node's position and runs four frames, so that the trigger there can notice the
  // helicopter.
  auto flyTo = [&](const char* path) {
    sim.Find("Heli")->GetTransform().SetPosition(sim.Find(path)->GetTransform().Position());
    sim.Frames(4);
  };
  EXPECT_TRUE(sim.Find("Chapter/PropsLevel/Gate")->ActiveSelf());
  EXPECT_FALSE(sim.Find("Chapter/PropsLevel/Pad")->ActiveSelf());
  flyTo("Chapter/PropsLevel/Gate");
  EXPECT_TRUE(sim.Find("Chapter/PropsLevel/Pad")->ActiveSelf());
  flyTo("Chapter/PropsLevel/Pad");
  EXPECT_EQ(GameManager::instance->GetOutcome(), GameManager::Outcome::Playing);  // over it, still in the air
  // Nothing moves at this point, just the flag changes. The pad therefore has to notice a landing
  // by a helicopter that is already inside it, as no new entry will come.
  sim.Get<TestHeli>("Heli")->grounded = true;
  sim.Frames(2);
  EXPECT_EQ(GameManager::instance->GetOutcome(), GameManager::Outcome::Completed);
}

TEST(ObjectiveLevels, TheLevelCamerasFollowTheHelicopterAndTheCameraButtonCyclesThem) {
  Sim sim(RegisterAll);
  // The rigs are given by path because they come out of the camera template. Their order in cams
  // is the order of switching, starting from the main rig.
  sim.LoadJson(R"({"nodes": [
    {"name": "Level", "components": [{"type": "GameManager", "_Helicopters": [{"ref": 5}],
      "mainCam": {"path": "Cameras/MainRig"},
      "cams": [{"path": "Cameras/MainRig"}, {"path": "Cameras/ChaseRig"}, {"path": "Cameras/SideRig"}]}]},
    {"id": 5, "name": "Heli", "tag": "Player", "transform": {"position": [50, 20, 50]},
     "components": [{"type": "TestHeli"}]},
    {"template": "objectives/LevelCameras"}
  ]})");
  sim.Frames(3);
  Transform& screen = sim.Find("Cameras/Screen")->GetTransform();
  const glm::vec3 heli(50, 20, 50);
  // The orbit camera: behind the helicopter, looking at it.
  EXPECT_NEAR(glm::dot(glm::normalize(heli - screen.Position()), screen.Forward()), 1.0f, 1e-3f);
  // The helicopter has no rotation and so faces +z, which makes behind a smaller z.
  EXPECT_LT(screen.Position().z, heli.z);

  GameManager::instance->SwitchCamera();  // the chase rig: 12 m behind, 4 m up
  // Gives the view a second or so of frames to settle on the new rig. The expected place is (50,
  // 20, 50) + (0, 4, -12) = (50, 24, 38).
  sim.Frames(60);
  EXPECT_NEAR(glm::distance(screen.Position(), heli + glm::vec3(0, 4, -12)), 0.0f, 1e-2f);
  EXPECT_NEAR(glm::dot(glm::normalize(heli - screen.Position()), screen.Forward()), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace sky
