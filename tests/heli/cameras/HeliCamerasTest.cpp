/*
 * Loads small scenes written as JSON into a Sim and checks the camera components by the state they
 * leave: touch look and recentring through the axes of a FreeLookCamera, the starting placement
 * and the chase through node transforms. Nodes are joined by the "ref" ids in the JSON, so an id
 * and the refs to it have to change together. Touches are written to the InputState held by the
 * engine's InputSystem, and each test runs a frame before it reads the result.
 */
#include <gtest/gtest.h>

#include "heli/FollowPlayer.h"
#include "heli/RecentringCam.h"
#include "heli/RegisterHeliCameraTypes.h"
#include "platform/base/Log.h"
#include "platform/cameras/FreeLookCamera.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterCameraTypes(r);
  RegisterHeliCameraTypes(r);
}

// A 1000 x 500 screen; the look region is the right half, x 500..1000.
constexpr const char* kTouchLook = R"({"nodes": [
  {"id": 1, "name": "Orbit", "components": [{"type": "FreeLookCamera"}]},
  {"name": "Look", "components": [{"type": "LimitedTouchControl", "freeLookCam": {"ref": 1},
    "touchArea": [0.5, 0, 0.5, 1], "sensitivityX": 0.5, "sensitivityY": 0.01}]},
  {"name": "Everywhere", "active": false, "components": [{"type": "LimitedTouchControl", "freeLookCam": {"ref": 1}}]}
]})";

struct TouchLookTest : ::testing::Test {
  Sim sim{RegisterAll};
  // Refers into the engine that sim owns. Members are initialised in declaration order, so sim has
  // to stay declared above this one.
  InputState& input = sim.engine().System<InputSystem>().State();
  FreeLookCamera* orbit = nullptr;
  void SetUp() override {
    input.SetScreenSize({1000, 500});
    sim.LoadJson(kTouchLook);
    orbit = sim.Get<FreeLookCamera>("Orbit");
    sim.Frames(1);
  }
};

TEST_F(TouchLookTest, FirstFingerInsideTheRegionTurnsTheCamera) {
  input.TouchDown(7, {800, 100});
  // The press gets a frame of its own, so the next frame has a position to measure the 20 px and
  // 10 px against.
  sim.Frames(1);
  input.TouchMoved(7, {820, 110});
  sim.Frames(1);
  EXPECT_NEAR(orbit->xAxis.value, 10.0f, 1e-4f);   // 20 px × 0.5
  EXPECT_NEAR(orbit->yAxis.value, 0.6f, 1e-4f);    // 0.5 + 10 px × 0.01
}

// The second finger moves 100 px each way; if it counted, the x axis would gain 100 × 0.5 = 50.
// The first finger's 10 px would add 5, so an untouched axis shows that both are ignored.
TEST_F(TouchLookTest, ASecondFingerInsideDoesNotTurnItWhileTheFirstIsOutside) {
  input.TouchDown(1, {100, 100});   // first finger on the left half (a stick)
  input.TouchDown(2, {800, 100});   // second finger on the look region
  sim.Frames(1);
  input.TouchMoved(1, {110, 100});
  input.TouchMoved(2, {900, 200});
  sim.Frames(1);
  EXPECT_FLOAT_EQ(orbit->xAxis.value, 0.0f);
  EXPECT_FLOAT_EQ(orbit->yAxis.value, 0.5f);
}

TEST_F(TouchLookTest, TheDefaultRegionTakesTheWholeScreen) {
  // Both controls point at the same orbit, so one is switched off before the other comes on. The
  // touch at x 3 lies outside the right-half region, so a turn can come only from the control that
  // gives no touchArea.
  sim.Find("Look")->SetActive(false);
  sim.Find("Everywhere")->SetActive(true);
  input.TouchDown(1, {3, 4});
  sim.Frames(1);
  input.TouchMoved(1, {13, 4});
  sim.Frames(1);
  EXPECT_NEAR(orbit->xAxis.value, 1.0f, 1e-4f);  // 10 px × 0.1
}

