// A virtual camera that orbits its follow target on three rings; two axis values (the angle round the
// target and the height between the rings) say where on the orbit it stands. Touch look and recentring
// write the axis values; the level controller sets the follow and look-at targets.
#pragma once

#include <optional>

#include "platform/cameras/CameraAxis.h"
#include "platform/cameras/FreeLookOrbit.h"
#include "platform/cameras/VirtualCamera.h"

namespace sky {

class FreeLookCamera : public VirtualCamera {
 public:
  CameraAxis xAxis{0.0f, 0.0f, 360.0f, true};  // = 0 degrees round the target, wraps at 360
  CameraAxis yAxis{0.5f, 0.0f, 1.0f, false};   // = 0.5 (middle ring); 0 bottom .. 1 top
  FreeLookOrbit orbit;                          // ring heights and radii, metres

  static void Reflect(auto& r) {
    VirtualCamera::Reflect(r);
    r.Field("xAxis", &FreeLookCamera::xAxis);
    r.Field("yAxis", &FreeLookCamera::yAxis);
    r.Field("orbit", &FreeLookCamera::orbit);
  }

  CameraPose UpdatePose() override;
  // Puts the camera at a world position: the axis values are set to the orbit point nearest to it (angle
  // from its direction round the target, height from the ring heights). Without a follow target yet, the
  // node moves there and the axis values follow once a target is set.
  void ForcePosition(Vec3 world);
  // Heading of the follow target in degrees on the horizontal axis's scale: the value that puts the camera
  // straight behind it. 0 without a target or when the target points straight up or down.
  float TargetHeadingDegrees() const;

 private:
  void ApplyForcedPosition(Vec3 world, Vec3 targetPosition);
  // A position forced before the follow target was set, turned into axis values once it is.
  std::optional<Vec3> forcedPosition_;
};

}  // namespace sky
