// A label: rich text (<b>, <color=...>, <size=N>, newlines) laid out in its rect with alignment, wrapping and
// optional auto-size, drawn from the SDF glyph atlases. Game code writes `text` (or SetText) directly; parsing
// and layout are redone only when the string, the style or the rect changed.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace sky {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

class UiFonts;

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 32.0f;                                // design units
  bool bold = false;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;                                  // markup on; off shows tags as typed
  bool wrap = true;                                      // break at spaces to stay inside the width
  bool autoSize = false;                                 // largest size in [minSize, maxSize] that fits
  float minSize = 10.0f;
  float maxSize = 72.0f;
  float lineSpacing = 1.0f;

  Text() { color = Color{0.2f, 0.2f, 0.2f, 1.0f}; }

  static void Reflect(auto& r) {
    ReflectGraphic(r);
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize).Min(1);
    r.Field("bold", &Text::bold);
    r.Field("alignment", &Text::alignment);
    r.Field("richText", &Text::richText);
    r.Field("wrap", &Text::wrap);
    r.Field("autoSize", &Text::autoSize);
    r.Field("minSize", &Text::minSize).Min(1);
    r.Field("maxSize", &Text::maxSize).Min(1);
    r.Field("lineSpacing", &Text::lineSpacing).Min(0);
  }

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }

  // Lays out now if anything changed (the draw does this too); tests read the result.
  const TextLayoutResult& Layout(const GlyphSource& glyphs);
  void Draw(UiDrawContext& ctx) override;

 private:
  struct Key {
    std::string text;
    float fontSize, minSize, maxSize, lineSpacing;
    bool bold, richText, wrap, autoSize;
    TextAlignment alignment;
    Vec2 size;
    const GlyphSource* glyphs;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey(const GlyphSource& glyphs) const;

  Key key_{};
  bool haveLayout_ = false;
  TextLayoutResult layout_;
};

}  // namespace sky
