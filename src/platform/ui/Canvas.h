// A screen canvas: the root of a widget tree, laid out at a design resolution and scaled to the screen (see
// CanvasScaler). Canvases draw in order of sortingOrder (then scene order), each tree in hierarchy order, over
// the 3D picture. Registers itself with UiSystem while enabled.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/CanvasScaler.h"

namespace sky {

template <class E>
struct EnumNames;
template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

class Canvas : public Component {
 public:
  int sortingOrder = 0;                   // higher draws later (on top) and takes pointers first
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};   // design resolution, pixels
  float matchWidthOrHeight = 0.5f;        // 0..1: 0 follows the width ratio, 1 the height ratio
  float scaleFactor = 1.0f;               // ConstantPixelSize only

  static void Reflect(auto& r) {
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("scaleMode", &Canvas::scaleMode);
    r.Field("referenceResolution", &Canvas::referenceResolution).Range(1, 16384);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1);
    r.Field("scaleFactor", &Canvas::scaleFactor).Min(0.01);
  }

  void OnEnabled();
  void OnDisabled();

  CanvasScaler Scaler() const { return CanvasScaler{scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor}; }
  // Pixels per design unit, as last laid out.
  float AppliedScale() const { return appliedScale_; }
  // Design size of the canvas on the current screen, as last laid out.
  Vec2 Size() const { return size_; }

  // The layout pass: place the canvas node over a screen of `screen` pixels.
  void LayOutOnScreen(Vec2 screen);

 private:
  float appliedScale_ = 1.0f;
  Vec2 size_{0.0f};
};

}  // namespace sky
