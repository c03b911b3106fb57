/*
 * Turns a rect, a sprite frame and a shape into textured quads, appended to the caller's vector
 * without clearing it. BuildImageGeometry rejects empty rects, then picks a plain quad, a
 * nine-slice grid, a cropped bar or a radial sweep. Each path ends in PushQuad, which drops pieces
 * without area, so the builders need not check for collapsed ones. Partial fills cut positions and
 * texture coordinates at the same fractions, which crops the picture instead of squeezing it.
 */
#include "platform/ui/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

void PushQuad(std::vector<SpriteQuad>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1) {
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  out.push_back(SpriteQuad{p0, p1, uv0, uv1});
}

glm::vec2 UvAt(const Rect& rect, const SpriteFrame& frame, glm::vec2 p) {
  // The floor keeps a zero-sized axis from dividing by zero.
  const glm::vec2 t = (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
  return frame.uvMin + (frame.uvMax - frame.uvMin) * t;
}

void BuildSliced(const Rect& rect, const SpriteFrame& frame, float borderScale, std::vector<SpriteQuad>& out) {
  glm::vec2 lo{frame.border.x * borderScale, frame.border.y * borderScale};
  glm::vec2 hi{frame.border.z * borderScale, frame.border.w * borderScale};
  // A rect smaller than its frame shrinks the borders evenly instead of folding them over.
  for (int axis = 0; axis < 2; ++axis) {
    // Borders of 30 and 10 in a rect 20 wide give k = 0.5, so they become 15 and 5 and the middle
    // column has no width left.
    const float total = lo[axis] + hi[axis];
    if (total > rect.size[axis] && total > 0.0f) {
      const float k = std::max(rect.size[axis], 0.0f) / total;
      lo[axis] *= k;
      hi[axis] *= k;
    }
  }
  const glm::vec2 uvSpan = frame.uvMax - frame.uvMin;
  const glm::vec2 px = glm::max(frame.pixelSize, glm::vec2(1.0f));
  const float xs[4] = {rect.min.x, rect.min.x + lo.x, rect.Max().x - hi.x, rect.Max().x};
  const float ys[4] = {rect.min.y, rect.min.y + lo.y, rect.Max().y - hi.y, rect.Max().y};
  // Texture cuts use the unscaled border: 16 of 64 pixels cuts at a quarter of the span, whatever
  // borderScale makes of it on screen.
  const float us[4] = {frame.uvMin.x, frame.uvMin.x + uvSpan.x * frame.border.x / px.x,
                       frame.uvMax.x - uvSpan.x * frame.border.z / px.x, frame.uvMax.x};
  const float vs[4] = {frame.uvMin.y, frame.uvMin.y + uvSpan.y * frame.border.y / px.y,
                       frame.uvMax.y - uvSpan.y * frame.border.w / px.y, frame.uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) PushQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
}

// Angle of `p` about `c`, clockwise from straight up, in [0, 2pi).
float SweepAngle(glm::vec2 c, glm::vec2 p) {
  constexpr float kTwoPi = 6.28318530718f;
  // The arguments are swapped from the usual y, x so that zero points up and angles grow to the
  // right: straight right gives pi/2, straight left gives -pi/2, wrapped to 3pi/2.
  const float a = std::atan2(p.x - c.x, p.y - c.y);
  return a < 0.0f ? a + kTwoPi : a;
}

// A clockwise sweep from 12 o'clock, as horizontal strips: on each strip's middle line the covered part is
// cut at the centre's x and where the sweep's edge crosses the line, and each piece is in or out as a whole.
void BuildRadial(const Rect& rect, const SpriteFrame& frame, float amount, int strips, std::vector<SpriteQuad>& out) {
  constexpr float kTwoPi = 6.28318530718f;
  const glm::vec2 c = rect.Center();
  const float end = amount * kTwoPi;
  const glm::vec2 dir{std::sin(end), std::cos(end)};
  strips = std::clamp(strips, 2, 1024);
  const float h = rect.size.y / static_cast<float>(strips);
  for (int i = 0; i < strips; ++i) {
    const float y0 = rect.min.y + h * static_cast<float>(i), y1 = y0 + h, ym = (y0 + y1) * 0.5f;
    // The fourth slot is room for the sweep edge's crossing; n counts the cuts in use.
    float cuts[4] = {rect.min.x, c.x, rect.Max().x, rect.Max().x};
    int n = 3;
    // At a quarter or three quarters the edge runs along the strips, so it has no usable crossing
    // and the division would blow up.
    if (std::fabs(dir.y) > 1e-6f) {
      const float t = (ym - c.y) / dir.y;
      const float x = c.x + t * dir.x;
      if (t > 0.0f && x > rect.min.x && x < rect.Max().x) cuts[n++] = x;
    }
    // At most four cuts: a hand-written insertion sort (the library's trips a false bounds warning at -O3).
    for (int a = 1; a < n; ++a)
      for (int b = a; b > 0 && cuts[b] < cuts[b - 1]; --b) std::swap(cuts[b], cuts[b - 1]);
    float runStart = 0.0f;
    bool inRun = false;
    for (int k = 0; k + 1 < n; ++k) {
      const float x0 = cuts[k], x1 = cuts[k + 1];
      // A full sweep skips the angle test, since an angle just short of a full turn can round up
      // to `end` and leave a gap.
      const bool covered = x1 > x0 && (amount >= 1.0f || SweepAngle(c, {(x0 + x1) * 0.5f, ym}) < end);
      if (covered && !inRun) runStart = x0;
      // Adjacent covered pieces share one quad, which closes at the first uncovered piece; a run
      // reaching the right edge closes after the loop.
      if (inRun && !covered) PushQuad(out, {runStart, y0}, {x0, y1}, UvAt(rect, frame, {runStart, y0}), UvAt(rect, frame, {x0, y1}));
      inRun = covered;
    }
    if (inRun) PushQuad(out, {runStart, y0}, {rect.Max().x, y1}, UvAt(rect, frame, {runStart, y0}), UvAt(rect, frame, {rect.Max().x, y1}));
  }
}

}  // namespace

