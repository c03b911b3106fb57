// A hint shown until the player has used what it explains: once any of `axes` has been held away from zero for
// `usedSeconds` in all (game time), the hint's node hides and `prefsKey` is stored, so it never shows again.
// Used for the first flight's keys and gamepad controls.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace sky {

class FirstUseHint : public Component {
 public:
  std::string prefsKey = "hint_flight";  // stored as 1 once the hint has been used
  std::vector<std::string> axes = {"Horizontal", "Vertical", "throttle", "deThrottle"};
  float usedSeconds = 2.0f;               // = 2 s of use before it goes

  static void Reflect(auto& r) {
    r.Field("prefsKey", &FirstUseHint::prefsKey);
    r.Field("axes", &FirstUseHint::axes);
    r.Field("usedSeconds", &FirstUseHint::usedSeconds).Min(0);
  }

  void OnEnabled();
  void OnFrame();
  float Used() const { return used_; }

 private:
  float used_ = 0.0f;
};

}  // namespace sky
