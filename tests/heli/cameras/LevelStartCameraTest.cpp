#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "heli/RecentringCam.h"
#include "heli/RegisterHeliCameraTypes.h"
#include "level/GameManager.h"
#include "level/LevelHelicopter.h"
#include "level/Mission.h"
#include "level/RegisterLevelTypes.h"
#include "platform/cameras/FreeLookCamera.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

// A helicopter for the level controller to find; it does not fly.
class StandingHeli : public Component, public LevelHelicopter {
 public:
  static void Reflect(auto& /*r*/) {}
  bool IsGrounded() const override { return true; }
  Node* RopeTop() const override { return nullptr; }
  Node* RopeHook() const override { return nullptr; }
  void SwitchEngine(bool /*on*/) override {}
};

void RegisterAll(TypeRegistry& r) {
  RegisterCameraTypes(r);
  RegisterHeliCameraTypes(r);
  RegisterRenderTypes(r);
  RegisterLevelTypes(r);
  r.Register<StandingHeli>("StandingHeli");
}

// The level's real camera rigs, aimed by the level controller at a helicopter that stands facing +Z until
// the mission, a frame later as its chapter does it, turns it to the start's heading `yawDegrees`.
struct LevelStart {
  Sim sim{RegisterAll};
  Node* heli = nullptr;

  explicit LevelStart(float yawDegrees) {
    sim.LoadJson(fmt::format(R"({{"nodes": [
      {{"name": "Level", "components": [{{"type": "GameManager", "_Helicopters": [{{"ref": 5}}],
        "mainCam": {{"path": "Cameras/MainRig"}},
        "cams": [{{"path": "Cameras/MainRig"}}, {{"path": "Cameras/ChaseRig"}}, {{"path": "Cameras/SideRig"}}]}}]}},
      {{"id": 5, "name": "Heli", "tag": "Player", "components": [{{"type": "StandingHeli"}}]}},
      {{"id": 6, "name": "Start", "transform": {{"position": [40, 12, -25], "rotation": [0, {}, 0]}}}},
      {{"name": "Mission", "components": [{{"type": "Mission", "startPosition": {{"ref": 6}}}}]}},
      {{"template": "objectives/LevelCameras"}}
    ]}})", yawDegrees));
    heli = sim.Find("Heli");
    sim.Frames(1);
    GameManager::instance->theLevel = sim.Find("Mission");
    sim.Get<Mission>("Mission")->MissionStart();
  }

  // How far the screen camera stands behind the helicopter's nose: 1 straight behind, -1 in front of it.
  float Behind() const {
    const Transform& screen = sim.Find("Cameras/Screen")->GetTransform();
    const Vec3 toHeli = heli->GetTransform().Position() - screen.Position();
    const Vec3 flat(toHeli.x, 0.0f, toHeli.z);
    return glm::dot(glm::normalize(flat), heli->GetTransform().Forward());
  }
};

TEST(LevelStartCamera, TheOrbitStartsBehindTheHelicopterWhicheverWayTheMissionFacesIt) {
  for (float yaw : {0.0f, 90.0f, 180.0f, -135.0f}) {
    SCOPED_TRACE(fmt::format("heading {}", yaw));
    LevelStart level(yaw);
    level.sim.GameSeconds(1);  // past the brain's blend in (slow motion during the briefing)
    EXPECT_GT(level.Behind(), 0.99f);
    const Transform& screen = level.sim.Find("Cameras/Screen")->GetTransform();
    const Vec3 heli = level.heli->GetTransform().Position();
    EXPECT_NEAR(glm::dot(glm::normalize(heli - screen.Position()), screen.Forward()), 1.0f, 1e-3f);
    EXPECT_GT(screen.Position().y, heli.y);  // from above, on the rig's starting ring
  }
}

TEST(LevelStartCamera, RecentringSwingsTheOrbitBackBehindTheHeadingAfterATouchTurn) {
  LevelStart level(90.0f);
  level.sim.GameSeconds(0.5);
  auto* orbit = level.sim.Get<FreeLookCamera>("Cameras/MainRig");
  orbit->xAxis.Set(orbit->xAxis.value + 150.0f);  // the player drags the view round to the front
  level.sim.GameSeconds(0.5);
  EXPECT_LT(level.Behind(), 0.0f);
  level.heli->GetTransform().SetRotation(glm::angleAxis(glm::radians(-60.0f), Vec3(0, 1, 0)));
  level.sim.Get<RecentringCam>("Cameras/MainRig")->SetResetPosY(true);
  level.sim.GameSeconds(0.5);
  EXPECT_GT(level.Behind(), 0.99f);
}

TEST(LevelStartCamera, AHelicopterHandedBackAfterACutsceneIsSeenFromBehindAgain) {
  LevelStart level(90.0f);
  level.sim.GameSeconds(0.5);
  level.heli->SetActive(false);  // the opening cutscene has the screen
  level.sim.Frames(5);
  level.sim.Find("Start")->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  level.sim.Get<Mission>("Mission")->MissionStart();
  level.sim.GameSeconds(0.5);
  EXPECT_GT(level.Behind(), 0.99f);
}

}  // namespace
}  // namespace sky
