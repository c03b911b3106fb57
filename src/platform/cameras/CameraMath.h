// Pose maths shared by the virtual cameras, the blender and the game's camera helpers: look rotations,
// poses and their blends. Pure functions; no engine state.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // degrees, vertical
};

// The rotation whose +Z axis points along `forward` and whose +Y axis leans towards `up`. A zero `forward`
// gives the identity; a `forward` parallel to `up` picks another up so the result is still a rotation.
Quat CameraLookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// Angle in degrees between two rotations; 0 when they are as good as equal (|dot| above 0.999999), so
// tiny float noise never reads as a turn.
float AngleBetween(Quat a, Quat b);

// Spherical interpolation by `t` clamped to 0..1, along the shorter way round.
Quat SlerpClamped(Quat from, Quat to, float t);

// Smooth blend of two poses: t is the raw 0..1 progress; an ease-in-out is applied so cuts start and
// settle gently.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t);

// One step of a camera that follows a target: it stands at target + offset (world axes) and turns from
// `current` towards looking at the target by `fraction` (clamped to 0..1). With a zero offset it stands on
// the target and has no direction to look along, so it keeps `current`.
CameraPose FollowStep(Quat current, Vec3 target, Vec3 offset, float fraction);

}  // namespace sky
