/*
 * Mirrors the component's fields into a TouchButton held by the touch control layer: enabling adds
 * it and keeps its id, each frame updates and publishes it, and disabling removes it and resets
 * the id to 0.
 */
#include "platform/input/TouchButtonControl.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/input/TouchButton.h"
#include "platform/engine/Engine.h"

namespace sky {

void TouchButtonControl::Configure(TouchButton& b) const {
  const InputSystem& input = GetEngine().System<InputSystem>();
  const glm::vec2 screen = input.State().ScreenSize();
  const float unit = std::max(screen.y, 1.0f);
  // On a 1280 x 720 screen the default fields give x = 1280 - 0.55 * 720 = 884 and y = 0.36 * 720
  // = 259.2.
  b.centre = anchor * screen + offset * unit;
  b.size = glm::max(size * input.GetTouchTuning().size * unit, glm::vec2(1, 1));
  b.axis = axis;
  b.button = button;
}

void TouchButtonControl::OnEnabled() {
  TouchButton b;
  Configure(b);
  id_ = GetEngine().System<InputSystem>().TouchControls().AddButton(b);
}

void TouchButtonControl::OnDisabled() {
  if (InputSystem* input = GetEngine().FindSystem<InputSystem>()) input->TouchControls().Remove(id_);
  id_ = 0;
}

void TouchButtonControl::OnFrame() {
  TouchControlLayer& layer = GetEngine().System<InputSystem>().TouchControls();
  if (TouchButton* b = layer.Button(id_)) {
    // Only geometry and names are written, so a press in progress stays held.
    Configure(*b);
    layer.Publish(id_);
  }
}

const TouchButton* TouchButtonControl::Button() const {
  return id_ == 0 ? nullptr : GetEngine().System<InputSystem>().TouchControls().Button(id_);
}

}  // namespace sky
