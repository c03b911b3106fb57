#include <gtest/gtest.h>

#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/FreeLookCamera.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/cameras/TrackCart.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A screen camera, a target and two rigs: Low (priority 10) and High (priority 20, inactive at start).
constexpr const char* kRigs = R"({"nodes": [
  {"id": 1, "name": "Screen", "components": [{"type": "CameraBrain", "defaultBlendSeconds": 1}]},
  {"id": 2, "name": "Target", "transform": {"position": [0, 0, 50]}},
  {"id": 3, "name": "Low", "transform": {"position": [0, 10, 0]},
   "components": [{"type": "VirtualCamera", "priority": 10, "lookAt": {"ref": 2}}]},
  {"id": 4, "name": "High", "active": false,
   "components": [{"type": "VirtualCamera", "priority": 20, "follow": {"ref": 2}, "followOffset": [0, 0, -20],
                   "lookAt": {"ref": 2}}]}
]})";

TEST(CameraBrain, ShowsTheActiveCameraWithTheHighestPriorityAndBlendsBetweenThem) {
  Sim sim(RegisterCameraTypes);
  sim.LoadJson(kRigs);
  sim.Frames(1);
  Transform& screen = sim.Find("Screen")->GetTransform();
  // Only Low is active: the screen stands there, looking at the target.
  ExpectNear(screen.Position(), {0, 10, 0});
  ExpectNear(screen.Forward(), glm::normalize(glm::vec3(0, -10, 50)));

  // High becomes active: over one second of real time the picture moves to it, halfway at half a second.
  sim.Find("High")->SetActive(true);
  sim.Frames(1);
  EXPECT_TRUE(sim.Get<CameraBrain>("Screen")->IsBlending());
  sim.Frames(30);
  ExpectNear(screen.Position(), {0, 5, 15}, 0.5f);
  sim.Frames(31);
  ExpectNear(screen.Position(), {0, 0, 30});
  EXPECT_EQ(sim.Get<CameraBrain>("Screen")->Live(), sim.Get<VirtualCamera>("High"));

  // High goes away again: back to Low.
  sim.Find("High")->SetActive(false);
  sim.Frames(70);
  ExpectNear(screen.Position(), {0, 10, 0});
}

TEST(CameraBrain, BlendsInRealTimeSoSlowMotionDoesNotSlowTheCut) {
  Sim sim(RegisterCameraTypes);
  sim.LoadJson(kRigs);
  sim.Frames(1);
  sim.time().SetTimeScale(0.3f);
  sim.Find("High")->SetActive(true);
  sim.Frames(62);
  ExpectNear(sim.Find("Screen")->GetTransform().Position(), {0, 0, 30});
}

TEST(CameraBrain, GivesTheLiveCamerasFieldOfViewToTheLensOnItsNode) {
  Sim sim([](TypeRegistry& r) {
    RegisterRenderTypes(r);
    RegisterCameraTypes(r);
  });
  sim.LoadJson(R"({"nodes": [
    {"name": "Screen", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
    {"name": "Wide", "components": [{"type": "VirtualCamera", "fieldOfView": 75}]}
  ]})");
  sim.Frames(1);
  EXPECT_FLOAT_EQ(sim.Get<Camera>("Screen")->fieldOfView, 75.0f);
}

TEST(FreeLookCamera, OrbitsItsTargetByTheAxisValuesAndLooksAtIt) {
  Sim sim(RegisterCameraTypes);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Heli", "transform": {"position": [5, 20, 5]}},
    {"name": "Orbit", "components": [{"type": "FreeLookCamera", "follow": {"ref": 1},
      "xAxis": {"value": 90, "minValue": 0, "maxValue": 360, "wrap": true},
      "orbit": {"top": {"height": 8, "radius": 4}, "middle": {"height": 2, "radius": 10},
                "bottom": {"height": 0, "radius": 6}}}]}
  ]})");
  sim.Frames(1);
  Transform& cam = sim.Find("Orbit")->GetTransform();
  ExpectNear(cam.Position(), {-5, 22, 5});  // a quarter turn round, middle ring
  ExpectNear(cam.Forward(), glm::normalize(glm::vec3(10, -2, 0)));

  // Turning the axes moves the camera on the orbit; the horizontal axis wraps.
  auto* orbit = sim.Get<FreeLookCamera>("Orbit");
  orbit->xAxis.Add(270);
  orbit->yAxis.Add(0.5f);
  sim.Frames(1);
  ExpectNear(cam.Position(), {5, 28, 1});  // behind the target, top ring
}

TEST(FreeLookCamera, ForcedPositionBecomesAxisValuesOnceItHasATarget) {
  Sim sim(RegisterCameraTypes);
  sim.LoadJson(R"({"nodes": [
    {"name": "Heli", "transform": {"position": [0, 0, 0]}},
    {"name": "Orbit", "components": [{"type": "FreeLookCamera",
      "orbit": {"top": {"height": 8, "radius": 4}, "middle": {"height": 2, "radius": 10},
                "bottom": {"height": 0, "radius": 6}}}]}
  ]})");
  auto* orbit = sim.Get<FreeLookCamera>("Orbit");
  orbit->ForcePosition({10, 2, 0});  // no target yet: the node moves there
  ExpectNear(sim.Find("Orbit")->GetTransform().Position(), {10, 2, 0});
  orbit->SetFollow(sim.Find("Heli"));
  sim.Frames(1);
  EXPECT_NEAR(orbit->xAxis.value, 270.0f, 1e-3f);  // on the +X side of the target
  EXPECT_NEAR(orbit->yAxis.value, 0.5f, 1e-4f);
  ExpectNear(sim.Find("Orbit")->GetTransform().Position(), {10, 2, 0});
}

TEST(TrackCart, RidesItsPathInGameTimeFacingTheWayItGoes) {
  Sim sim(RegisterCameraTypes);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Track", "transform": {"position": [100, 0, 0]},
     "components": [{"type": "TrackPath", "points": [[0, 0, 0], [0, 0, 20], [20, 0, 20]], "looped": true}]},
    {"name": "Jet", "components": [{"type": "TrackCart", "path": {"ref": 1}, "speed": 10}]}
  ]})");
  sim.GameSeconds(1.0);
  Transform& jet = sim.Find("Jet")->GetTransform();
  EXPECT_NEAR(sim.Get<TrackCart>("Jet")->position, 10.0f, 0.2f);
  ExpectNear(jet.Position(), {100, 0, sim.Get<TrackCart>("Jet")->position});
  ExpectNear(jet.Forward(), {0, 0, 1});
  // Round the loop (length 20 + 20 + 28.28): it wraps instead of running off the end.
  sim.GameSeconds(6.0);
  EXPECT_LT(sim.Get<TrackCart>("Jet")->position, 68.3f);
}

}  // namespace
}  // namespace sky
