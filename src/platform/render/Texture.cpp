#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

namespace sky::render {

Texture::Texture(Image image, Filter filter, bool repeat)
    : image_(std::move(image)), filter_(filter), repeat_(repeat) {}

Texture::~Texture() {
  if (handle_) glDeleteTextures(1, &handle_);
}

std::uint32_t Texture::Handle() const {
  if (handle_ || image_.Empty()) return handle_;
  glGenTextures(1, &handle_);
  glBindTexture(GL_TEXTURE_2D, handle_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.Width(), image_.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image_.Data());
  const bool linear = filter_ == Filter::Linear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (linear) glGenerateMipmap(GL_TEXTURE_2D);
  return handle_;
}

}  // namespace sky::render
