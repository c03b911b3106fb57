/*
 * Redraws only the changed parts of a cached sprite picture, then lays that picture over the
 * frame. HudTiles hashes the sprites touching each tile in drawing order, compares the hashes with
 * the previous frame's and merges tiles into rectangles. HudLayer::Draw updates the tiles first,
 * redraws the changed rectangles into layer_ through DrawSprites, and composites through
 * DrawRects; both send their triangles through Submit. The layer and the stored hashes must
 * describe the same picture, so a new layer invalidates the tiles.
 */
#include "platform/render/HudLayer.h"

#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sky::render {
namespace {

// Mixes a 64-bit value into a running hash (order matters: the same sprites in another order hash apart).
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}

// Hashes the exact bit pattern, so any change of value counts. 0 and -0 hash apart, which costs at
// most a needless redraw.
std::uint64_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Everything that decides a sprite's pixels.
std::uint64_t SpriteHash(const Sprite& s) {
  std::uint64_t h = 0x51ed270b27a1c3d5ull;
  for (float f : {s.min.x, s.min.y, s.max.x, s.max.y, s.uvMin.x, s.uvMin.y, s.uvMax.x, s.uvMax.y, s.colour.r,
                  s.colour.g, s.colour.b, s.colour.a, s.clip.x, s.clip.y, s.clip.z, s.clip.w, s.rotation})
    h = Mix(h, Bits(f));
  h = Mix(h, s.texture ? s.texture->Id() : 0);
  return Mix(h, s.distanceField ? 1 : 0);
}

