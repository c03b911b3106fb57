#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "heli/CameraRigTargets.h"
#include "heli/RecentringCam.h"
#include "heli/RegisterHeliCameraTypes.h"
#include "platform/cameras/FreeLookCamera.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterCameraTypes(r);
  RegisterHeliCameraTypes(r);
  RegisterRenderTypes(r);
}

// The level's real camera rigs around a helicopter the mission has already turned to `yawDegrees`; the
// rigs are aimed the way the level controller aims them before the first frame.
struct LevelStart {
  Sim sim{RegisterAll};
  Node* heli = nullptr;

  explicit LevelStart(float yawDegrees) {
    sim.LoadJson(fmt::format(R"({{"nodes": [
      {{"name": "Heli", "transform": {{"position": [40, 12, -25], "rotation": [0, {}, 0]}}}},
      {{"template": "objectives/LevelCameras"}}
    ]}})", yawDegrees));
    heli = sim.Find("Heli");
    auto* rig = sim.Get<CameraRigTargets>("Cameras/MainRig");
    rig->SetLookAt(heli);
    rig->SetFollow(heli);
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
    level.sim.GameSeconds(2);  // past the brain's blend in from the screen camera's own place
    EXPECT_GT(level.Behind(), 0.99f);
    const Transform& screen = level.sim.Find("Cameras/Screen")->GetTransform();
    const Vec3 heli = level.heli->GetTransform().Position();
    EXPECT_NEAR(glm::dot(glm::normalize(heli - screen.Position()), screen.Forward()), 1.0f, 1e-3f);
    EXPECT_GT(screen.Position().y, heli.y);  // from above, on the rig's starting ring
  }
}

TEST(LevelStartCamera, RecentringSwingsTheOrbitBackBehindTheHeadingAfterATouchTurn) {
  LevelStart level(90.0f);
  level.sim.GameSeconds(1);
  auto* orbit = level.sim.Get<FreeLookCamera>("Cameras/MainRig");
  orbit->xAxis.Set(orbit->xAxis.value + 150.0f);  // the player drags the view round to the front
  level.sim.GameSeconds(2);
  EXPECT_LT(level.Behind(), 0.0f);
  level.heli->GetTransform().SetRotation(glm::angleAxis(glm::radians(-60.0f), Vec3(0, 1, 0)));
  level.sim.Get<RecentringCam>("Cameras/MainRig")->SetResetPosY(true);
  level.sim.GameSeconds(2);
  EXPECT_GT(level.Behind(), 0.99f);
}

}  // namespace
}  // namespace sky
