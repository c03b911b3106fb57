// Keyboard and gamepad for the menu: arrows / d-pad / left stick move a visible focus frame between the
// buttons and toggles the player can press on the top panel, Enter / A presses the focused one, Escape / B /
// the phone's back key goes back (closes a prompt, then the top panel, and on the main screen opens the exit
// prompt). In the hangar left and right turn the carousel; the mouse wheel turns it too. The focus appears
// with the first key press and hides again when a pointer is used.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/KeyFocus.h"

namespace sky {

class MenuFocus final : public Component {
 public:
  static constexpr float kStickDeadZone = KeyFocus::kStickDeadZone;
  static constexpr float kFramePadding = KeyFocus::kFramePadding;

  Ref<Node> focusFrame;       // a sliced frame image placed over the focused widget
  std::vector<Ref<Node>> prompts;  // pop-ups that take the focus while shown (exit, rate, not-enough)
  std::vector<Ref<Node>> bars;     // always reachable beside the top panel (the top bar)

  static void Reflect(auto& r) {
    r.Field("focusFrame", &MenuFocus::focusFrame);
    r.Field("prompts", &MenuFocus::prompts);
    r.Field("bars", &MenuFocus::bars);
  }

  void OnLateFrame();

  // The widgets the focus may visit now: interactable, on screen, on the top prompt or the top panel and the
  // bar above the panels.
  std::vector<Selectable*> Candidates() const;
  Selectable* Focused() const { return focus_.Focused(); }
  void Move(Vec2 direction);
  // Puts the focus on a widget (a panel that opens may point it at its main button).
  void Focus(Selectable* widget) { focus_.Focus(widget); }
  void Press();
  void Back();

 private:
  Node* Scope() const;
  void PlaceFrame();
  KeyFocus focus_;
  bool visible_ = false;
};

}  // namespace sky
