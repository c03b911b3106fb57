// A picture for the GPU (sprites, terrain layers, lens dirt): kept in memory and uploaded by the renderer at
// first use. Used by materials, the sprite batcher and the image-effect chain.
#pragma once

#include "platform/render/Image.h"

#include <cstdint>

namespace sky::render {

class Texture {
 public:
  enum class Filter { Linear, Nearest };
  explicit Texture(Image image, Filter filter = Filter::Linear, bool repeat = false);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return image_.Width(); }
  int Height() const { return image_.Height(); }
  const Image& Pixels() const { return image_; }
  // GL name, uploading the picture on first call (needs a current context).
  std::uint32_t Handle() const;

 private:
  Image image_;
  Filter filter_;
  bool repeat_;
  mutable std::uint32_t handle_ = 0;
};

}  // namespace sky::render
