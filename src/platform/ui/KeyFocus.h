// What keyboard and gamepad focus shares on every screen: the widgets that may take the focus, the step the
// arrows / d-pad / left stick ask for this frame, the move to the nearest widget that way, the press, and the
// sliced frame placed over the focused widget. Screens decide what is in front and what their keys mean.
#pragma once

#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"

namespace sky {

class KeyFocus {
 public:
  static constexpr float kStickDeadZone = 0.5f;
  static constexpr float kFramePadding = 14.0f;  // design units the frame stands out around the focused rect

  // Adds the buttons and toggles under root the player can press now: active, interactable, visible, on screen.
  static void Collect(Node& root, std::vector<Selectable*>& out);
  static bool Contains(const std::vector<Selectable*>& all, const Selectable* s);

  // The step asked this frame: arrows or W A S D, or the d-pad / stick crossing the dead zone (one step per
  // push). Zero when none. Call once a frame, also when the step is not used, so a held stick is no new push.
  Vec2 ReadStep();
  // A click or a touch this frame: the pointer player does not want the frame.
  static bool PointerUsed();

  Selectable* Focused() const { return focused_.Get(); }
  void Focus(Selectable* widget) { focused_ = Ref<Selectable>(widget); }
  // To the nearest candidate lying that way (straight ahead preferred); with no focus, or one that is no
  // longer a candidate, to the first candidate.
  void Move(const std::vector<Selectable*>& all, Vec2 direction);
  // Clicks the focused button or flips the focused toggle.
  void Press() const;
  // Shows the frame over the widget (with the padding, in the frame parent's units), or hides it for none.
  static void PlaceFrame(Node* frame, Selectable* over);

 private:
  Ref<Selectable> focused_;
  Vec2 lastStick_{0.0f};
};

}  // namespace sky
