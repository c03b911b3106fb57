// The engine's list of active virtual cameras, in activation order; virtual cameras add themselves when
// enabled and leave when disabled, and the CameraBrain reads the list each late frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace sky {

class VirtualCamera;

class CameraRegistry : public EngineSystem {
 public:
  std::uint64_t Add(VirtualCamera& camera);  // returns the activation serial
  void Remove(VirtualCamera& camera);
  // Live cameras; entries whose camera is gone are dropped on the way.
  std::vector<VirtualCamera*> Active();

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace sky
