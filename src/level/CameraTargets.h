// A camera rig the level controller can point at the helicopter (look-at and follow targets). Camera
// components implement it; GameManager finds it on its camera nodes with Node::Get<CameraTargets>().
#pragma once

namespace sky {

class Node;

class CameraTargets {
 public:
  virtual ~CameraTargets() = default;
  virtual void SetLookAt(Node* target) = 0;
  virtual void SetFollow(Node* target) = 0;
  // Puts the rig at its starting view around the target; called once the mission has placed the helicopter.
  // A rig without a starting view keeps where it is.
  virtual void PlaceAtStart() {}
};

}  // namespace sky
