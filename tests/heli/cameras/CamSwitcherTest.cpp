/*
 * Checks the side camera that jumps between positions beside the helicopter. Each test loads the
 * same scene with a different list of positions, runs two frames with the camera inactive, and
 * then activates it, which places it at once. From there game time is advanced past the 10 second
 * steps to see where the camera stands and what is logged.
 */
#include <gtest/gtest.h>

#include <set>

#include "heli/RegisterHeliCameraTypes.h"
#include "heli/RegisterHeliTypes.h"
#include "level/GameManager.h"
#include "level/RegisterLevelTypes.h"
#include "platform/base/Log.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

// The scene mixes types from several modules: GameManager comes from the level types,
// HeliMainEngine and CamSwitcher from the helicopter and its cameras.
void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterCameraTypes(r);
  RegisterHeliTypes(r);
  RegisterLevelTypes(r);
  RegisterHeliCameraTypes(r);
}

// A level controller, a helicopter at (0, 50, 0) with side positions, and the side camera (inactive, as a
// camera rig waiting for the camera button), parented under another object to start with.
std::string SideCameraScene(const char* sidePositions) {
  // sidePositions is pasted in as a JSON array whose refs name the children with ids 1 and 2. With
  // the helicopter at y 50 their world positions are (-10, 52, 0) and (10, 52, 0). Plain
  // concatenation is used, so the braces are not doubled.
  return std::string(R"({"nodes": [
    {"name": "Level", "components": [{"type": "GameManager"}]},
    {"name": "Heli", "tag": "Player", "transform": {"position": [0, 50, 0]},
     "components": [{"type": "HeliMainEngine", "sideCamPos": )") + sidePositions + R"(}],
     "children": [{"id": 1, "name": "Left", "transform": {"position": [-10, 2, 0]}},
                  {"id": 2, "name": "Right", "transform": {"position": [10, 2, 0]}}]},
    {"name": "Rig", "children": [
      {"name": "SideCam", "active": false, "transform": {"rotation": [0, 30, 0]},
       "components": [{"type": "CamSwitcher"}]}]}
  ]})";
}

TEST(CamSwitcher, StartsAtTheFirstSidePositionAndJumpsOnlyEvery10Seconds) {
  Sim sim(RegisterAll);
  LogCapture log;
  sim.LoadJson(SideCameraScene(R"([{"ref": 1}, {"ref": 2}])"));
  sim.Frames(2);
  Node* cam = sim.Find("Rig/SideCam");
  // No frame runs between this and the position check, so the first placement has to happen during
  // activation.
  cam->SetActive(true);
  const glm::quat rotation = cam->GetTransform().Rotation();
  EXPECT_EQ(cam->Parent(), nullptr);  // moved through the helicopter to the scene root
  EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), glm::vec3(-10, 52, 0)), 0.0f, 1e-4f);

  std::set<float> seen;
  const double start = sim.time().GameTime();
  // Takes a time counted from the activation and runs only what is left of it, so frame rounding
  // does not add up over the twelve periods.
  auto runUntil = [&](double t) { sim.GameSeconds(start + t - sim.time().GameTime()); };
  for (int period = 0; period < 12; ++period) {
    const glm::vec3 before = cam->GetTransform().Position();
    // Checks 0.2 s before and after each step: for period 2 that is 29.8 s and 30.2 s.
    runUntil(10.0 * period + 9.8);
    EXPECT_EQ(cam->GetTransform().Position(), before) << period;  // no move inside a period
    runUntil(10.0 * period + 10.2);
    const float x = cam->GetTransform().Position().x;
    // Either side is accepted, since a step need not change sides; only over the whole run must
    // both turn up.
    EXPECT_TRUE(std::abs(std::abs(x) - 10.0f) < 1e-3f) << x;
    seen.insert(x);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. The camera jumps but keeps the rotation it had.
    EXPECT_NEAR(glm::abs(glm::dot(cam->GetTransform().Rotation(), rotation)), 1.0f, 1e-5f);
  }
  EXPECT_EQ(seen.size(), 2u);  // both sides come up
  EXPECT_FALSE(log.Contains(LogLevel::Warn, "Target positions"));
}

TEST(CamSwitcher, ASingleSidePositionKeepsTheCameraThere) {
  Sim sim(RegisterAll);
  sim.LoadJson(SideCameraScene(R"([{"ref": 2}])"));
  sim.Frames(2);
  Node* cam = sim.Find("Rig/SideCam");
  cam->SetActive(true);
  // Long enough for the steps at 10, 20 and 30 seconds, each with only one position to choose
  // from.
  sim.GameSeconds(35.0);
  EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), glm::vec3(10, 52, 0)), 0.0f, 1e-4f);
}

TEST(CamSwitcher, WithoutSidePositionsItWarnsAtTheFirstPlacementAndEveryStep) {
  Sim sim(RegisterAll);
  LogCapture log;
  sim.LoadJson(SideCameraScene("[]"));
  sim.Frames(2);
  Node* cam = sim.Find("Rig/SideCam");
  cam->SetActive(true);
  // The count takes in all warnings, so the rest of the scene must log none. One comes at
  // activation and the second with the step at 10 seconds, and the camera stays where it was both
  // times.
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "Target positions array is not initialized or empty!"));
  EXPECT_EQ(cam->GetTransform().Position(), glm::vec3(0));
  sim.GameSeconds(10.1);
  EXPECT_EQ(log.Count(LogLevel::Warn), 2);
  EXPECT_EQ(cam->GetTransform().Position(), glm::vec3(0));
}

}  // namespace
}  // namespace sky
