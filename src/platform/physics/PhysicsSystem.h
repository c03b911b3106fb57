// PhysicsSystem: the engine's physics phase. Keeps one PhysicsWorld per content scene, registers the physics
// components while they are enabled, syncs transforms to bodies before each step and back after it, delivers
// trigger and contact hooks to both nodes of each pair, and blends interpolated bodies after the phase.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/engine/EngineSystem.h"

namespace sky {

class Collider;
class Engine;
class FixedJoint;
class Node;
class PhysicsWorld;
class RigidBody;
class Scene;
class SpringJoint;
class WheelCollider;

struct RaycastHit {
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // null for static colliders
  Node* node = nullptr;            // the collider's node
};

class PhysicsSystem : public EngineSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;

  static PhysicsSystem& Of(Engine& engine);

  // The scene's world, made on first use.
  PhysicsWorld& WorldOf(Scene& scene);
  // Which layers collide, for every world now and later. Symmetric; all pairs collide at first.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Queries against one scene's world. `ignore` skips a body's own colliders (a cast from inside it).
  std::optional<RaycastHit> Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                                    const RigidBody* ignore = nullptr);
  std::optional<RaycastHit> SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                                       const RigidBody* ignore = nullptr);

  // Frame loop.
  void OnPointerPhase() override;
  void BeforePhysicsStep(float step) override;
  void StepPhysics(float step) override;
  void AfterPhysicsStep(float step) override;
  void AfterPhysicsPhase(float alpha) override;
  void OnSceneUnloading(Scene& scene) override;
  // Every registered body's node path, position, rotation and velocities, world by world in load order.
  void HashState(StateHasher& hasher) const override;

  // Registration, called by the components when they are enabled and disabled.
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(SpringJoint& joint);
  void Unregister(SpringJoint& joint);
  void Register(FixedJoint& joint);
  void Unregister(FixedJoint& joint);
  void Register(WheelCollider& wheel);
  void Unregister(WheelCollider& wheel);

  int WorldCount() const;

 private:
  struct SceneWorld;
  SceneWorld* Find(const Scene& scene);
  SceneWorld* FindByWorld(const PhysicsWorld* world);
  SceneWorld& Get(Scene& scene);
  void Deliver(SceneWorld& w);
  void MoveToTheirScenes();
  template <class J>
  bool JointReady(J& joint, SceneWorld& w, std::vector<J*>& waiting);
  std::optional<RaycastHit> ToHit(const PhysicsWorld& world, const RayHit& hit) const;

  Engine& engine_;
  std::vector<std::unique_ptr<SceneWorld>> worlds_;
  uint32_t layerTable_[kLayerCount];
  bool delivering_ = false;
  std::vector<Scene*> unloadAfterDelivery_;
};

}  // namespace sky
