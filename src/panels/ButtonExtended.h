// A button that reports its interactability: each query raises OnInteractable or OnNotInteractable. The UI
// asks on every look refresh and press, so listeners run often and must be idempotent.
#pragma once

#include "platform/content/HandlerList.h"
#include "platform/ui/Button.h"

namespace sky {

class ButtonExtended final : public Button {
 public:
  HandlerList OnInteractable;
  HandlerList OnNotInteractable;

  static void Reflect(auto& r) {
    Button::Reflect(r);
    r.Field("OnInteractable", &ButtonExtended::OnInteractable);
    r.Field("OnNotInteractable", &ButtonExtended::OnNotInteractable);
  }

  bool IsInteractable() const override {
    const bool yes = Button::IsInteractable();
    (yes ? OnInteractable : OnNotInteractable).Invoke();
    return yes;
  }
};

}  // namespace sky
