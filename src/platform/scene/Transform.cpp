/*
 * Stores local values and derives the world matrix and rotation from them on demand. Setters
 * change the local values and mark the subtree dirty; the first world read afterwards runs Update,
 * which brings the parents up to date first. World setters convert into the parent's space and
 * then use the local setters.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/EulerAngles.h"
#include "platform/scene/Node.h"

namespace sky {

void Transform::MarkDirty() const {
  // If this one is dirty, every descendant is too (any read of a child recomputes the parent first).
  if (dirty_) return;
  dirty_ = true;
  for (Node* c : node_.Children()) c->GetTransform().MarkDirty();
}

void Transform::Update() const {
  if (!dirty_) return;
  // Applied to a point from right to left: scale, then rotation, then translation.
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (Node* p = node_.Parent()) {
    const Transform& pt = p->GetTransform();
    localToWorld_ = pt.LocalToWorld() * local;
    // Rotation is carried apart from the matrix, so scale never has to be separated out of it.
    // Normalizing stops rounding errors from building up down the tree.
    worldRotation_ = glm::normalize(pt.Rotation() * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

// Clearing the flag first gets past the early return in MarkDirty, so the children are visited
// even if this node was already dirty.
void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; dirty_ = false; MarkDirty(); }
void Transform::SetLocalRotation(Quat q) { localRotation_ = glm::normalize(q); dirty_ = false; MarkDirty(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; dirty_ = false; MarkDirty(); }
void Transform::SetLocal(Vec3 position, Quat rotation, Vec3 scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  dirty_ = false;
  MarkDirty();
}

Vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

const Mat4& Transform::LocalToWorld() const {
  Update();
  return localToWorld_;
}
Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }
void Transform::SetPosition(Vec3 world) {
  // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local (2, 0,
  // 0).
  if (Node* p = node_.Parent()) SetLocalPosition(p->GetTransform().InverseTransformPoint(world));
  else SetLocalPosition(world);
}

Quat Transform::Rotation() const {
  Update();
  return worldRotation_;
}
void Transform::SetRotation(Quat world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  if (Node* p = node_.Parent()) SetLocalRotation(glm::inverse(p->GetTransform().Rotation()) * world);
  else SetLocalRotation(world);
}
Vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Node* p = node_.Parent(); p; p = p->Parent()) s *= p->GetTransform().LocalScale();
  return s;
}

Vec3 Transform::Forward() const { return Rotation() * Vec3{0, 0, 1}; }
Vec3 Transform::Right() const { return Rotation() * Vec3{1, 0, 0}; }
Vec3 Transform::Up() const { return Rotation() * Vec3{0, 1, 0}; }

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(Vec3 d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 d = worldTarget - Position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, up));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  // A local delta is rotated but not scaled: at yaw 90, (0, 0, 1) moves the node one unit along
  // world +X.
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat r = QuatFromEuler(eulerDegrees);
  // The side of the product picks the axes: on the left the turn is about the world's, on the
  // right about the node's own.
  if (worldSpace) SetRotation(r * Rotation());
  else SetLocalRotation(localRotation_ * r);
}

}  // namespace sky
