// A picture on a canvas: a sprite (or a flat colour) drawn plain, nine-sliced, or partly filled for bars and
// gauges (left to right, bottom to top, or a clockwise sweep from 12 o'clock). Game code sets `sprite`,
// `color` and `fillAmount` directly; the geometry follows at the next draw.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteGeometry.h"
#include "platform/ui/SpriteRef.h"

namespace sky {

template <class E>
struct EnumNames;
template <>
struct EnumNames<ImageType> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
 public:
  SpriteRef sprite;                                // empty: flat colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;  // Filled only
  float fillAmount = 1.0f;                         // = 1, 0..1, Filled only
  bool preserveAspect = false;                     // Simple only: fit the sprite's aspect inside the rect
  SpriteRef overrideSprite;                        // set by a button's sprite swap; not content

  static void Reflect(auto& r) {
    ReflectGraphic(r);
    r.Field("sprite", &Image::sprite);
    r.Field("imageType", &Image::type);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillAmount", &Image::fillAmount).Range(0, 1);
    r.Field("preserveAspect", &Image::preserveAspect);
  }

  void SetSprite(SpriteRef s) { sprite = std::move(s); }
  void SetFillAmount(float f) { fillAmount = f; }
  const SpriteRef& ShownSprite() const { return overrideSprite.Empty() ? sprite : overrideSprite; }

  void Draw(UiDrawContext& ctx) override;
};

}  // namespace sky
