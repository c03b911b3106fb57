/*
 * Keeps one TouchStick in the input system's control layer while the component is enabled, and
 * holds only its id. OnEnabled fills a local stick and adds it, OnFrame looks it up by id, refills
 * it and publishes it, and OnDisabled removes it and zeroes the id, which Stick treats as having
 * no stick.
 */
#include "platform/input/TouchStickControl.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/engine/Engine.h"

namespace sky {

void TouchStickControl::Configure(TouchStick& stick) const {
  const InputSystem& input = GetEngine().System<InputSystem>();
  const glm::vec2 screen = input.State().ScreenSize();
  const float unit = std::max(screen.y, 1.0f);
  const InputSystem::TouchTuning& tuning = input.GetTouchTuning();
  // Offset and radius both scale with the screen height, so a wider screen does not stretch them:
  // radius 0.13 at size 1 on 1000 pixels is 130.
  stick.centre = anchor * screen + offset * unit;
  stick.radius = std::max(radius * tuning.size * unit, 1.0f);
  stick.deadZone = tuning.deadZone >= 0 ? tuning.deadZone : deadZone;
  stick.touchRadius = touchRadius;
  stick.recentre = recentre;
  stick.horizontalAxis = horizontalAxis;
  stick.verticalAxis = verticalAxis;
  stick.verticalNegativeAxis = verticalNegativeAxis;
}

void TouchStickControl::OnEnabled() {
  TouchStick stick;
  Configure(stick);
  id_ = GetEngine().System<InputSystem>().TouchControls().AddStick(stick);
}

void TouchStickControl::OnDisabled() {
  if (InputSystem* input = GetEngine().FindSystem<InputSystem>()) input->TouchControls().Remove(id_);
  id_ = 0;
}

void TouchStickControl::OnFrame() {
  TouchControlLayer& layer = GetEngine().System<InputSystem>().TouchControls();
  if (TouchStick* stick = layer.Stick(id_)) {
    Configure(*stick);  // follows a resized screen or edited fields; the knob and the finger stay
    layer.Publish(id_);
  }
}

const TouchStick* TouchStickControl::Stick() const {
  return id_ == 0 ? nullptr : GetEngine().System<InputSystem>().TouchControls().Stick(id_);
}

}  // namespace sky
