// Shared by the renderer's GL tests: one offscreen context per test binary, or a skip with the reason.
#pragma once

#include "platform/render/GlContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sky::render::testing {

// Null when no EGL display can be had; `reason` then says why (the test should GTEST_SKIP with it).
inline std::unique_ptr<GlContext>& SharedGlContextSlot(std::string& why) {
  static std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
  return context;
}

inline GlContext* SharedGlContext(std::string& reason) {
  static std::string why;
  std::unique_ptr<GlContext>& context = SharedGlContextSlot(why);
  if (context) context->MakeCurrent();
  reason = why;
  return context.get();
}

// SDL's offscreen windows share the EGL display and terminate it when they close; tests that open one call
// this afterwards so later GL tests get a working context.
inline void RenewSharedGlContext() {
  static std::string why;
  std::unique_ptr<GlContext>& context = SharedGlContextSlot(why);
  context.reset();
  context = GlContext::CreateOffscreen(&why);
}

#define SKYHOOK_REQUIRE_GL()                                                             \
  do {                                                                                   \
    std::string glSkipReason;                                                            \
    if (!::sky::render::testing::SharedGlContext(glSkipReason))                          \
      GTEST_SKIP() << "no OpenGL ES context: " << glSkipReason;                          \
  } while (0)

}  // namespace sky::render::testing
