#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <atomic>
#include <vector>

namespace sky::render {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}  // namespace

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
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (storage_ == Storage::AlphaOnly) {
    std::vector<std::uint8_t> alpha(size_t(width_) * size_t(height_));
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = image_.Data()[i * 4 + 3];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image_.Data());
  }
  const bool linear = filter_ == Filter::Linear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (linear) glGenerateMipmap(GL_TEXTURE_2D);
  image_ = Image();  // the GPU holds the picture now
  return handle_;
}

}  // namespace sky::render
