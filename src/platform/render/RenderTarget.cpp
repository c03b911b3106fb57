/*
 * Owns the GL objects behind a picture that can be drawn into. A target is either built here with
 * its own textures, or wrapped around a framebuffer that someone else made. The texture names
 * double as state: zero means there is no such texture, and both the destructor and the read-back
 * go by that. All of it needs a current GL context, destruction included.
 */
#include "platform/render/RenderTarget.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace sky::render {

RenderTarget::~RenderTarget() {
  // A wrapped framebuffer outlives this object, as its maker still holds it.
  if (fbo_ && ownsFramebuffer_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteTextures(1, &depth_);
}

// Any early return destroys the half-built target, whose destructor frees the names generated so
// far. On return framebuffer 0 is bound, so callers must bind their own again.
std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, Kind kind) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  t->kind_ = kind;
  glGenFramebuffers(1, &t->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
  if (kind != Kind::DepthOnly) {
    glGenTextures(1, &t->colour_);
    glBindTexture(GL_TEXTURE_2D, t->colour_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->colour_, 0);
  }
  if (kind != Kind::Colour) {
    glGenTextures(1, &t->depth_);
    glBindTexture(GL_TEXTURE_2D, t->depth_);
    // A shadow map needs no more than 16 bits (half the memory); the camera's depth keeps 24.
    glTexStorage2D(GL_TEXTURE_2D, 1, kind == Kind::DepthOnly ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width,
                   height);
    // Depth read as plain values must use nearest filtering in GLES 3; linear is allowed only with
    // the comparison mode set below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kind == Kind::DepthOnly ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, kind == Kind::DepthOnly ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (kind == Kind::DepthOnly) {
      // Hardware comparison gives filtered shadow lookups for free.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      // With no colour texture attached, colour output and reads are switched off for this
      // framebuffer.
      GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t->depth_, 0);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) return nullptr;
  return t;
}

std::unique_ptr<RenderTarget> RenderTarget::Wrap(std::uint32_t framebuffer, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  t->fbo_ = framebuffer;
  t->ownsFramebuffer_ = false;
  return t;
}

Image RenderTarget::ReadPixels() const {
  Image image(width_, height_);
  // Wrapped and depth-only targets have no colour texture, so their image comes back as
  // constructed.
  if (!colour_) return image;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(size_t(width_) * height_ * 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = size_t(width_) * 4;
  // With a height of 3, image row 0 takes GL row 2 and image row 2 takes GL row 0.
  for (int y = 0; y < height_; ++y)  // GL's first row is the bottom one
    std::memcpy(image.Pixel(0, y), rows.data() + size_t(height_ - 1 - y) * stride, stride);
  return image;
}

}  // namespace sky::render
