// Colliders: Bullet shapes from our shape descriptions (height fields split as drawn), solid ones as children of
// their body's compound, static and trigger ones as collision objects of their own so each keeps its layer.
#include "platform/physics/PhysicsWorldImpl.h"

#include <cassert>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace sky {

using namespace bullet;

// Turns shape descriptions into Bullet shapes and keeps the collider records in step with the
// Bullet world. AddCollider builds the shape, then takes one of two paths: a solid collider on a
// body becomes a child of that body's compound, while the others get a collision object of their
// own. Later calls tell the two apart by whether the record holds an object. A collider id pairs a
// slot with a generation, so a stale one finds no record and the call does nothing or returns a
// default.
ShapeDesc ShapeDesc::Box(Vec3 halfExtents) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  return s;
}
ShapeDesc ShapeDesc::Sphere(float radius) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  return s;
}
// The height is the full length, caps included. Axis 0 lies along X and 2 along Z; other values
// give Y.
ShapeDesc ShapeDesc::Capsule(float radius, float height, int axis) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = axis;
  return s;
}
ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const MeshData> mesh) {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  s.mesh = std::move(mesh);
  return s;
}
ShapeDesc ShapeDesc::HeightField(std::shared_ptr<const HeightFieldData> heights) {
  ShapeDesc s;
  s.type = ShapeType::HeightField;
  s.heightField = std::move(heights);
  return s;
}

