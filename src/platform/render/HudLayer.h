// The screen sprites (HUD, menus, text) kept in a picture of their own between frames. The software rasteriser
// pays dearly for each sprite pixel (small triangles, filtered and blended reads), while most of the HUD stays
// the same from one frame to the next: so the sprites are drawn into a transparent layer only where they changed
// (tiles of 32 pixels whose ordered sprites differ from the last frame's), and the layer is laid over each frame's
// picture with one cheap read per pixel, only over tiles that hold sprites. Drawn by the renderer, last.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace sky::render {

class RenderTarget;
class ShaderLibrary;
class ShaderProgram;
struct Sprite;
class SpriteBatch;

// Which tiles of the screen changed, without GL (tests drive it directly). Rectangles are in GL window pixels
// (origin bottom-left), clipped to the screen.
class HudTiles {
 public:
  static constexpr int kTile = 32;
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };

  // Takes this frame's sprites on a screen of width × height; the first call, and any call after a size change
  // or Invalidate, finds every tile changed.
  void Update(const std::vector<Sprite>& sprites, int width, int height);
  void Invalidate() { valid_ = false; }

  // Tiles whose sprites (or lack of them) differ from the last Update's, merged into rectangles.
  const std::vector<Rect>& Changed() const { return changed_; }
  // Tiles that hold at least one sprite, merged into rectangles: where the layer is laid over the picture.
  const std::vector<Rect>& Covered() const { return covered_; }
  // The other tiles, merged into rectangles.
  const std::vector<Rect>& Uncovered() const { return uncovered_; }
  // The screen pixels a sprite may touch (GL window pixels); empty (width 0) when it shows nothing.
  static Rect Bounds(const Sprite& sprite, int width, int height);

 private:
  static std::vector<Rect> Merge(const std::vector<bool>& marked, int columns, int rows, int width, int height);
  std::vector<std::uint64_t> hashes_, previous_;
  std::vector<bool> covered_tiles_;
  std::vector<Rect> changed_, covered_, uncovered_;
  int width_ = 0, height_ = 0;
  bool valid_ = false;
};

class HudLayer {
 public:
  explicit HudLayer(ShaderLibrary& shaders);
  ~HudLayer();
  HudLayer(const HudLayer&) = delete;
  HudLayer& operator=(const HudLayer&) = delete;

  struct Work {
    int sprites = 0;           // in the batch this frame
    long redrawnPixels = 0;    // of the layer, cleared and drawn again
    long compositePixels = 0;  // of the picture the layer was laid over
    int drawCalls = 0;
  };
  // Brings the layer up to date with `batch` and lays it over `framebuffer` (width × height). `white` is a 1×1
  // white texture for sprites without a picture. With `world` (a smaller picture of the world), the layer and
  // the world scaled up are drawn together in one pass over the whole output instead (no copy before it, no
  // blending). Leaves blending and scissoring off.
  Work Draw(const SpriteBatch& batch, std::uint32_t framebuffer, int width, int height, std::uint32_t white,
            const RenderTarget* world = nullptr);

 private:
  void DrawSprites(const std::vector<Sprite>& sprites, const HudTiles::Rect& area, int width, int height,
                   std::uint32_t white, Work& work);
  void Submit(std::uint32_t vertexBytes, const void* data, int count);
  void DrawRects(const std::vector<HudTiles::Rect>& rects, const char* defines, int width, int height,
                 const RenderTarget* world, Work& work);
  ShaderLibrary& shaders_;
  HudTiles tiles_;
  std::unique_ptr<RenderTarget> layer_;
  std::uint32_t vao_ = 0, vbo_ = 0;
};

}  // namespace sky::render