TEST(RecentringCam, HoldsTheStartingAxisValuesWhileSet) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Orbit", "components": [{"type": "FreeLookCamera",
      "xAxis": {"value": 30, "minValue": 0, "maxValue": 360, "wrap": true}}]},
    {"name": "Recentre", "components": [{"type": "RecentringCam", "freeLookCamera": {"ref": 1}}]}
  ]})");
  auto* orbit = sim.Get<FreeLookCamera>("Orbit");
  auto* recentre = sim.Get<RecentringCam>("Recentre");
  // Checked before a frame has run: the starting value is taken while the scene loads, so the
  // later Set(200) cannot become the held value.
  EXPECT_FLOAT_EQ(recentre->oldCamPosX, 30.0f);
  orbit->xAxis.Set(200);
  sim.Frames(1);
  EXPECT_FLOAT_EQ(orbit->xAxis.value, 200.0f);  // not set: the player's turn stands
  // One frame with the flag set is enough to bring x from 200 back to 30. The y axis was never
  // moved and has to stay at its start of 0.5.
  recentre->SetResetPosY(true);
  sim.Frames(1);
  EXPECT_FLOAT_EQ(orbit->xAxis.value, 30.0f);
  EXPECT_FLOAT_EQ(orbit->yAxis.value, 0.5f);
}

TEST(InitialFreeLookCameraPosition, PlacesTheCameraOrLogsWhatIsMissing) {
  Sim sim(RegisterAll);
  LogCapture log;
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Heli", "transform": {"position": [0, 10, 0]}},
    {"id": 2, "name": "Orbit", "components": [{"type": "FreeLookCamera"}]},
    {"name": "Start", "components": [{"type": "InitialFreeLookCameraPosition", "freeLookCamera": {"ref": 2},
      "desiredLookAtPosition": {"ref": 1}, "desiredCameraPosition": [0, 12, -30]}]},
    {"name": "Broken", "components": [{"type": "InitialFreeLookCameraPosition", "freeLookCamera": {"ref": 2}}]}
  ]})");
  sim.Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
  // One error over two frames means that "Broken", which has no look-at node or camera position,
  // reports once and not per frame, and that "Start" reports nothing.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  Transform& cam = sim.Find("Orbit")->GetTransform();
  EXPECT_NEAR(cam.Position().z, -30.0f, 1e-3f);
  EXPECT_NEAR(cam.Forward().y, glm::normalize(glm::vec3(0, -2, 30)).y, 1e-3f);  // looking at the helicopter
}

TEST(FollowPlayer, StandsAtTheOffsetTurnsAtItsRateAndKeepsItsRotationOnAZeroOffset) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Heli", "transform": {"position": [10, 20, 30]}},
    {"name": "Chase", "transform": {"rotation": [0, 90, 0]},
     "components": [{"type": "FollowPlayer", "playerTransform": {"ref": 1}, "rotationSpeed": 60}]},
    {"name": "OnTop", "transform": {"rotation": [0, 90, 0]},
     "components": [{"type": "FollowPlayer", "playerTransform": {"ref": 1}, "offset": [0, 0, 0]}]},
    {"name": "NoTarget", "components": [{"type": "FollowPlayer"}]}
  ]})");
  sim.Frames(2);
  Transform& chase = sim.Find("Chase")->GetTransform();
  // The scene gives Chase no offset, so this pins the default: (10, 25, 20) less the helicopter's
  // (10, 20, 30) is (0, 5, -10).
  EXPECT_NEAR(glm::distance(chase.Position(), glm::vec3(10, 25, 20)), 0.0f, 1e-4f);
  // rotationSpeed × frame time = 1: it looks straight at the helicopter.
  EXPECT_NEAR(glm::distance(chase.Forward(), glm::normalize(glm::vec3(0, -5, 10))), 0.0f, 1e-4f);
  Transform& onTop = sim.Find("OnTop")->GetTransform();
  EXPECT_NEAR(glm::distance(onTop.Position(), glm::vec3(10, 20, 30)), 0.0f, 1e-4f);
  // With a zero offset the direction to the helicopter has no length, and normalising it would
  // give NaN. The node keeps its yaw of 90 degrees instead, which faces +x.
  EXPECT_NEAR(glm::distance(onTop.Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
  EXPECT_FALSE(std::isnan(onTop.Rotation().w));
  EXPECT_EQ(sim.Find("NoTarget")->GetTransform().Position(), glm::vec3(0));
}

}  // namespace
}  // namespace sky
