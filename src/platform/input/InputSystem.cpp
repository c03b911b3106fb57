#include "platform/input/InputSystem.h"

namespace sky {

InputSystem::InputSystem(Engine& /*engine*/) { router_.AddLayer(touchControls_, kTouchControlsOrder); }

InputSystem::~InputSystem() = default;

void InputSystem::OnInputPhase() { state_.Sample(); }

void InputSystem::OnPointerPhase() { router_.Route(state_.Touches()); }

void InputSystem::OnFocus(bool focused) {
  if (focused) return;
  // Keys and fingers lifted while the game had no focus never send their up; let go of them now.
  state_.ReleaseAll();
  touchControls_.ReleaseAll();
}

}  // namespace sky
