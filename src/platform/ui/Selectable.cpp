/*
 * Derives a widget's look from its pressed flag and its interactability. Pointer events only set
 * the flag; OnLateFrame works out the state and calls ApplyState when it differs from the one
 * shown. Tint changes then fade over later frames, while sprite and scale changes take effect at
 * once. A derived widget with its own OnPointerDown or OnLateFrame has to call the base one, as
 * ScrollBar and Slider do.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"

namespace sky {

bool Selectable::IsInteractable() const { return interactable && OpacityGroup::AllowsInteraction(GetNode()); }

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetNode().Get<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::OnDisabled() {
  pressed_ = false;
  // Leave no pressed look behind on a widget that goes away mid-press.
  if (applied_) ApplyState(IsInteractable() ? SelectableState::Normal : SelectableState::Disabled, true);
}

void Selectable::OnLateFrame() {
  // Disabled wins over pressed but leaves the flag set, so a widget enabled again during a press
  // looks pressed again.
  const SelectableState s = !IsInteractable() ? SelectableState::Disabled : pressed_ ? SelectableState::Pressed : SelectableState::Normal;
  // The first look is applied instantly, so a widget does not fade in from an unrelated tint.
  if (!applied_ || s != state_) ApplyState(s, !applied_);
  if (transition == SelectableTransition::ColorTint && fadeElapsed_ < fadeDuration) {
    fadeElapsed_ += GetEngine().GetTime().UnscaledDeltaTime();
    const float t = fadeDuration > 0.0f ? std::min(fadeElapsed_ / fadeDuration, 1.0f) : 1.0f;
    if (Graphic* g = Target()) {
      g->tint = Color{fadeFrom_.r + (fadeTo_.r - fadeFrom_.r) * t, fadeFrom_.g + (fadeTo_.g - fadeFrom_.g) * t,
                      fadeFrom_.b + (fadeTo_.b - fadeFrom_.b) * t, fadeFrom_.a + (fadeTo_.a - fadeFrom_.a) * t};
    }
  }
}

void Selectable::ApplyState(SelectableState s, bool instant) {
  state_ = s;
  applied_ = true;
  Graphic* g = Target();
  switch (transition) {
    case SelectableTransition::None:
      break;
    case SelectableTransition::ColorTint: {
      const Color to = s == SelectableState::Pressed ? pressedColor : s == SelectableState::Disabled ? disabledColor : normalColor;
      // Starts from the tint now on screen, so a press released halfway through a fade turns back
      // without a jump.
      fadeFrom_ = g ? g->tint : to;
      fadeTo_ = to;
      fadeElapsed_ = 0.0f;
      if ((instant || fadeDuration <= 0.0f) && g) {
        g->tint = to;
        // Marks the fade as finished, so OnLateFrame leaves the tint alone.
        fadeElapsed_ = fadeDuration;
      }
      break;
    }
    case SelectableTransition::SpriteSwap:
      if (auto* img = dynamic_cast<Image*>(g)) {
        // In the normal state an empty reference clears the override.
        img->overrideSprite = s == SelectableState::Pressed ? pressedSprite : s == SelectableState::Disabled ? disabledSprite : SpriteRef{};
      }
      break;
    case SelectableTransition::Scale: {
      Transform& t = GetTransform();
      // The base scale is taken only while unscaled; otherwise the shrunken scale could be saved
      // as the base and release would not restore the full size.
      if (s == SelectableState::Pressed && !scaled_) {
        baseScale_ = t.LocalScale();
        t.SetLocalScale(baseScale_ * pressedScale);
        scaled_ = true;
      } else if (s != SelectableState::Pressed && scaled_) {
        t.SetLocalScale(baseScale_);
        scaled_ = false;
      }
      break;
    }
  }
}

}  // namespace sky
