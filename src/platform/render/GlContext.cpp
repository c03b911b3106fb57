/*
 * Opens an EGL display, creates an OpenGL ES 3 context on it and makes it current on the calling
 * thread. OpenDisplay picks the display, CreateOffscreen builds on it step by step, and the
 * destructor releases however much was built, after a success or a failure alike. The contexts
 * share one display, which liveContexts keeps initialised until the last of them is gone.
 */
#include "platform/render/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace sky::render {
namespace {

EGLDisplay OpenDisplay() {
  // The surfaceless platform needs no display server; the extension entry point avoids EGL_PLATFORM.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
  }
  // Also reached when the surfaceless display was found but would not initialise. Initialising a
  // display that is already initialised is allowed, so a second context can come through here too.
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

// EGL has one display per platform in a process, shared by every context on it: it may be terminated only
// when the last of our contexts goes.
int liveContexts = 0;

}  // namespace

GlContext::~GlContext() {
  if (!display_) return;
  // EGL only marks a current context or surface for deletion, so they are unbound first and then
  // really go.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  if (--liveContexts == 0) eglTerminate(display_);
}

std::unique_ptr<GlContext> GlContext::CreateOffscreen(std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<GlContext> {
    if (error) *error = std::string(what) + " (EGL error 0x" + std::to_string(eglGetError()) + ")";
    return nullptr;
  };
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) return fail("no EGL display is available");
  std::unique_ptr<GlContext> ctx(new GlContext());
  ctx->display_ = display;
  // Counted as soon as display_ is set, because the destructor takes one off whenever display_ is
  // set. A failure further down destroys ctx and so balances the count.
  ++liveContexts;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind the OpenGL ES API");

  // The pbuffer bit is asked for even if no surface is made later, so that the same configuration
  // serves the fallback below.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_DEPTH_SIZE, 24, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
    return fail("no EGL configuration offers OpenGL ES 3");
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  ctx->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (ctx->context_ == EGL_NO_CONTEXT) return fail("cannot create an OpenGL ES 3 context");

  // We always draw into our own framebuffers, so no surface is needed where the driver allows it.
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!(extensions && std::strstr(extensions, "EGL_KHR_surfaceless_context"))) {
    // The size hardly matters, as this surface only exists to make the context current.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    ctx->surface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (ctx->surface_ == EGL_NO_SURFACE) return fail("cannot create an EGL pbuffer");
  }
  if (!ctx->MakeCurrent()) return fail("cannot make the OpenGL ES context current");
  return ctx;
}

bool GlContext::MakeCurrent() {
  EGLSurface surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

// Needs a current context: without one glGetString gives null, shown here as "?".
std::string GlContext::Description() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

}  // namespace sky::render
