// Plain value types of the physics layer: handles, shapes, descriptions, query results and step events.
// Used by PhysicsWorld and by the physics components; no Bullet type appears here, so any module may include it.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sky {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// A {slot, generation} handle into one world's tables; a default handle is "none". Handles of removed objects
// stay harmless: every call checks the generation and ignores or reports a stale one.
template <class Tag>
struct PhysicsHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool Valid() const { return generation != 0; }
  explicit operator bool() const { return Valid(); }
  auto operator<=>(const PhysicsHandle&) const = default;
};
using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;
using WheelId = PhysicsHandle<struct WheelTag>;

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How a force or torque is applied. Continuous modes act over the coming step; the "at once" modes change the
// velocity immediately. Acceleration and VelocityChange ignore the mass (and, for torques, the inertia).
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };
enum class Space : uint8_t { World, Local };

// Axis locks, in world axes: a locked axis keeps its velocity component at zero.
enum AxisLock : uint8_t {
  LockPositionX = 1 << 0,
  LockPositionY = 1 << 1,
  LockPositionZ = 1 << 2,
  LockRotationX = 1 << 3,
  LockRotationY = 1 << 4,
  LockRotationZ = 1 << 5,
};

inline constexpr float kStandardGravity = 9.81f;
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct BodyDesc {
  Pose pose;
  float mass = 1.0f;             // kg, > 0
  float drag = 0.0f;             // 1/s; velocity is divided by (1 + step x drag) each step
  float angularDrag = 0.05f;     // 1/s, same rule for the angular velocity
  float maxAngularSpeed = 7.0f;  // rad/s cap on the angular velocity
  bool useGravity = true;
  bool kinematic = false;        // moved only by SetBodyPose / MoveKinematic, pushes dynamic bodies
  uint8_t locks = 0;             // AxisLock bits
  int layer = 0;                 // layer of the body's solid colliders for the collision table, 0-31
  void* user = nullptr;          // owner's cookie, handed back in queries and events
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh, HeightField };

// Triangle soup for static mesh colliders, in the collider's own frame (scale already applied).
struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// A regular grid of heights: columns along +X, rows along +Z, sample (c, r) at heights[r * columns + c], placed at
// (c x spacingX, height, r x spacingZ) relative to the collider's origin (the grid's first corner).
struct HeightFieldData {
  int columns = 0;
  int rows = 0;
  float spacingX = 1.0f;
  float spacingZ = 1.0f;
  std::vector<float> heights;
};

struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2.0f;     // capsule: total height including both caps
  int axis = 1;            // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const MeshData> mesh;
  std::shared_ptr<const HeightFieldData> heightField;

  static ShapeDesc Box(Vec3 halfExtents);
  static ShapeDesc Sphere(float radius);
  static ShapeDesc Capsule(float radius, float height, int axis = 1);
  static ShapeDesc Mesh(std::shared_ptr<const MeshData> mesh);
  static ShapeDesc HeightField(std::shared_ptr<const HeightFieldData> heights);
};

struct ColliderDesc {
  Pose pose;             // relative to the body when attached to one, else in world space
  bool trigger = false;  // a trigger volume reports overlaps and never pushes
  int layer = 0;         // 0-31; used by queries, and by the collision table for triggers and static colliders
  float friction = 0.6f;
  float restitution = 0.0f;
  void* user = nullptr;
};

// Which layers a query sees; the ignored body lets a body cast from inside its own colliders.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = false;
  BodyId ignoreBody;
};

struct RayHit {
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  ColliderId collider;
  BodyId body;  // none for static colliders
  void* colliderUser = nullptr;
  void* bodyUser = nullptr;
};

enum class VolumeEventKind : uint8_t { Enter, Stay, Leave };

// One trigger pair after a step. Each pair is reported once per step, volume first.
struct VolumeEvent {
  VolumeEventKind kind = VolumeEventKind::Enter;
  ColliderId volume;
  ColliderId other;
};

struct ContactPoint {
  Vec3 point{0.0f};      // world, on collider b
  Vec3 normal{0.0f};     // world, from b towards a
  float separation = 0;  // negative while penetrating
};

// One touching pair of solid colliders after a step, a < b. The relative velocity is a's minus b's, taken
// before the step, so a hard landing shows its impact speed rather than the velocity left after the solver.
struct ContactEvent {
  ColliderId a;
  ColliderId b;
  BodyId bodyA;
  BodyId bodyB;
  Vec3 relativeVelocity{0.0f};
  bool first = false;  // the pair was not touching in the previous step
  uint32_t firstPoint = 0;
  uint32_t pointCount = 0;  // into PhysicsWorld::ContactPoints()
};

struct SpringJointDesc {
  BodyId a;
  BodyId b;                 // none: anchored to the world
  Vec3 anchorA{0.0f};       // in a's local frame
  Vec3 anchorB{0.0f};       // in b's local frame, or world position when b is none
  float spring = 10.0f;     // N per metre outside the band
  float damper = 0.2f;      // N per (m/s) along the joint, outside the band
  float minDistance = 0.0f; // band of free play between the anchors, metres
  float maxDistance = 0.0f;
};

struct WheelDesc {
  Vec3 localPosition{0.0f};        // suspension mount, in the body's frame
  float radius = 0.3f;
  float suspensionDistance = 0.3f; // travel below the mount
  float spring = 35000.0f;         // N/m
  float damper = 4500.0f;          // N/(m/s)
  float forwardFriction = 1.0f;    // grip factors (x normal force)
  float sidewaysFriction = 1.0f;
  uint32_t groundMask = kAllLayers;
};

struct WheelState {
  bool grounded = false;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float compression = 0.0f;  // metres the spring is compressed below full extension
  float rpm = 0.0f;
  ColliderId ground;
};

}  // namespace sky
