// A pressable widget: a click (pointer down and up over it, no drag between) on an interactable button runs
// its click list, the handlers bound in content plus listeners added in code, in that order.
#pragma once

#include "platform/content/HandlerList.h"
#include "platform/ui/Selectable.h"

namespace sky {

class Button : public Selectable {
 public:
  HandlerList onClick;

  static void Reflect(auto& r) {
    ReflectSelectable(r);
    r.Field("onClick", &Button::onClick);
    r.Op("Click", &Button::Click);
  }

  void OnPointerClick(const PointerEvent& e);
  // A click from code (the autopilot, tests, a keyboard shortcut): the same checks as a pointer's.
  void Click();
};

}  // namespace sky
