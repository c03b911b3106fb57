/*
 * Drives a PhysicsWorld directly through its handles, with no nodes or engine, and checks the
 * motion against hand-worked numbers. Each test builds its own world, so no state is shared
 * between them. Descriptions go in and ids come back; forces, velocities and poses are then set
 * through the ids and play out as the world steps. Events describe the latest step alone, so tests
 * that count them read the lists after each Step. A collider added with an empty body id stands
 * still in the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky {
namespace {

constexpr float kStep = 0.02f;

void Steps(PhysicsWorld& w, int n, float step = kStep) {
  for (int i = 0; i < n; ++i) w.Step(step);
}

BodyId Ball(PhysicsWorld& w, Vec3 at, float mass = 1.0f, bool gravity = true) {
  BodyDesc d;
  d.pose.position = at;
  d.mass = mass;
  d.useGravity = gravity;
  d.angularDrag = 0;
  BodyId b = w.AddBody(d);
  w.AddCollider(b, ShapeDesc::Sphere(0.5f), {});
  return b;
}

// ShapeDesc::Box takes half sizes, so a half height of 0.5 centred at y -0.5 puts the top face at
// y 0.
ColliderId Ground(PhysicsWorld& w, int layer = 0) {
  ColliderDesc c;
  c.pose.position = {0, -0.5f, 0};
  c.layer = layer;
  return w.AddCollider({}, ShapeDesc::Box({100, 0.5f, 100}), c);
}

TEST(PhysicsWorld, FreeFallFollowsGravityAndTheSwitch) {
  PhysicsWorld w;
  BodyId falling = Ball(w, {0, 100, 0});
  BodyId floating = Ball(w, {10, 100, 0}, 1.0f, false);
  Steps(w, 50);
  // one second: v = g t exactly (semi-implicit Euler), and the drop is g dt^2 n(n+1)/2
  EXPECT_NEAR(w.GetVelocity(falling).y, -kStandardGravity, 1e-3);
  // With steps of 0.02 s the sum comes to 0.0004 x 1275, or 0.51 times gravity: about 5.0 m, where
  // the exact formula gives 4.9 m. The test pins the stepped result.
  EXPECT_NEAR(w.GetBodyPose(falling).position.y, 100 - kStandardGravity * kStep * kStep * 50 * 51 / 2, 1e-3);
  EXPECT_FLOAT_EQ(w.GetBodyPose(floating).position.y, 100);
  w.SetUseGravity(floating, true);
  Steps(w, 1);
  EXPECT_LT(w.GetVelocity(floating).y, 0);
}

TEST(PhysicsWorld, ForceModesScaleByMassOrNotAndActNowOrOverTheStep) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, input 10 along +X
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * kStep},   // F/m over the step
      {ForceMode::Acceleration, 10.0f * kStep}, // a over the step
      {ForceMode::Impulse, 10.0f / 2},          // J/m at once
      {ForceMode::VelocityChange, 10.0f},       // dv at once
  };
  for (const Case& c : cases) {
    PhysicsWorld w;
    BodyId b = Ball(w, {0, 10, 0}, 2.0f, false);
    // With mass 2 and a step of 0.02 s the expected speeds are 0.1, 0.2, 5 and 10 in the order of
    // the table. Gravity is off, so the speed along X comes from the push alone.
    w.AddForce(b, {10, 0, 0}, c.mode);
    Steps(w, 1);
    EXPECT_NEAR(w.GetVelocity(b).x, c.expectedSpeed, 1e-4) << int(c.mode);
    // continuous forces last one step only
    Steps(w, 1);
    EXPECT_NEAR(w.GetVelocity(b).x, c.expectedSpeed, 1e-4) << int(c.mode);
  }
}

TEST(PhysicsWorld, LocalForcesAndTorquesFollowTheBody) {
  PhysicsWorld w;
  BodyDesc d;
  d.useGravity = false;
  d.angularDrag = 0;
  d.pose.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));  // local +Z faces world +X
  BodyId b = w.AddBody(d);
  w.AddCollider(b, ShapeDesc::Box(Vec3(0.5f)), {});
  w.AddForce(b, {0, 0, 1}, ForceMode::VelocityChange, Space::Local);
  w.AddTorque(b, {0, 0, 2}, ForceMode::VelocityChange, Space::Local);
  Steps(w, 1);
  EXPECT_NEAR(w.GetVelocity(b).x, 1, 1e-4);
  EXPECT_NEAR(w.GetVelocity(b).z, 0, 1e-4);
  EXPECT_NEAR(w.GetAngularVelocity(b).x, 2, 1e-3);
}

TEST(PhysicsWorld, DragAngularCapAndAxisLocks) {
  PhysicsWorld w;
  BodyDesc d;
  d.useGravity = false;
  d.drag = 2;
  d.angularDrag = 0;
  d.maxAngularSpeed = 3;
  d.locks = LockPositionY | LockRotationX;
  BodyId b = w.AddBody(d);
  w.SetVelocity(b, {10, 10, 0});
  // The X spin is locked and must drop to 0. The Z spin of 50 is over the cap, so the whole spin
  // has to come out at 3.
  w.SetAngularVelocity(b, {5, 0, 50});
  Steps(w, 1);
  // each step divides the velocity by (1 + step x drag)
  EXPECT_NEAR(w.GetVelocity(b).x, 10 / (1 + kStep * 2), 1e-3);
  EXPECT_FLOAT_EQ(w.GetVelocity(b).y, 0);
  EXPECT_FLOAT_EQ(w.GetAngularVelocity(b).x, 0);
  EXPECT_NEAR(glm::length(w.GetAngularVelocity(b)), 3, 1e-4);
}

TEST(PhysicsWorld, ContactsReportImpactSpeedOncePerPairPerStep) {
  PhysicsWorld w;
  ColliderId ground = Ground(w);
  BodyId ball = Ball(w, {0, 5, 0});
  int steps = 0, firsts = 0;
  float impact = 0;
  while (steps++ < 200) {
    w.Step(kStep);
    for (const ContactEvent& e : w.ContactEvents()) {
      if (e.first) {
        ++firsts;
        impact = glm::length(e.relativeVelocity);
      }
      EXPECT_TRUE((e.a == ground) != (e.b == ground));
      EXPECT_GT(e.pointCount, 0u);
    }
    ASSERT_LE(w.ContactEvents().size(), 1u);
  }
  EXPECT_EQ(firsts, 1);
  // fell 4.5 m: about sqrt(2 g h) on impact, not the speed left after the bounce was solved
  EXPECT_NEAR(impact, std::sqrt(2 * kStandardGravity * 4.5f), 0.5f);
  EXPECT_NEAR(w.GetBodyPose(ball).position.y, 0.5f, 0.05f);
  // still touching: a contact every step, not first any more
  w.Step(kStep);
  ASSERT_EQ(w.ContactEvents().size(), 1u);
  EXPECT_FALSE(w.ContactEvents()[0].first);
  const ContactEvent& e = w.ContactEvents()[0];
  // The points of a step's events lie in one list; an event has pointCount of them from firstPoint
  // on. Since a and b may come either way round, only the size of the normal's y is checked.
  const ContactPoint& p = w.ContactPoints()[e.firstPoint];
  EXPECT_NEAR(std::abs(p.normal.y), 1, 1e-3);
}

TEST(PhysicsWorld, LayerTableDecidesWhoCollides) {
  PhysicsWorld w;
  Ground(w, 3);
  BodyDesc d;
  d.pose.position = {0, 2, 0};
  d.layer = 5;
  BodyId b = w.AddBody(d);
  w.AddCollider(b, ShapeDesc::Sphere(0.5f), {});
  // The pair is set as 3, 5 and read as 5, 3, then set back the other way round: the table has to
  // be symmetric.
  w.SetLayersCollide(3, 5, false);
  EXPECT_FALSE(w.LayersCollide(5, 3));
  Steps(w, 60);
  EXPECT_LT(w.GetBodyPose(b).position.y, -1);  // fell through
  w.SetLayersCollide(5, 3, true);
  w.SetBodyPose(b, {{0, 2, 0}, {}});
  // Setting a pose keeps the velocity, so after 1.2 s of falling the ball would otherwise start
  // again at nearly 12 m/s downwards.
  w.SetVelocity(b, {});
  Steps(w, 100);
  EXPECT_NEAR(w.GetBodyPose(b).position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, RaysAndSphereCastsSeeOnlyTheirLayers) {
  PhysicsWorld w;
  ColliderId ground = Ground(w, 2);
  ColliderDesc boxAt;
  boxAt.pose.position = {0, 5, 0};
  boxAt.layer = 4;
  ColliderId box = w.AddCollider({}, ShapeDesc::Box(Vec3(1)), boxAt);
  ColliderDesc trig;
  trig.pose.position = {0, 8, 0};
  trig.trigger = true;
  trig.layer = 4;
  ColliderId volume = w.AddCollider({}, ShapeDesc::Box(Vec3(1)), trig);

  struct Case {
    uint32_t mask;
    bool triggers;
    ColliderId expected;
    float distance;
  };
  const Case cases[] = {
      {kAllLayers, false, box, 4},         // the box's top at 6, from 10
      {1u << 2, false, ground, 10},        // only the ground's layer
      {1u << 7, false, ColliderId{}, 0},   // nothing on layer 7
      {kAllLayers, true, volume, 1},       // the trigger when asked for
  };
  for (const Case& c : cases) {
    QueryFilter f;
    f.layerMask = c.mask;
    f.hitTriggers = c.triggers;
    // The direction has length 2, yet distances must come back in metres, 4 to the top of the box,
    // and not in multiples of the direction. An empty id in the table means that no hit is
    // expected.
    auto hit = w.Raycast({0, 10, 0}, {0, -2, 0}, 3000, f);
    ASSERT_EQ(hit.has_value(), c.expected.Valid());
    if (!hit) continue;
    EXPECT_EQ(hit->collider, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3);
  }
  auto sweep = w.SphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, 100);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->collider, box);
  EXPECT_NEAR(sweep->distance, 3.5f, 1e-2);
  EXPECT_NEAR(sweep->point.y, 6, 1e-2);
  EXPECT_FALSE(w.Raycast({0, 10, 0}, {0, -1, 0}, 3.9f));  // too short
}

TEST(PhysicsWorld, RaysNameTheChildColliderOfABodyAndCanIgnoreTheBody) {
  PhysicsWorld w;
  BodyDesc d;
  d.useGravity = false;
  d.pose.position = {0, 10, 0};
  BodyId b = w.AddBody(d);
  ColliderDesc upper, lower;
  upper.pose.position = {0, 1, 0};
  lower.pose.position = {0, -1, 0};
  lower.layer = 6;
  ColliderId cu = w.AddCollider(b, ShapeDesc::Box(Vec3(0.5f)), upper);
  ColliderId cl = w.AddCollider(b, ShapeDesc::Box(Vec3(0.5f)), lower);
  auto fromAbove = w.Raycast({0, 20, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(fromAbove);
  EXPECT_EQ(fromAbove->collider, cu);
  EXPECT_EQ(fromAbove->body, b);
  QueryFilter onlySix;
  onlySix.layerMask = 1u << 6;
  // The upper box covers y 10.5 to 11.5 and the lower one 8.5 to 9.5. The mask is checked per
  // collider, so the ray passes through the upper box and reaches the lower one on the same body.
  auto lowerHit = w.Raycast({0, 20, 0}, {0, -1, 0}, 100, onlySix);
  ASSERT_TRUE(lowerHit);
  EXPECT_EQ(lowerHit->collider, cl);
  QueryFilter ignore;
  ignore.ignoreBody = b;
  EXPECT_FALSE(w.Raycast({0, 20, 0}, {0, -1, 0}, 100, ignore));
}

TEST(PhysicsWorld, HeightFieldStandsOnItsFirstCorner) {
  PhysicsWorld w;
  auto hf = std::make_shared<HeightFieldData>();
  hf->columns = 5;
  hf->rows = 3;
  hf->spacingX = 2;
  hf->spacingZ = 4;
  // Heights are stored row by row, so sample (c, r) is at r x 5 + c and 5 x 3 = 15 values are
  // needed. The grid covers 4 x 2 = 8 m in x and 2 x 4 = 8 m in z from the corner.
  hf->heights.assign(15, 1.0f);
  hf->heights[1 * 5 + 2] = 9.0f;  // sample (c 2, r 1) stands at (4, 9, 4) from the corner
  ColliderDesc at;
  at.pose.position = {100, 0, 100};
  w.AddCollider({}, ShapeDesc::HeightField(hf), at);
  auto flat = w.Raycast({100.5f, 50, 100.5f}, {0, -1, 0}, 100);
  ASSERT_TRUE(flat);
  EXPECT_NEAR(flat->point.y, 1, 1e-3);
  auto peak = w.Raycast({104, 50, 104}, {0, -1, 0}, 100);
  ASSERT_TRUE(peak);
  EXPECT_NEAR(peak->point.y, 9, 1e-2);
  EXPECT_FALSE(w.Raycast({99, 50, 100.5f}, {0, -1, 0}, 100));  // outside the grid
}

TEST(PhysicsWorld, StaticMeshCollides) {
  PhysicsWorld w;
  auto mesh = std::make_shared<MeshData>();
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // The winding makes both triangles face up: for 0, 2, 1 the cross product of the edges points
  // along +Y, towards the falling ball. Keep this order when changing the vertices.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  w.AddCollider({}, ShapeDesc::Mesh(mesh), {});
  BodyId ball = Ball(w, {0, 3, 0});
  Steps(w, 100);
  EXPECT_NEAR(w.GetBodyPose(ball).position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, TriggerReportsEnterStayLeaveOncePerPair) {
  PhysicsWorld w;
  ColliderDesc t;
  t.trigger = true;
  t.pose.position = {0, 10, 0};
  ColliderId volume = w.AddCollider({}, ShapeDesc::Box({2, 1, 2}), t);
  BodyDesc d;
  d.useGravity = false;
  d.pose.position = {0, 14, 0};
  BodyId b = w.AddBody(d);
  ColliderId probe = w.AddCollider(b, ShapeDesc::Sphere(0.5f), {});
  w.AddCollider(b, ShapeDesc::Sphere(0.5f), {{{0, 0.2f, 0}, {}}});  // second collider of the same body
  w.SetVelocity(b, {0, -5, 0});  // passes 10 m through the volume in 2 s
  int enters = 0, stays = 0, leaves = 0, probeEnters = 0;
  std::vector<VolumeEventKind> order;
  for (int i = 0; i < 150; ++i) {
    w.Step(kStep);
    for (const VolumeEvent& e : w.VolumeEvents()) {
      EXPECT_EQ(e.volume, volume);
      if (e.kind == VolumeEventKind::Enter) ++enters, probeEnters += e.other == probe;
      if (e.kind == VolumeEventKind::Stay) ++stays;
      if (e.kind == VolumeEventKind::Leave) ++leaves;
    }
  }
  EXPECT_EQ(enters, 2);  // one per collider of the body
  EXPECT_EQ(probeEnters, 1);
  EXPECT_EQ(leaves, 2);
  // The first sphere overlaps the box while its centre goes from y 11.5 to 8.5: 3 m at 5 m/s, 0.6
  // s or about 30 steps. Two colliders give nearly 60 stays, so more than 20 is a loose lower
  // bound.
  EXPECT_GT(stays, 2 * 10);
  EXPECT_TRUE(w.ContactEvents().empty());
  // the trigger never pushed
  EXPECT_NEAR(w.GetVelocity(b).y, -5, 1e-3);
}

TEST(PhysicsWorld, TriggerOnABodyMovesWithItAndRemovalEndsPairsSilently) {
  PhysicsWorld w;
  ColliderDesc wall;
  wall.pose.position = {5, 0, 0};
  ColliderId target = w.AddCollider({}, ShapeDesc::Box(Vec3(1)), wall);
  BodyDesc d;
  d.useGravity = false;
  d.kinematic = true;
  BodyId b = w.AddBody(d);
  ColliderDesc t;
  t.trigger = true;
  ColliderId sensor = w.AddCollider(b, ShapeDesc::Sphere(1), t);
  Steps(w, 2);
  EXPECT_TRUE(w.VolumeEvents().empty());
  // The wall covers x 4 to 6 and the sensor reaches only x 1 from the origin, so nothing
  // overlapped before. Now the sensor sits inside the wall, and the next step must report it as an
  // Enter.
  w.SetBodyPose(b, {{5, 0, 0}, {}});
  Steps(w, 1);
  ASSERT_EQ(w.VolumeEvents().size(), 1u);
  EXPECT_EQ(w.VolumeEvents()[0].kind, VolumeEventKind::Enter);
  EXPECT_EQ(w.VolumeEvents()[0].volume, sensor);
  EXPECT_EQ(w.VolumeEvents()[0].other, target);
  // Removing one side of an overlapping pair gives no Leave event, so code that counts enters and
  // leaves has to handle removal itself.
  w.RemoveCollider(target);
  Steps(w, 1);
  EXPECT_TRUE(w.VolumeEvents().empty());
  EXPECT_FALSE(w.Alive(target));
  // stale handles are harmless
  w.SetColliderPose(target, {});
  EXPECT_EQ(w.ColliderUser(target), nullptr);
}

TEST(PhysicsWorld, SpringJointHangsBeyondItsBandByWeightOverStiffness) {
  PhysicsWorld w;
  BodyDesc d;
  d.pose.position = {0, 5, 0};
  d.mass = 2;
  d.drag = 1;
  BodyId load = w.AddBody(d);
  SpringJointDesc s;
  s.a = load;
  s.anchorB = {0, 10, 0};
  s.spring = 200;
  s.damper = 20;
  s.minDistance = 0;
  s.maxDistance = 3;
  JointId j = w.AddSpringJoint(s);
  ASSERT_TRUE(w.Alive(j));
  Steps(w, 500);
  // at rest the stretch past the band carries the weight: 3 + m g / k below the anchor
  EXPECT_NEAR(w.GetBodyPose(load).position.y, 10 - (3 + 2 * kStandardGravity / 200), 0.02);
  // A joint does not outlive a body it is tied to; its id goes dead with the body.
  w.RemoveBody(load);
  EXPECT_FALSE(w.Alive(j));
}

TEST(PhysicsWorld, StiffDampersSettleLightLoadsInsteadOfFlingingThem) {
  struct Case {
    float mass, spring, damper;
  };
  // Applied explicitly, a damper takes away damper x step / mass of the velocity per step. For the
  // 1 kg crate that is 200 x 0.02 / 1 = 4, turning a speed v into -3v, which grows without end;
  // for 0.2 kg it is 20 and for 50 kg just 0.08. The light cases therefore need damping that stays
  // stable beyond that limit.
  const Case cases[] = {
      {1, 700, 200},    // the sling's settings on a light crate: damper x step is four times the mass
      {0.2f, 700, 200}, // lighter still
      {50, 700, 200},   // a heavy crate, well inside the explicit limit
  };
  for (const Case& c : cases) {
    PhysicsWorld w;
    BodyDesc d;
    d.pose.position = {0, 5, 0};  // 2 m past the band: the spring pulls hard at once
    d.mass = c.mass;
    BodyId load = w.AddBody(d);
    SpringJointDesc s;
    s.a = load;
    s.anchorB = {0, 10, 0};
    s.spring = c.spring;
    s.damper = c.damper;
    s.maxDistance = 3;
    w.AddSpringJoint(s);
    float highest = 0;
    for (int i = 0; i < 500; ++i) {
      Steps(w, 1);
      // The absolute value also catches a load thrown far downwards.
      highest = std::max(highest, std::abs(w.GetBodyPose(load).position.y));
    }
    EXPECT_LT(highest, 20.0f) << c.mass;
    EXPECT_NEAR(w.GetBodyPose(load).position.y, 10 - (3 + c.mass * kStandardGravity / c.spring), 0.05) << c.mass;
  }
}

TEST(PhysicsWorld, FixedJointHoldsBodiesTogether) {
  PhysicsWorld w;
  BodyDesc d;
  d.pose.position = {0, 10, 0};
  BodyId a = w.AddBody(d);
  w.AddCollider(a, ShapeDesc::Box(Vec3(0.5f)), {});
  d.pose.position = {2, 10, 0};
  BodyId b = w.AddBody(d);
  w.AddCollider(b, ShapeDesc::Box(Vec3(0.5f)), {});
  // An empty id ties a to the world, while b is held by a alone. The boxes are 1 m apart, so no
  // contact helps to hold b up.
  w.AddFixedJoint(a, {});
  w.AddFixedJoint(b, a);
  Steps(w, 100);
  EXPECT_NEAR(w.GetBodyPose(a).position.y, 10, 0.02);
  EXPECT_NEAR(w.GetBodyPose(b).position.x, 2, 0.05);
  EXPECT_NEAR(w.GetBodyPose(b).position.y, 10, 0.1);
}

TEST(PhysicsWorld, WheelsCarryDriveAndBrakeABody) {
  PhysicsWorld w;
  Ground(w);
  BodyDesc d;
  d.pose.position = {0, 0.8f, 0};
  d.mass = 100;
  BodyId cart = w.AddBody(d);
  w.AddCollider(cart, ShapeDesc::Box({1, 0.2f, 1.5f}), {});
  std::vector<WheelId> wheels;
  for (Vec3 at : {Vec3(-1, 0, 1.2f), Vec3(1, 0, 1.2f), Vec3(-1, 0, -1.2f), Vec3(1, 0, -1.2f)}) {
    WheelDesc wd;
    wd.localPosition = at;
    wd.radius = 0.3f;
    wd.suspensionDistance = 0.4f;
    wd.spring = 10000;
    wd.damper = 1000;
    wheels.push_back(w.AddWheel(cart, wd));
  }
  Steps(w, 150);
  for (WheelId wh : wheels) {
    WheelState s = w.GetWheelState(wh);
    EXPECT_TRUE(s.grounded);
    // each wheel carries a quarter of the weight: compression m g / 4 / k
    EXPECT_NEAR(s.compression, 100 * kStandardGravity / 4 / 10000, 1e-3);
  }
  float restZ = w.GetBodyPose(cart).position.z;
  EXPECT_NEAR(restZ, 0, 0.01);
  for (WheelId wh : wheels) w.SetWheelMotorTorque(wh, 30);
  Steps(w, 100);
  EXPECT_GT(w.GetVelocity(cart).z, 1);
  EXPECT_GT(w.GetWheelState(wheels[0]).rpm, 0);
  for (WheelId wh : wheels) {
    // The motor torque goes back to 0 as well, since it would otherwise keep driving against the
    // brake.
    w.SetWheelMotorTorque(wh, 0);
    w.SetWheelBrakeTorque(wh, 500);
  }
  Steps(w, 150);
  EXPECT_NEAR(w.GetVelocity(cart).z, 0, 0.05);
}

TEST(PhysicsWorld, ExplosionPushesAwayWithinItsRadius) {
  PhysicsWorld w;
  BodyId near = Ball(w, {2, 0, 0}, 1, false);
  BodyId far = Ball(w, {20, 0, 0}, 1, false);
  w.AddExplosionForce(near, 100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  w.AddExplosionForce(far, 100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  Steps(w, 1);
  // The push fades linearly with the distance to the centre: 2 of 10 m leaves 1 - 0.2 = 0.8 of the
  // impulse, 80 m/s for 1 kg. At 20 m the far ball is outside and gets nothing.
  EXPECT_NEAR(w.GetVelocity(near).x, 100 * (1 - 0.2f), 1e-2);
  EXPECT_FLOAT_EQ(w.GetVelocity(far).x, 0);
}

TEST(PhysicsWorld, TeleportKeepsVelocityAndKinematicMovesPushBodies) {
  PhysicsWorld w;
  BodyId b = Ball(w, {0, 10, 0}, 1, false);
  w.SetVelocity(b, {1, 0, 0});
  w.SetBodyPose(b, {{50, 10, 0}, {}});
  Steps(w, 1);
  EXPECT_NEAR(w.GetBodyPose(b).position.x, 50 + kStep, 1e-4);
  // a kinematic paddle moved into the ball pushes it
  BodyDesc k;
  k.kinematic = true;
  k.pose.position = {48, 10, 0};
  BodyId paddle = w.AddBody(k);
  w.AddCollider(paddle, ShapeDesc::Box({0.5f, 2, 2}), {});
  for (int i = 1; i <= 40; ++i) {
    // A move of 0.1 m per step is 5 m/s. The paddle's face starts about 1 m behind a ball that
    // drifts at 1 m/s, so it catches up after roughly 13 steps and pushes. The paddle itself is
    // not slowed and ends at 48 + 4 = 52.
    w.MoveKinematic(paddle, {{48 + i * 0.1f, 10, 0}, {}});
    w.Step(kStep);
  }
  EXPECT_GT(w.GetVelocity(b).x, 2);
  EXPECT_NEAR(w.GetBodyPose(paddle).position.x, 52, 1e-4);
}

TEST(PhysicsWorld, SameInputsGiveTheSamePoses) {
  auto run = [] {
    PhysicsWorld w;
    Ground(w);
    std::vector<BodyId> ids;
    for (int i = 0; i < 10; ++i) {
      BodyDesc d;
      // The boxes are stacked with small sideways offsets, so they fall onto one another and the
      // result depends on many contacts being solved in the same way.
      d.pose.position = {i * 0.3f, 2.0f + i * 1.1f, i * 0.2f};
      BodyId b = w.AddBody(d);
      w.AddCollider(b, ShapeDesc::Box(Vec3(0.5f)), {});
      ids.push_back(b);
    }
    Steps(w, 200);
    std::vector<float> out;
    for (BodyId b : ids) {
      Pose p = w.GetBodyPose(b);
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w});
    }
    return out;
  };
  // The floats are compared exactly, with no tolerance, so even a change in the order of additions
  // between the two runs could fail here.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace sky
