// Transforms and the Euler convention: roll about Z, then pitch about X, then yaw about Y; yaw 0 faces +Z;
// angles read back in 0..360; hierarchy, world setters, reparenting with and without keeping the pose.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/EulerAngles.h"
#include "support/Sim.h"

namespace sky {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerAngles, ConventionTable) {
  struct Row {
    const char* what;
    Vec3 euler;
    Vec3 forward;  // where +Z ends up
    Vec3 up;       // where +Y ends up
  };
  const Row rows[] = {
      {"identity faces +Z", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {"yaw 90 faces +X", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {"pitch 90 looks down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {"roll 90 tips up towards -X", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {"roll first, then pitch, then yaw", {90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Quat q = QuatFromEuler(r.euler);
    ExpectNear(q * Vec3{0, 0, 1}, r.forward);
    ExpectNear(q * Vec3{0, 1, 0}, r.up);
  }
  // yaw * pitch * roll
  Quat composed = QuatFromEuler({0, 30, 0}) * QuatFromEuler({20, 0, 0}) * QuatFromEuler({0, 0, 10});
  Quat direct = QuatFromEuler({20, 30, 10});
  EXPECT_NEAR(std::abs(glm::dot(composed, direct)), 1.0f, 1e-6);
}

TEST(EulerAngles, ReadBackInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 725, 0}, {0, 180, 0}, {45, 270, 315}};
  for (Vec3 e : cases) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_NEAR(std::abs(glm::dot(QuatFromEuler(back), QuatFromEuler(e))), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
  }
  ExpectNear(EulerFromQuat(QuatFromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
  // Straight down: the gimbal case still reads back the same rotation.
  Vec3 down = EulerFromQuat(QuatFromEuler({90, 40, 0}));
  ExpectNear(QuatFromEuler(down) * Vec3{0, 0, 1}, {0, -1, 0});
  float heading = glm::degrees(std::atan2(1.0f, 1.0f));  // towards (1, 0, 1)
  ExpectNear(QuatFromEuler({0, heading, 0}) * Vec3{0, 0, 1}, glm::normalize(Vec3{1, 0, 1}));
}

TEST(Transform, HierarchyWorldValuesAndReparenting) {
  Sim sim(std::function<void(TypeRegistry&)>{});
  sim.LoadJson(R"({"nodes": [{"name": "P", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "children": [{"name": "C", "transform": {"position": [0, 0, 1]}}]}, {"name": "Q"}]})");
  Transform& p = sim.Find("P")->GetTransform();
  Node* c = sim.Find("P/C");
  Transform& ct = c->GetTransform();
  // Child's +Z local offset of 1, scaled by 2, turned to +X.
  ExpectNear(ct.Position(), {12, 0, 0});
  ExpectNear(ct.Forward(), {1, 0, 0});
  ExpectNear(ct.LossyScale(), {2, 2, 2});
  ExpectNear(p.InverseTransformPoint(ct.Position()), {0, 0, 1});
  ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
  // Moving the parent moves the child.
  p.SetPosition({0, 5, 0});
  ExpectNear(ct.Position(), {2, 5, 0});
  ct.SetPosition({0, 5, 4});
  ExpectNear(ct.LocalPosition(), {-2, 0, 0});
  // Reparent keeping the world pose, then without.
  c->SetParent(sim.Find("Q"));
  ExpectNear(ct.Position(), {0, 5, 4});
  ExpectNear(ct.Forward(), {1, 0, 0});
  c->SetParent(nullptr, false);
  ExpectNear(ct.Position(), ct.LocalPosition());
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(c->Path(), "C");
}

TEST(Transform, LookAtFacesTheTarget) {
  Sim sim(std::function<void(TypeRegistry&)>{});
  Node& n = sim.engine().CreateNode("N");
  n.GetTransform().SetPosition({1, 1, 1});
  n.GetTransform().LookAt({1, 1, 11});
  ExpectNear(n.GetTransform().Forward(), {0, 0, 1});
  n.GetTransform().LookAt({-9, 1, 1});
  ExpectNear(n.GetTransform().Forward(), {-1, 0, 0});
  ExpectNear(n.GetTransform().Up(), {0, 1, 0});
  EXPECT_NEAR(n.GetTransform().EulerAngles().y, 270.0f, 1e-3);
}

}  // namespace
}  // namespace sky