// Expects a live record and does not check: freeing a slot twice would hand it to two colliders.
void PhysicsWorld::Impl::RemoveColliderRec(uint32_t index) {
  ColliderRec& c = colliders[index];
  if (c.object) {
    world.removeCollisionObject(c.object.get());
  } else if (c.body != kNone) {
    BodyRec& b = bodies[c.body];
    // Bullet fills the gap with the last child, so child positions shift. That is why colliders
    // are found through the shape's user index or pointer, not a stored position.
    b.compound->removeChildShape(c.shape.get());
    UpdateMass(b);
    RefilterObject(b.rb.get());
    world.updateSingleAabb(b.rb.get());
  }
  if (c.body != kNone) {
    auto& list = bodies[c.body].colliders;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
  }
  // Order matters: the object points to the shape, the shape to the mesh array or heights, and the
  // mesh array into the mesh buffers. Each user goes before what it uses.
  c.object.reset();
  c.shape.reset();
  c.meshArray.reset();
  c.mesh.reset();
  c.heights.reset();
  c.live = false;
  // Makes old ids fail: a holder of slot 5, generation 1 finds nothing once the slot is at
  // generation 2.
  c.generation++;
  c.body = kNone;
  c.user = nullptr;
  freeColliders.push_back(index);
  liveColliders--;
}

ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ShapeDesc& shape, const ColliderDesc& desc) {
  Impl& w = *impl_;
  Impl::BodyRec* body = nullptr;
  if (bodyId.Valid()) {
    body = w.Body(bodyId);
    assert(body && "collider added to a removed body");
    if (!body) return {};
  }
  bool concave = shape.type == ShapeType::Mesh || shape.type == ShapeType::HeightField;
  assert(!(concave && body && !desc.trigger) && "meshes and height fields are static only");
  if (concave && body) return {};
  assert(ValidLayer(desc.layer));

  // The shape is built before a slot is taken, so bad mesh or height data can return early and
  // leave no half-filled record.
  std::unique_ptr<btCollisionShape> s;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  btTransform offset = btTransform::getIdentity();
  switch (shape.type) {
    case ShapeType::Box:
      s = std::make_unique<btBoxShape>(ToBt(glm::max(shape.halfExtents, Vec3(1e-3f))));
      break;
    case ShapeType::Sphere:
      s = std::make_unique<btSphereShape>(std::max(shape.radius, 1e-3f));
      break;
    case ShapeType::Capsule: {
      float r = std::max(shape.radius, 1e-3f);
      // Bullet counts only the part between the cap centres. Radius 0.5 and height 2 give 1;
      // height 0.8 would give -0.2, so it becomes 0 and the capsule is a sphere.
      float cylinder = std::max(shape.height - 2.0f * r, 0.0f);
      if (shape.axis == 0) s = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (shape.axis == 2) s = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else s = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeType::Mesh: {
      const MeshData* m = shape.mesh.get();
      if (!m || m->indices.size() < 3 || m->vertices.empty()) return {};
      // Bullet follows the indices without a bounds check, so one bad index refuses the whole
      // mesh.
      for (uint32_t i : m->indices)
        if (i >= m->vertices.size()) return {};
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(m->indices.size() / 3);
      // Bullet reads the index and vertex buffers in place, so the record has to share ownership
      // of the mesh while the shape lives.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(uint32_t);
      part.m_numVertices = static_cast<int>(m->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices.data());
      part.m_vertexStride = sizeof(Vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      meshArray = std::make_unique<btTriangleIndexVertexArray>();
      meshArray->addIndexedMesh(part, PHY_INTEGER);
      s = std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true);
      break;
    }
    case ShapeType::HeightField: {
      const HeightFieldData* h = shape.heightField.get();
      if (!h || h->columns < 2 || h->rows < 2 || h->heights.size() != size_t(h->columns) * size_t(h->rows))
        return {};
      auto [lo, hi] = std::minmax_element(h->heights.begin(), h->heights.end());
      // A flat field still gets some thickness: heights all at 2 give a range of 2 to 2.001.
      float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
      // Quads split along their (0,0)-(1,1) diagonal, as the terrain renderer draws them, so what is hit is what
      // is seen (Bullet's default is the other diagonal).
      auto hf = std::make_unique<btHeightfieldTerrainShape>(h->columns, h->rows, h->heights.data(), minH, maxH, 1,
                                                            true);
      // Only the spacing is scaled, as heights are already in final units. Five columns 2 apart
      // with heights from 1 to 3 get an offset of 4 along X and 2 along Y.
      hf->setLocalScaling(btVector3(h->spacingX, 1.0f, h->spacingZ));
      // Lets ray casts skip chunks of the field whose height range they miss.
      hf->buildAccelerator();
      // Bullet centres the field on its bounds; our origin is the first corner at height 0.
      offset.setOrigin(btVector3(0.5f * (h->columns - 1) * h->spacingX, 0.5f * (minH + maxH),
                                 0.5f * (h->rows - 1) * h->spacingZ));
      s = std::move(hf);
      break;
    }
  }

  uint32_t index = Impl::Allocate(w.colliders, w.freeColliders);
  body = bodyId.Valid() ? w.Body(bodyId) : nullptr;  // the collider table may have grown, bodies did not move
  auto& c = w.colliders[index];
  // A reused slot keeps old values such as pose and layer, so they are all set again here. The
  // generation must stay as it is, since removal already raised it.
  c.live = true;
  c.body = body ? bodyId.index : kNone;
  c.type = shape.type;
  c.pose = desc.pose;
  c.offset = offset;
  c.trigger = desc.trigger;
  c.layer = ValidLayer(desc.layer) ? desc.layer : 0;
  c.user = desc.user;
  c.mesh = shape.mesh;
  c.heights = shape.heightField;
  c.meshArray = std::move(meshArray);
  c.shape = std::move(s);
  // For a compound child this is the only way back from a contact or query hit to its collider;
  // ColliderOf reads it.
  c.shape->setUserIndex(static_cast<int>(index));

  if (body && !desc.trigger) {
    body->compound->addChildShape(ToBt(desc.pose) * offset, c.shape.get());
    w.UpdateMass(*body);
    w.RefilterObject(body->rb.get());
    // Refreshes the bounds now, so queries made before the next step can find the new child.
    w.world.updateSingleAabb(body->rb.get());
  } else {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(static_cast<int>(index));
    c.object->setUserIndex2(kKindCollider);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still generated, which GatherEvents needs for its volume events, but the solver
    // does not push on them.
    if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(desc.friction);
    c.object->setRestitution(desc.restitution);
    btTransform t = ToBt(desc.pose) * offset;
    // An attached trigger is not in the compound, so its body-relative pose must be turned into a
    // world transform.
    if (body) t = body->rb->getWorldTransform() * t;
    c.object->setWorldTransform(t);
    // Adding can run the pair filter at once, and that reads the user indices and the record's
    // layer, body and trigger flag, so all of these must be set first.
    w.world.addCollisionObject(c.object.get());
    // Static objects sleep, so resting bodies stop costing narrow-phase work against them.
    c.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  // Triggers are listed too, not just compound children.
  if (body) body->colliders.push_back(index);
  if (body && !desc.trigger) {
    // Friction of a compound body is per body in Bullet: the latest solid collider's values win.
    body->rb->setFriction(desc.friction);
    body->rb->setRestitution(desc.restitution);
  }
  w.liveColliders++;
  return {index, c.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  if (impl_->Collider(id)) impl_->RemoveColliderRec(id.index);
}
bool PhysicsWorld::Alive(ColliderId id) const { return impl_->Collider(id) != nullptr; }

// The pose is relative to the body for an attached collider and in world space for a free one.
void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  Impl& w = *impl_;
  auto* c = w.Collider(id);
  if (!c) return;
  c->pose = pose;
  if (c->object) {
    btTransform t = ToBt(pose) * c->offset;
    if (c->body != kNone) t = w.bodies[c->body].rb->getWorldTransform() * t;
    c->object->setWorldTransform(t);
    w.world.updateSingleAabb(c->object.get());
  } else {
    // Having no object means a solid collider on a body, so the body index is valid here.
    auto& b = w.bodies[c->body];
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      if (b.compound->getChildShape(i) == c->shape.get()) {
        b.compound->updateChildTransform(i, ToBt(pose) * c->offset);
        break;
      }
    }
    w.world.updateSingleAabb(b.rb.get());
  }
}

// Leaves out the shape offset, so a height field reports its first corner and not the centre
// Bullet uses.
Pose PhysicsWorld::GetColliderWorldPose(ColliderId id) const {
  const Impl& w = *impl_;
  auto* c = w.Collider(id);
  if (!c) return {};
  btTransform t = ToBt(c->pose);
  if (c->body != kNone) t = w.bodies[c->body].rb->getWorldTransform() * t;
  return FromBt(t);
}

// For a solid collider on a body the new layer counts in queries, while pair filtering goes by the
// body's own layer.
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  assert(ValidLayer(layer));
  auto* c = impl_->Collider(id);
  if (!c || !ValidLayer(layer) || c->layer == layer) return;
  c->layer = layer;
  if (c->object) impl_->RefilterObject(c->object.get());
}
// A stale id gives 0, which is also a real layer; Alive tells them apart.
int PhysicsWorld::ColliderLayer(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->layer : 0;
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c && c->trigger;
}
// Free colliders and stale ids both give an invalid body id.
BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? impl_->BodyHandle(c->body) : BodyId{};
}
void* PhysicsWorld::ColliderUser(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->user : nullptr;
}
void PhysicsWorld::SetColliderUser(ColliderId id, void* user) {
  if (auto* c = impl_->Collider(id)) c->user = user;
}

}  // namespace sky