void BuildImageGeometry(const Rect& rect, const SpriteFrame& frame, const ImageShape& shape, std::vector<SpriteQuad>& out) {
  // Written as a negated test so that NaN sizes are rejected too.
  if (!(rect.size.x > 0.0f && rect.size.y > 0.0f)) return;
  switch (shape.type) {
    case ImageType::Simple:
      PushQuad(out, rect.min, rect.Max(), frame.uvMin, frame.uvMax);
      return;
    case ImageType::Sliced:
      BuildSliced(rect, frame, shape.borderScale, out);
      return;
    case ImageType::Filled: {
      // NaN is caught first because clamp's comparisons would let it through.
      const float amount = std::isnan(shape.fillAmount) ? 0.0f : std::clamp(shape.fillAmount, 0.0f, 1.0f);
      if (amount <= 0.0f) return;
      if (shape.fillMethod == FillMethod::Radial360) {
        BuildRadial(rect, frame, amount, shape.sweepStrips, out);
        return;
      }
      glm::vec2 hi = rect.Max();
      glm::vec2 uvHi = frame.uvMax;
      const int axis = shape.fillMethod == FillMethod::Horizontal ? 0 : 1;
      // A rect 200 wide filled to 0.25 gives a quad 50 wide showing the first quarter of the
      // frame.
      hi[axis] = rect.min[axis] + rect.size[axis] * amount;
      uvHi[axis] = frame.uvMin[axis] + (frame.uvMax[axis] - frame.uvMin[axis]) * amount;
      PushQuad(out, rect.min, hi, frame.uvMin, uvHi);
      return;
    }
  }
}

}  // namespace sky
