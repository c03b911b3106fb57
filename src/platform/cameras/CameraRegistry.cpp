/*
 * Keeps weak references to the enabled cameras in activation order; dead entries are swept out
 * whenever a camera is removed or the list is read.
 */
#include "platform/cameras/CameraRegistry.h"

#include <algorithm>

#include "platform/cameras/VirtualCamera.h"

namespace sky {

std::uint64_t CameraRegistry::Add(VirtualCamera& camera) {
  // Leaves one entry per camera: adding again moves it to the end under a new serial.
  Remove(camera);
  cameras_.emplace_back(&camera);
  return nextSerial_++;
}

void CameraRegistry::Remove(VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& r) { return r.Get() == &camera || !r.Get(); });
}

std::vector<VirtualCamera*> CameraRegistry::Active() {
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r.Get(); });
  std::vector<VirtualCamera*> out;
  out.reserve(cameras_.size());
  for (const Ref<VirtualCamera>& r : cameras_)
    if (VirtualCamera* c = r.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace sky
