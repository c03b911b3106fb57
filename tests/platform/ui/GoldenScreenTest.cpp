// Golden pictures of the sample screen (content/ui/SampleScreen.json) at 16:9 and 4:3: the layout, sprites,
// nine-slices, fills and text drawn through the renderer's sprite batcher offscreen, compared with stored PNGs
// within a tolerance. Set SKYHOOK_UPDATE_GOLDENS=1 to rewrite them after an intended change (then look at
// them). Skips when no GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/content/ContentLoader.h"
#include "platform/render/GlContext.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/UiSystem.h"
#include "support/GoldenPicture.h"
#include "UiTestSupport.h"

namespace sky {
namespace {

const std::filesystem::path kGoldens = std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "ui";
const std::filesystem::path kOutput = SKYHOOK_UI_OUTPUT_DIR;

render::GlContext* SharedContext(std::string& reason) {
  static std::string why;
  static std::unique_ptr<render::GlContext> context = render::GlContext::CreateOffscreen(&why);
  reason = why;
  if (context) context->MakeCurrent();
  return context.get();
}

struct ScreenCase {
  const char* name;
  int width, height;
};

class GoldenScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GoldenScreen, MatchesStoredPicture) {
  std::string reason;
  if (!SharedContext(reason)) GTEST_SKIP() << "no OpenGL ES context: " << reason;
  const ScreenCase& c = GetParam();
  Sim sim(uitest::RegisterTypes);
  const auto file = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "ui" / "SampleScreen.json";
  sim.LoadJson(content::ReadFile(file, "ui/SampleScreen.json"), "SampleScreen");
  UiSystem& ui = sim.engine().System<UiSystem>();
  ui.SetScreenSize({static_cast<float>(c.width), static_cast<float>(c.height)});
  sim.Frames(2);

  UiDrawList list;
  ui.BuildDrawList(list);
  render::SpriteBatch batch;
  ToSpriteBatch(list, batch);
  std::vector<std::string> errors;
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                            [&](const std::string& e) { errors.push_back(e); });
  render::DrawList frame;
  frame.overlay = &batch;
  auto target = render::RenderTarget::Create(c.width, c.height, render::RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  renderer.Render(frame, *target);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const render::Image actual = target->ReadPixels();

  golden::ExpectMatchesGolden(actual, kGoldens / (std::string(c.name) + ".png"), kOutput);
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreen,
                         ::testing::Values(
                             // a desktop window
                             ScreenCase{"sample_16x9", 480, 270},
                             // a tablet: narrower, the same design scaled by the blend of both ratios
                             ScreenCase{"sample_4x3", 400, 300}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky
