// An offscreen picture the renderer draws into: a framebuffer with a colour texture and, when asked, a depth
// texture (the camera's depth for image effects, or the sun's shadow map alone). Made by the renderer for the
// scene, the effect chain's temporary images and the shadow map; read back for screenshots and tests.
#pragma once

#include "platform/render/Image.h"

#include <cstdint>
#include <memory>

namespace sky::render {

class RenderTarget {
 public:
  enum class Kind { Colour, ColourAndDepth, DepthOnly };
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Null when the driver refuses the framebuffer (size zero or too large).
  static std::unique_ptr<RenderTarget> Create(int width, int height, Kind kind);
  // A framebuffer made elsewhere (the window's, another picture's) to draw into; it has no textures to read
  // and is not deleted with this object.
  static std::unique_ptr<RenderTarget> Wrap(std::uint32_t framebuffer, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Kind GetKind() const { return kind_; }
  std::uint32_t Framebuffer() const { return fbo_; }
  std::uint32_t ColourTexture() const { return colour_; }
  std::uint32_t DepthTexture() const { return depth_; }

  Image ReadPixels() const;  // top row first

 private:
  RenderTarget() = default;
  int width_ = 0, height_ = 0;
  Kind kind_ = Kind::Colour;
  std::uint32_t fbo_ = 0, colour_ = 0, depth_ = 0;
  bool ownsFramebuffer_ = true;
};

}  // namespace sky::render
