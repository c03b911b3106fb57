// Requests screens make of panels that live in a module above them (the settings panel, asked for by the
// pause screen): the module that owns the panel answers by setting the handler. One per engine
// (Engine::System<UiRequests>()).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/EngineSystem.h"

namespace sky {

class UiRequests final : public EngineSystem {
 public:
  void SetOpenSettings(std::function<void()> open) { openSettings_ = std::move(open); }
  // False when no module answers (a test without the settings module, say).
  bool OpenSettings() const {
    if (!openSettings_) return false;
    openSettings_();
    return true;
  }

  // A panel taking raw key presses (the settings panel waiting for a new key) holds the keys through the given
  // frame; menu key handling (focus moves, back) leaves them alone while held.
  void HoldKeysThrough(std::uint64_t frame) { keysHeldThrough_ = frame; }
  bool KeysHeld(std::uint64_t frame) const { return keysHeldThrough_ != 0 && frame <= keysHeldThrough_; }

 private:
  std::function<void()> openSettings_;
  std::uint64_t keysHeldThrough_ = 0;
};

}  // namespace sky
