// Shared by the renderer's GL tests: one offscreen context per test binary, or a skip with the reason.
#pragma once

#include "platform/render/GlContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sky::render::testing {

// Null when no EGL display can be had; `reason` then says why (the test should GTEST_SKIP with it).
inline GlContext* SharedGlContext(std::string& reason) {
  static std::string why;
  static std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
  reason = why;
  if (context) context->MakeCurrent();
  return context.get();
}

#define SKYHOOK_REQUIRE_GL()                                                             \
  do {                                                                                   \
    std::string glSkipReason;                                                            \
    if (!::sky::render::testing::SharedGlContext(glSkipReason))                          \
      GTEST_SKIP() << "no OpenGL ES context: " << glSkipReason;                          \
  } while (0)

}  // namespace sky::render::testing
