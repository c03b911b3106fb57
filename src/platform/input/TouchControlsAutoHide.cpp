/*
 * Each frame hides the controls node on key or gamepad input and shows it on a touch or click; if
 * both come in one frame, hiding wins.
 */
#include "platform/input/TouchControlsAutoHide.h"

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Node.h"

namespace sky {

void TouchControlsAutoHide::OnFrame() {
  Node* shown = controls.Get();
  if (!shown) return;
  const InputState& input = GetEngine().System<InputSystem>().State();
  if (input.PressedControl()) {
    if (shown->ActiveSelf()) shown->SetActive(false);
  } else if (input.TouchCount() > 0 || input.GetMouseButtonDown(0)) {
    if (!shown->ActiveSelf()) shown->SetActive(true);
  }
}

}  // namespace sky
