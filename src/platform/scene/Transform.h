// A node's place: local position, rotation and scale relative to its parent, and the world values derived
// from them (cached, recomputed when the node or a parent moved). Owned by its Node; any hook may read or
// write it. Euler angles follow EulerAngles.h.
#pragma once

#include "platform/scene/Math.h"

namespace sky {

class Node;

class Transform {
 public:
  explicit Transform(Node& node) : node_(node) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  // World scale, ignoring any shear from rotated non-uniform parents.
  Vec3 LossyScale() const;

  Vec3 Forward() const;  // +Z of the node in world space
  Vec3 Right() const;    // +X
  Vec3 Up() const;       // +Y

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;  // rotation only
  Vec3 InverseTransformDirection(Vec3 d) const;

  void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});
  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);

  // Sets all three local values at once (the loader, clones).
  void SetLocal(Vec3 position, Quat rotation, Vec3 scale);
  // Called when the parent changed or moved: world values must be recomputed.
  void MarkDirty() const;

 private:
  Node& node_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  void Update() const;
};

}  // namespace sky