// Rectangles that only touch share nothing: {0, 0, 32, 32} and {32, 0, 32, 32} give x0 = x1 = 32
// and so the empty rectangle. Callers can test the width alone, since an empty result has every
// field zero.
HudTiles::Rect Intersect(const HudTiles::Rect& a, const HudTiles::Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Finds the upright box around the rotated sprite from its half sizes. A 100 × 20 sprite turned by
// 90 degrees has half sizes 50 and 10 and gets extents of 10 across and 50 down. The absolute
// values let min and max be swapped, as for a mirrored sprite.
HudTiles::Rect HudTiles::Bounds(const Sprite& s, int width, int height) {
  const glm::vec2 c = (s.min + s.max) * 0.5f, h = (s.max - s.min) * 0.5f;
  const float a = glm::radians(s.rotation), ca = std::abs(std::cos(a)), sa = std::abs(std::sin(a));
  const glm::vec2 extent{std::abs(h.x) * ca + std::abs(h.y) * sa, std::abs(h.x) * sa + std::abs(h.y) * ca};
  // Written as negated comparisons so that a NaN size or alpha also counts as showing nothing.
  if (!(extent.x > 0 && extent.y > 0) || !(s.colour.a > 0) || !std::isfinite(c.x + c.y + extent.x + extent.y))
    return {};
  // One pixel of margin: a pixel counts when its centre is inside, and rounding must never lose an edge.
  float x0 = c.x - extent.x - 1, x1 = c.x + extent.x + 1, y0 = c.y - extent.y - 1, y1 = c.y + extent.y + 1;
  // A negative clip width means no clipping. The clip is applied after the margin, so the margin
  // cannot reach past the clip's edges.
  if (s.clip.z >= 0) {
    x0 = std::max(x0, s.clip.x), x1 = std::min(x1, s.clip.x + s.clip.z);
    y0 = std::max(y0, s.clip.y), y1 = std::min(y1, s.clip.y + s.clip.w);
  }
  // Converting a float beyond int's range is undefined, so the values are clamped first.
  const Rect topDown{int(std::floor(std::clamp(x0, -1e6f, 1e6f))), int(std::floor(std::clamp(y0, -1e6f, 1e6f))), 0, 0};
  const int right = int(std::ceil(std::clamp(x1, -1e6f, 1e6f))), bottom = int(std::ceil(std::clamp(y1, -1e6f, 1e6f)));
  // Sprites count rows from the top; GL from the bottom.
  const Rect gl{topDown.x, height - bottom, right - topDown.x, bottom - topDown.y};
  if (gl.width <= 0 || gl.height <= 0) return {};
  return Intersect(gl, {0, 0, width, height});
}

// Expects columns × rows flags, row by row from the bottom. Tiles 2 to 4 marked in rows 0 and 1
// become the tile rectangle {2, 0, 3, 2}, then the pixels {64, 0, 96, 64}. The results never
// overlap, so no pixel is drawn twice.
std::vector<HudTiles::Rect> HudTiles::Merge(const std::vector<bool>& marked, int columns, int rows, int width,
                                            int height) {
  // Runs of marked tiles along each row, then runs of equal spans stacked over each other become one rectangle.
  std::vector<Rect> out;
  std::vector<Rect> open;  // spans still growing upwards
  // The extra pass at r == rows has no spans, so whatever is still open moves to the output.
  for (int r = 0; r <= rows; ++r) {
    std::vector<Rect> spans;
    if (r < rows)
      for (int c = 0; c < columns;) {
        if (!marked[size_t(r) * columns + c]) {
          ++c;
          continue;
        }
        int end = c;
        while (end < columns && marked[size_t(r) * columns + end]) ++end;
        spans.push_back({c, r, end - c, 1});
        c = end;
      }
    std::vector<Rect> next;
    for (Rect& span : spans) {
      auto it =
          std::find_if(open.begin(), open.end(), [&](const Rect& o) { return o.x == span.x && o.width == span.width; });
      if (it != open.end()) {
        // A continued span moves from open to next. What remains in open after the row found no
        // equal span above it and is finished.
        ++it->height;
        next.push_back(*it);
        open.erase(it);
      } else {
        next.push_back(span);
      }
    }
    for (const Rect& done : open) out.push_back(done);
    open = std::move(next);
  }
  for (Rect& t : out) {  // tiles to pixels, the last row and column cut at the screen's edge
    t = Intersect({t.x * kTile, t.y * kTile, t.width * kTile, t.height * kTile}, {0, 0, width, height});
  }
  return out;
}

void HudTiles::Update(const std::vector<Sprite>& sprites, int width, int height) {
  // Rounded up so a partly filled tile at the edge counts: a width of 100 gives 4 columns, the
  // last one 4 pixels wide.
  const int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
  const size_t count = size_t(std::max(0, columns)) * size_t(std::max(0, rows));
  const bool resized = width != width_ || height != height_;
  if (resized) valid_ = false;
  width_ = width, height_ = height;
  // Keeps the last frame's hashes for the comparison below. After a resize their count may differ,
  // but valid_ is then false and they are not read.
  previous_.swap(hashes_);
  hashes_.assign(count, 0);
  covered_tiles_.assign(count, false);
  for (const Sprite& s : sprites) {
    const Rect b = Bounds(s, width, height);
    if (b.width <= 0) continue;
    const std::uint64_t h = SpriteHash(s);
    // The last tile comes from the last pixel inside, hence the - 1: x = 32 with width 32 touches
    // column 1 only.
    for (int r = b.y / kTile; r <= (b.y + b.height - 1) / kTile; ++r)
      for (int c = b.x / kTile; c <= (b.x + b.width - 1) / kTile; ++c) {
        const size_t i = size_t(r) * columns + c;
        // Zero stands for a tile without sprites, so the first sprite starts from 1. A tile whose
        // sprites have all gone falls back to zero, differs from before and gets cleared.
        hashes_[i] = Mix(hashes_[i] ? hashes_[i] : 1, h);
        covered_tiles_[i] = true;
      }
  }
  std::vector<bool> changed(count, !valid_);
  if (valid_)
    for (size_t i = 0; i < count; ++i) changed[i] = hashes_[i] != previous_[i];
  valid_ = true;
  changed_ = Merge(changed, columns, rows, width, height);
  covered_ = Merge(covered_tiles_, columns, rows, width, height);
  // The exact complement of the covered tiles: together the two lists fill the screen once, which
  // Draw relies on when it paints the world without blending.
  std::vector<bool> open(count);
  for (size_t i = 0; i < count; ++i) open[i] = !covered_tiles_[i];
  uncovered_ = Merge(open, columns, rows, width, height);
}

HudLayer::HudLayer(ShaderLibrary& shaders) : shaders_(shaders) {}

// Needs the GL context still current. Both names stay zero if nothing was ever submitted.
HudLayer::~HudLayer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

// Uploads and draws `count` vertices as triangles with the program and textures the caller has
// bound. The buffers are made on first use, and the vertex array remembers the attribute layout
// from then on. Location 1 stays disabled, as the normal is not used here.
void HudLayer::Submit(std::uint32_t vertexBytes, const void* data, int count) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for each call lets the driver leave a buffer that an earlier draw still reads
  // alone.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), data, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glBindVertexArray(0);
}

