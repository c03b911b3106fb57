// The base of everything a canvas draws (Image, Text): colour, whether it takes pointers, and the draw call
// UiSystem makes in hierarchy order each rendered frame. Selectables tint it through `tint`.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

struct UiDrawList;
class UiSprites;
class UiFonts;

// What a graphic needs to draw itself.
struct UiDrawContext {
  UiDrawList& out;
  UiSprites& sprites;
  UiFonts& fonts;
  float alpha = 1.0f;            // the opacity groups above
  Vec4 clip{0, 0, -1, -1};       // screen clip, as UiQuad::clip
  float canvasScale = 1.0f;      // pixels per design unit
};

class Graphic : public Component {
 public:
  Color color;                // = white; multiplies the sprite or glyphs
  bool raycastTarget = true;  // = true: takes pointers (and so blocks what lies beneath)
  Color tint;                 // set by a selectable's colour transition; not content

  template <class R>
  static void ReflectGraphic(R& r) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
  }

  virtual void Draw(UiDrawContext& ctx) = 0;

 protected:
  Vec4 DrawColor(const UiDrawContext& ctx) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * ctx.alpha};
  }
};

}  // namespace sky
