// An OpenGL ES 3 context with no window: EGL on Mesa's surfaceless platform (falling back to a pbuffer on the
// default display). Used by the headless front end, the golden-picture tests and the benchmarks; the desktop
// window's context comes from SDL instead.
#pragma once

#include <memory>
#include <string>

namespace sky::render {

class GlContext {
 public:
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Null, with the reason in `error`, when no EGL display or GLES3 context can be had (tests then skip).
  static std::unique_ptr<GlContext> CreateOffscreen(std::string* error);

  bool MakeCurrent();
  std::string Description() const;  // GL_RENDERER and GL_VERSION

 private:
  GlContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
};

}  // namespace sky::render
