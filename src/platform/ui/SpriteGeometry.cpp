#include "platform/ui/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

void PushQuad(std::vector<SpriteVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1) {
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  const SpriteVertex a{p0, uv0}, b{{p1.x, p0.y}, {uv1.x, uv0.y}}, c{p1, uv1}, d{{p0.x, p1.y}, {uv0.x, uv1.y}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

glm::vec2 UvAt(const Rect& rect, const SpriteFrame& frame, glm::vec2 p) {
  const glm::vec2 t = (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
  return frame.uvMin + (frame.uvMax - frame.uvMin) * t;
}

void BuildSliced(const Rect& rect, const SpriteFrame& frame, float borderScale, std::vector<SpriteVertex>& out) {
  glm::vec2 lo{frame.border.x * borderScale, frame.border.y * borderScale};
  glm::vec2 hi{frame.border.z * borderScale, frame.border.w * borderScale};
  // A rect smaller than its frame shrinks the borders evenly instead of folding them over.
  for (int axis = 0; axis < 2; ++axis) {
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
  const float us[4] = {frame.uvMin.x, frame.uvMin.x + uvSpan.x * frame.border.x / px.x,
                       frame.uvMax.x - uvSpan.x * frame.border.z / px.x, frame.uvMax.x};
  const float vs[4] = {frame.uvMin.y, frame.uvMin.y + uvSpan.y * frame.border.y / px.y,
                       frame.uvMax.y - uvSpan.y * frame.border.w / px.y, frame.uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) PushQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
}

// The point where a ray from the centre at `angle` (radians clockwise from straight up) leaves the rect.
glm::vec2 EdgePoint(const Rect& rect, float angle) {
  const glm::vec2 c = rect.Center(), half = rect.size * 0.5f;
  const glm::vec2 dir{std::sin(angle), std::cos(angle)};
  float t = 1e30f;
  if (std::fabs(dir.x) > 1e-7f) t = std::min(t, half.x / std::fabs(dir.x));
  if (std::fabs(dir.y) > 1e-7f) t = std::min(t, half.y / std::fabs(dir.y));
  return c + dir * t;
}

void BuildRadial(const Rect& rect, const SpriteFrame& frame, float amount, std::vector<SpriteVertex>& out) {
  constexpr float kTwoPi = 6.28318530718f;
  const glm::vec2 c = rect.Center(), half = rect.size * 0.5f;
  // Boundary points in clockwise order: the start, every corner passed, the end.
  std::vector<glm::vec2> pts;
  pts.push_back({c.x, c.y + half.y});
  const float end = amount * kTwoPi;
  const float cornerAngles[4] = {std::atan2(half.x, half.y), kTwoPi * 0.5f - std::atan2(half.x, half.y),
                                 kTwoPi * 0.5f + std::atan2(half.x, half.y), kTwoPi - std::atan2(half.x, half.y)};
  const glm::vec2 corners[4] = {{c.x + half.x, c.y + half.y}, {c.x + half.x, c.y - half.y}, {c.x - half.x, c.y - half.y},
                                {c.x - half.x, c.y + half.y}};
  for (int k = 0; k < 4; ++k)
    if (cornerAngles[k] < end) pts.push_back(corners[k]);
  pts.push_back(amount >= 1.0f ? pts.front() : EdgePoint(rect, end));
  const SpriteVertex centre{c, UvAt(rect, frame, c)};
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    out.insert(out.end(), {centre, SpriteVertex{pts[i], UvAt(rect, frame, pts[i])},
                           SpriteVertex{pts[i + 1], UvAt(rect, frame, pts[i + 1])}});
}

}  // namespace

void BuildImageGeometry(const Rect& rect, const SpriteFrame& frame, const ImageShape& shape, std::vector<SpriteVertex>& out) {
  if (!(rect.size.x > 0.0f && rect.size.y > 0.0f)) return;
  switch (shape.type) {
    case ImageType::Simple:
      PushQuad(out, rect.min, rect.Max(), frame.uvMin, frame.uvMax);
      return;
    case ImageType::Sliced:
      BuildSliced(rect, frame, shape.borderScale, out);
      return;
    case ImageType::Filled: {
      const float amount = std::isnan(shape.fillAmount) ? 0.0f : std::clamp(shape.fillAmount, 0.0f, 1.0f);
      if (amount <= 0.0f) return;
      if (shape.fillMethod == FillMethod::Radial360) {
        BuildRadial(rect, frame, amount, out);
        return;
      }
      glm::vec2 hi = rect.Max();
      glm::vec2 uvHi = frame.uvMax;
      const int axis = shape.fillMethod == FillMethod::Horizontal ? 0 : 1;
      hi[axis] = rect.min[axis] + rect.size[axis] * amount;
      uvHi[axis] = frame.uvMin[axis] + (frame.uvMax[axis] - frame.uvMin[axis]) * amount;
      PushQuad(out, rect.min, hi, frame.uvMin, uvHi);
      return;
    }
  }
}

}  // namespace sky
