// The base of the widgets a player presses (Button, Toggle, Slider, ScrollBar): whether it is interactable,
// and its look per state (normal, pressed, disabled) by colour tint, sprite swap or scale. The look is
// refreshed late in each frame on real time, so menus respond while the game is paused.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRef.h"

namespace sky {

struct PointerEvent;
class Graphic;

enum class SelectableTransition { None, ColorTint, SpriteSwap, Scale };
enum class SelectableState { Normal, Pressed, Disabled };

template <class E>
struct EnumNames;
template <>
struct EnumNames<SelectableTransition> {
  static constexpr const char* names[] = {"None", "ColorTint", "SpriteSwap", "Scale"};
};

class Selectable : public Component {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Ref<Graphic> targetGraphic;                          // empty: the graphic on this node
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;                           // seconds of real time for a tint change
  SpriteRef pressedSprite;                             // SpriteSwap
  SpriteRef disabledSprite;
  float pressedScale = 0.92f;                          // Scale: uniform factor while pressed

  ~Selectable() override = default;

  template <class R>
  static void ReflectSelectable(R& r) {
    r.Field("interactable", &Selectable::interactable);
    r.Field("transition", &Selectable::transition);
    r.Field("targetGraphic", &Selectable::targetGraphic);
    r.Field("normalColor", &Selectable::normalColor);
    r.Field("pressedColor", &Selectable::pressedColor);
    r.Field("disabledColor", &Selectable::disabledColor);
    r.Field("fadeDuration", &Selectable::fadeDuration).Min(0);
    r.Field("pressedSprite", &Selectable::pressedSprite);
    r.Field("disabledSprite", &Selectable::disabledSprite);
    r.Field("pressedScale", &Selectable::pressedScale).Min(0);
  }

  // Interactable and allowed by the opacity groups above. Widgets ask it on every press and every look
  // refresh; a derived widget may add its own conditions.
  virtual bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  bool IsPressed() const { return pressed_; }
  SelectableState CurrentState() const { return state_; }

  void OnPointerDown(const PointerEvent& e);
  void OnPointerUp(const PointerEvent& e);
  void OnLateFrame();
  void OnDisabled();

 protected:
  Graphic* Target() const;

 private:
  void ApplyState(SelectableState s, bool instant);
  bool pressed_ = false;
  bool applied_ = false;
  SelectableState state_ = SelectableState::Normal;
  Color fadeFrom_, fadeTo_;
  float fadeElapsed_ = 0.0f;
  Vec3 baseScale_{1.0f};
  bool scaled_ = false;
};

}  // namespace sky
