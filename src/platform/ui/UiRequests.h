// Requests screens make of panels that live in a module above them (the settings panel, asked for by the
// pause screen): the module that owns the panel answers by setting the handler. One per engine
// (Engine::System<UiRequests>()).
#pragma once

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

 private:
  std::function<void()> openSettings_;
};

}  // namespace sky
