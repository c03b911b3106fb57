// A virtual camera: a place the screen's camera can be put. It stands on its own node, or follows a target
// at an offset in world axes, and keeps its own rotation, or looks at a target. While its node is live and
// it is enabled it competes for the screen by priority (CameraBrain, late in each frame, shows the winner).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/cameras/CameraMath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {


class VirtualCamera : public Component {
 public:
  static constexpr int RunOrder = 900;  // late in the late frame: after the game moved targets and rigs
  int priority = 10;                 // = 10; the live camera is the active one with the highest priority
  Ref<Node> follow;                  // = none; the camera stands at follow + followOffset
  Ref<Node> lookAt;                  // = none; the camera turns to look at it
  Vec3 followOffset{0.0f, 3.0f, -8.0f};  // = (0, 3, −8) metres, world axes
  float fieldOfView = 60.0f;         // = 60 degrees, vertical; 1..179
  float blendInSeconds = -1.0f;      // = −1: the brain's default blend; 0 cuts to this camera

  static void Reflect(auto& r) {
    r.Field("priority", &VirtualCamera::priority);
    r.Field("follow", &VirtualCamera::follow);
    r.Field("lookAt", &VirtualCamera::lookAt);
    r.Field("followOffset", &VirtualCamera::followOffset);
    r.Field("fieldOfView", &VirtualCamera::fieldOfView).Range(1, 179);
    r.Field("blendInSeconds", &VirtualCamera::blendInSeconds);
  }

  void SetFollow(Node* target);
  void SetLookAt(Node* target);

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnLateFrame() { pose_ = UpdatePose(); }

  // Where the camera wants to be this frame. Moves the camera's own node there too, so game code that
  // reads the camera object's transform sees what the camera shows. Run each late frame.
  virtual CameraPose UpdatePose();
  // The pose of this frame's late update (the node's pose before the first one).
  CameraPose CurrentPose() const;
  // Grows each time the camera becomes active: the latest activated wins a priority tie.
  std::uint64_t ActivationSerial() const { return activationSerial_; }

 protected:
  // Turns the node towards lookAt when set; shared by the free-look camera.
  CameraPose FinishPose(Vec3 position);

 private:
  std::uint64_t activationSerial_ = 0;
  std::optional<CameraPose> pose_;
};

}  // namespace sky
