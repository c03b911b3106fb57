/*
 * Makes the GL texture lazily: construction only stores the picture and takes an id, and the first
 * Handle call creates, fills and sets up the texture. Later calls return the stored name, so
 * filter, wrap and storage are fixed from then on.
 */
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <atomic>
#include <vector>

namespace sky::render {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}  // namespace

// The size comes from image_, since the parameter is already moved from; this needs image_
// declared before width_ and height_.
Texture::Texture(Image image, Filter filter, bool repeat, Storage storage)
    : image_(std::move(image)),
      width_(image_.Width()),
      height_(image_.Height()),
      filter_(filter),
      repeat_(repeat),
      storage_(storage),
      id_(nextTextureId++) {}

Texture::~Texture() {
  if (handle_) glDeleteTextures(1, &handle_);
}

std::uint32_t Texture::Handle() const {
  if (handle_ || image_.Empty()) return handle_;
  glGenTextures(1, &handle_);
  glBindTexture(GL_TEXTURE_2D, handle_);
  // Rows are tightly packed: at the default alignment of 4, a one-channel row 5 pixels wide would
  // be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (storage_ == Storage::Rgba) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image_.Data());
  } else {
    // Picks the byte within each four-byte pixel: for alpha, pixel 2 is read from byte 2 * 4 + 3 =
    // 11.
    const int channel = storage_ == Storage::AlphaOnly ? 3 : 0;
    std::vector<std::uint8_t> one(size_t(width_) * size_t(height_));
    for (size_t i = 0; i < one.size(); ++i) one[i] = image_.Data()[i * 4 + size_t(channel)];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, one.data());
    const bool alpha = storage_ == Storage::AlphaOnly;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ONE);
  }
  const bool mips = filter_ == Filter::Linear;
  const bool linear = filter_ != Filter::Nearest;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The mipmap minifying filter needs the full chain of levels, so this follows the upload of
  // level 0.
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  image_ = Image();  // the GPU holds the picture now
  return handle_;
}

}  // namespace sky::render
