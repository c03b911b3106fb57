#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"

namespace sky {

void Image::Draw(UiDrawContext& ctx) {
  const UiRect* rect = GetNode().Get<UiRect>();
  if (!rect) return;
  const Vec4 colour = DrawColor(ctx);
  if (!(colour.a > 0.0f)) return;
  const UiSprites::Resolved* res = ShownSprite().Empty() ? nullptr : ctx.sprites.Find(ShownSprite().name);
  // A named sprite that cannot be found draws nothing rather than a misleading flat box.
  if (!ShownSprite().Empty() && !res) return;
  SpriteFrame frame = res ? res->frame : SpriteFrame{};
  Rect r = rect->LocalRect();
  if (preserveAspect && type == ImageType::Simple && frame.pixelSize.x > 0 && frame.pixelSize.y > 0) {
    const float aspect = frame.pixelSize.x / frame.pixelSize.y;
    Vec2 size = r.size;
    if (size.x / std::max(size.y, 1e-6f) > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    r = Rect{r.Center() - size * 0.5f, size};
  }
  ImageShape shape{type, fillMethod, fillAmount};
  // Borders are authored in sprite pixels at the design resolution: one pixel per design unit.
  shape.borderScale = 1.0f;
  const Mat4& m = GetTransform().LocalToWorld();
  // About one strip per two screen pixels of height keeps the sweep's edge smooth without wasting quads.
  shape.sweepStrips = std::clamp(static_cast<int>(r.size.y * ctx.canvasScale * 0.5f), 8, 256);
  thread_local std::vector<SpriteQuad> quads;
  quads.clear();
  BuildImageGeometry(r, frame, shape, quads);
  const render::Texture* tex = res ? res->texture : nullptr;
  for (const SpriteQuad& q : quads) {
    // Geometry keeps v up; the batcher's textures start at the top row.
    AppendLocalQuad(ctx.out, m, q.min, q.max, {q.uvMin.x, 1.0f - q.uvMax.y}, {q.uvMax.x, 1.0f - q.uvMin.y}, colour, tex,
                    false, ctx.clip);
  }
}

}  // namespace sky
