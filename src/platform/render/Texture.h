// A picture for the GPU (sprites, terrain layers, lens dirt): kept in memory until the renderer uploads it at
// first use, then held by the GPU alone (the memory copy is let go). Used by materials, the sprite batcher and
// the image-effect chain.
#pragma once

#include "platform/render/Image.h"

#include <cstdint>

namespace sky::render {

class Texture {
 public:
  // Linear keeps smaller levels for pictures drawn smaller than they are; LinearOneLevel does not (a third less
  // memory) for pictures drawn at their size or larger, or read at their first level only.
  enum class Filter { Linear, Nearest, LinearOneLevel };
  // AlphaOnly (glyph atlases): the GPU keeps one channel, sampled as white with that alpha. Grey (maps of one
  // value): the GPU keeps the red channel, sampled as that grey, opaque.
  enum class Storage { Rgba, AlphaOnly, Grey };
  explicit Texture(Image image, Filter filter = Filter::Linear, bool repeat = false, Storage storage = Storage::Rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Empty once uploaded (Width and Height stay).
  const Image& Pixels() const { return image_; }
  // GL name, uploading the picture on first call (needs a current context).
  std::uint32_t Handle() const;
  // Unique for the life of the process (GL names and addresses are reused): caches key on it.
  std::uint64_t Id() const { return id_; }

 private:
  mutable Image image_;
  int width_, height_;
  Filter filter_;
  bool repeat_;
  Storage storage_;
  mutable std::uint32_t handle_ = 0;
  std::uint64_t id_;
};

}  // namespace sky::render