// Draws the sprites that touch `area` in their given order, joining neighbours with equal state
// into one call. Relies on Draw having enabled the scissor test and bound the layer.
void HudLayer::DrawSprites(const std::vector<Sprite>& sprites, const HudTiles::Rect& area, int width, int height,
                           std::uint32_t white, Work& work) {
  ShaderProgram* p = shaders_.Get("sprite");
  if (!p) return;
  glUseProgram(p->Handle());
  // Top and bottom are swapped to match the sprites' top-down rows.
  const glm::mat4 pixels = glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(p->Location("u_projection"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1i(p->Location("u_texture"), 0);
  std::vector<Vertex> v;
  const Texture* batchTexture = nullptr;
  bool batchSdf = false;
  glm::vec4 batchClip{0, 0, -1, -1};
  auto flush = [&] {
    if (v.empty()) return;
    // The batch's own clip (top-down pixels) within the area being drawn.
    HudTiles::Rect scissor = area;
    if (batchClip.z >= 0) {
      // The clip is turned bottom-up for GL: y = 20 and height 50 on a screen 720 high start at
      // 720 - 70 = 650.
      const HudTiles::Rect clip{int(batchClip.x), height - int(batchClip.y + batchClip.w), int(batchClip.z),
                                int(batchClip.w)};
      scissor = Intersect(scissor, clip);
    }
    if (scissor.width > 0) {
      glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, batchTexture ? batchTexture->Handle() : white);
      glUniform1i(p->Location("u_distanceField"), batchSdf ? 1 : 0);
      Submit(std::uint32_t(v.size() * sizeof(Vertex)), v.data(), int(v.size()));
      ++work.drawCalls;
    }
    v.clear();
  };
  for (const Sprite& s : sprites) {
    const HudTiles::Rect b = HudTiles::Bounds(s, width, height);
    if (b.width <= 0 || Intersect(b, area).width <= 0) continue;
    // Only neighbours in the list are joined, because reordering would change the blending:
    // textures A, A, B, A take three draws. Sprites skipped above do not split a batch.
    if (s.texture != batchTexture || s.distanceField != batchSdf || s.clip != batchClip) {
      flush();
      batchTexture = s.texture, batchSdf = s.distanceField, batchClip = s.clip;
    }
    const glm::vec2 c = (s.min + s.max) * 0.5f, h = (s.max - s.min) * 0.5f;
    const float a = glm::radians(s.rotation), ca = std::cos(a), sa = std::sin(a);
    // Takes a corner as -1 or 1 on each axis, scales it by the half size and rotates it about the
    // centre.
    auto corner = [&](float x, float y) {
      return c + glm::vec2(x * h.x * ca - y * h.y * sa, x * h.x * sa + y * h.y * ca);
    };
    const glm::vec2 p2[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    const glm::vec2 uv[4] = {s.uvMin, {s.uvMax.x, s.uvMin.y}, s.uvMax, {s.uvMin.x, s.uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
      Vertex vert;
      vert.position = glm::vec3(p2[i], 0);
      vert.uv = uv[i];
      vert.colour = s.colour;
      v.push_back(vert);
    }
  }
  flush();
}

// Draws the rectangles in one call with the shader variant chosen by `defines`. Needs layer_ to
// exist, which Draw ensures.
void HudLayer::DrawRects(const std::vector<HudTiles::Rect>& rects, const char* defines, int width, int height,
                         const RenderTarget* world, Work& work) {
  ShaderProgram* program = shaders_.Get("hud_composite", defines);
  if (!program || rects.empty()) return;
  std::vector<Vertex> v;
  for (const HudTiles::Rect& r : rects) {
    const glm::vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
      Vertex vert;
      vert.position = glm::vec3(corners[i], 0);
      v.push_back(vert);
    }
    work.compositePixels += long(r.width) * r.height;
  }
  glUseProgram(program->Handle());
  // The rectangles already count rows from the bottom, so this projection is not flipped as the
  // one in DrawSprites is.
  const glm::mat4 window = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
  glUniformMatrix4fv(program->Location("u_projection"), 1, GL_FALSE, glm::value_ptr(window));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, layer_->ColourTexture());
  glUniform1i(program->Location("u_layer"), 0);
  if (world) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, world->ColourTexture());
    glUniform1i(program->Location("u_world"), 1);
    glUniform2f(program->Location("u_outputSize"), float(width), float(height));
    glActiveTexture(GL_TEXTURE0);
  }
  Submit(std::uint32_t(v.size() * sizeof(Vertex)), v.data(), int(v.size()));
  ++work.drawCalls;
}

