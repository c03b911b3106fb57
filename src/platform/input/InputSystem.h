// The engine's input: samples the devices at the start of each frame, routes pointers to the UI and the
// on-screen touch controls after the OnFirstActivated hooks, and lets go of everything when focus is lost.
// One per engine (Engine::System<InputSystem>()); game code reads it through Input's static functions.
#pragma once

#include <string_view>

#include "platform/input/InputState.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/TouchControlLayer.h"
#include "platform/engine/EngineSystem.h"

namespace sky {

class Engine;

class InputSystem final : public EngineSystem {
 public:
  // The touch controls' layer order; UI layers drawn above them take a lower order.
  static constexpr int kTouchControlsOrder = 100;

  explicit InputSystem(Engine& engine);
  ~InputSystem() override;

  InputState& State() { return state_; }
  const InputState& State() const { return state_; }
  PointerRouter& Router() { return router_; }
  TouchControlLayer& TouchControls() { return touchControls_; }

  // Forced values for tests and the autopilot (see InputState).
  void SetAxis(std::string_view name, float value) { state_.SetAxis(name, value); }
  void SetButton(std::string_view name, bool held) { state_.SetButton(name, held); }
  void ClearOverrides() { state_.ClearOverrides(); }

  // The player's touch-control tuning: every control's size times `size`; every stick's dead zone replaced by
  // `deadZone` when it is 0 or more.
  struct TouchTuning {
    float size = 1.0f;
    float deadZone = -1.0f;
  };
  void SetTouchTuning(TouchTuning tuning) { touchTuning_ = tuning; }
  const TouchTuning& GetTouchTuning() const { return touchTuning_; }
  // How fast dragging turns the camera, times each camera control's own speed.
  void SetLookSensitivity(float factor) { lookSensitivity_ = factor; }
  float LookSensitivity() const { return lookSensitivity_; }

  void OnInputPhase() override;
  void OnPointerPhase() override;
  void OnFocus(bool focused) override;

 private:
  InputState state_;
  PointerRouter router_;
  TouchControlLayer touchControls_{state_};
  TouchTuning touchTuning_;
  float lookSensitivity_ = 1.0f;
};

}  // namespace sky
