/*
 * Draws a label from a cached layout. Draw asks Layout for the glyphs, and Layout parses and
 * places the text again only when a freshly built Key differs from the stored one. Comparing keys
 * lets callers write the public fields directly, with no call to mark a change. Colour stays out
 * of the key and is resolved in Draw, so fading or tinting costs no new layout.
 */
#include "platform/ui/Text.h"

#include "platform/render/Font.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"

namespace sky {

Text::Key Text::CurrentKey(const GlyphSource& glyphs) const {
  const UiRect* rect = GetNode().Get<UiRect>();
  return Key{text, fontSize, minSize, maxSize, lineSpacing, bold, richText, wrap, autoSize, alignment,
             rect ? rect->Size() : Vec2(0.0f), &glyphs};
}

const TextLayoutResult& Text::Layout(const GlyphSource& glyphs) {
  Key key = CurrentKey(glyphs);
  // The flag covers the first call, when no layout exists to match the default key.
  if (haveLayout_ && key == key_) return layout_;
  const UiRect* rect = GetNode().Get<UiRect>();
  const Rect area = rect ? rect->LocalRect() : Rect{};
  RichText parsed = RichText::Parse(text, richText);
  if (bold)
    for (auto& run : parsed.runs) run.bold = true;
  TextStyle style;
  style.fontSize = fontSize;
  // Draw recognises this marker by its negative red.
  style.color = {-1, -1, -1, -1};  // no markup colour: the widget's own, applied at draw time
  // Relies on the enum running in rows of three: MiddleRight is 5, so 5 % 3 = 2 is Right and 5 / 3
  // = 1 is Middle.
  const int a = static_cast<int>(alignment);
  style.horizontal = static_cast<HorizontalAlign>(a % 3);
  style.vertical = static_cast<VerticalAlign>(a / 3);
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  style.autoSize = autoSize;
  style.minSize = minSize;
  style.maxSize = maxSize;
  layout_ = LayoutText(parsed, style, area, glyphs);
  key_ = std::move(key);
  haveLayout_ = true;
  return layout_;
}

void Text::Draw(UiDrawContext& ctx) {
  if (text.empty()) return;
  const TextLayoutResult& l = Layout(ctx.fonts);
  const Mat4& m = GetTransform().LocalToWorld();
  const Vec4 base = DrawColor(ctx);
  for (const LaidOutGlyph& g : l.glyphs) {
    const render::Font* face = ctx.fonts.Face(g.bold);
    if (!face) return;
    const render::GlyphMetrics& gm = face->Glyph(g.codePoint);
    // Markup colours replace the widget's colour but keep its fading.
    const Vec4 c = g.color.r < 0.0f ? base : Vec4(g.color.r, g.color.g, g.color.b, g.color.a * base.a);
    AppendLocalQuad(ctx.out, m, g.quadMin, g.quadMin + g.quadSize, gm.uvMin, gm.uvMax, c, &face->Atlas(), true, ctx.clip);
  }
}

}  // namespace sky