HudLayer::Work HudLayer::Draw(const SpriteBatch& batch, std::uint32_t framebuffer, int width, int height,
                              std::uint32_t white, const RenderTarget* world) {
  Work work;
  const std::vector<Sprite>& sprites = batch.Sprites();
  work.sprites = int(sprites.size());
  if (!layer_ || layer_->Width() != width || layer_->Height() != height) {
    layer_ = RenderTarget::Create(width, height, RenderTarget::Kind::Colour);
    // A new layer holds no sprites yet, so every tile must be drawn.
    tiles_.Invalidate();
    // With layer_ still null, the next frame tries again.
    if (!layer_) return work;
  }
  tiles_.Update(sprites, width, height);

  // Depth testing, culling and depth writes stay off on return, so later drawing must enable what
  // it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_SCISSOR_TEST);
  if (!tiles_.Changed().empty()) {
    // The layer holds premultiplied colour: sprites blend over transparent black exactly as they would over the
    // picture, so laying it over later gives the same pixels.
    glBindFramebuffer(GL_FRAMEBUFFER, layer_->Framebuffer());
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that it adds up as coverage. White at alpha 0.5
    // over the cleared layer stores colour 0.5 and alpha 0.5; with the colour's factor the alpha
    // would be 0.25 and the picture below would show too strongly.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const HudTiles::Rect& r : tiles_.Changed()) {
      // Set for each rectangle, since it also confines the clear and DrawSprites leaves its own
      // scissor behind.
      glScissor(r.x, r.y, r.width, r.height);
      glClear(GL_COLOR_BUFFER_BIT);
      DrawSprites(sprites, r, width, height, white, work);
      work.redrawnPixels += long(r.width) * r.height;
    }
  }
  // Otherwise the last batch's scissor would cut the composite.
  glDisable(GL_SCISSOR_TEST);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  if (world) {
    // Every output pixel once: the world scaled up, under the layer where it holds sprites.
    glDisable(GL_BLEND);
    DrawRects(tiles_.Uncovered(), "#define WORLD 1", width, height, world, work);
    DrawRects(tiles_.Covered(), "#define WORLD 1\n#define LAYER 1", width, height, world, work);
  } else {
    glEnable(GL_BLEND);
    // The layer's colour is already multiplied by alpha, so it is added as it stands. Uncovered
    // tiles are transparent and can be left out.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawRects(tiles_.Covered(), "#define LAYER 1", width, height, nullptr, work);
  }
  glDisable(GL_BLEND);
  return work;
}

}  // namespace sky::render
