// Keyboard and gamepad on the level's screens in front of the flight (pause, briefing, completion, failure):
// arrows / d-pad / left stick move a visible frame between the screen's buttons and toggles, Submit (Return,
// pad A) presses the focused one. The frame appears with the first step, on the button Submit presses while
// no frame is shown, and hides when a pointer is used or the screen in front changes. While the gameplay
// screen is up these inputs fly the helicopter and the focus stays out of the way.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyFocus.h"

namespace sky {

class UI_Manager;

class HudFocus final : public Component {
 public:
  Ref<Node> focusFrame;              // a sliced frame image in the HUD's canvas
  std::vector<Ref<Button>> startOn;  // where the first step puts the focus: the first of these on the screen

  static void Reflect(auto& r) {
    r.Field("focusFrame", &HudFocus::focusFrame);
    r.Field("startOn", &HudFocus::startOn);
  }

  // One frame of keys, called once a frame while the HUD has them: steps the focus and, with the frame shown,
  // presses the focused widget on Submit. True when it took the Submit press (nothing else may answer it).
  bool Step();
  // Something above the HUD has the keys (the settings panel over the pause screen): the frame goes.
  void Hide();
  // The frame is up over a widget of the screen in front.
  bool Shown() const;
  Selectable* Focused() const { return focus_.Focused(); }
  // The screen in front of the flight, or none while the gameplay screen is up.
  Node* Screen() const;
  std::vector<Selectable*> Candidates() const;

 private:
  void Follow();
  void PlaceFrame() const;
  Selectable* StartOn(const std::vector<Selectable*>& all) const;
  KeyFocus focus_;
  Ref<Node> screen_;
  bool visible_ = false;
};

}  // namespace sky
