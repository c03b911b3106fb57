#include "platform/ui/Toggle.h"

#include "platform/scene/Node.h"

namespace sky {

void Toggle::OnWake() { ShowGraphic(); }

void Toggle::ShowGraphic() {
  if (Node* g = graphic.Get(); g && g->ActiveSelf() != isOn) g->SetActive(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(OpValue{on});
  // A copy, so a listener may add or clear listeners while this runs.
  const auto listeners = listeners_;
  for (const auto& fn : listeners) fn(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace sky
