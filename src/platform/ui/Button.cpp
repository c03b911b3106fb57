/*
 * Sends pointer and code clicks through one check before onClick runs.
 */
#include "platform/ui/Button.h"

namespace sky {

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace sky
