// Golden pictures: fixed scenes drawn offscreen at 320x180 and compared with stored PNGs within a tolerance.
// Set SKYHOOK_UPDATE_GOLDENS=1 to rewrite the stored pictures after an intended change (then look at them).
#include "GlTestContext.h"
#include "RenderScenes.h"

#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatch.h"
#include "support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sky::render::testing {
namespace {

const std::filesystem::path kGoldens = std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "render";
const std::filesystem::path kOutput = SKYHOOK_RENDER_OUTPUT_DIR;

struct GoldenCase {
  const char* name;
  GoldenScene scene;
  int quality;
  bool overlay = false;  // a HUD-like panel with text over the picture
};

void AddOverlay(SpriteBatch& batch, const Font& regular, const Font& bold) {
  Sprite panel;
  panel.min = {8, 8}, panel.max = {190, 62}, panel.colour = {0.1f, 0.15f, 0.25f, 0.75f};
  batch.Add(panel);
  Sprite gauge;
  gauge.min = {280, 140}, gauge.max = {304, 164}, gauge.colour = {0.98f, 0.78f, 0.22f, 1}, gauge.rotation = 30;
  batch.Add(gauge);
  batch.AddText(bold, "SKYHOOK", {16, 34}, 24, {1, 1, 1, 1});
  batch.AddText(regular, "Cash 4000  Fuel 9/10", {16, 54}, 13, {0.98f, 0.85f, 0.3f, 1});
  // Clipped to the panel: the end of this line is cut off.
  batch.AddText(regular, "Mission: deliver the cargo crate", {16, 160}, 12, {1, 1, 1, 1}, {16, 140, 120, 30});
}

class GoldenPictureTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPictureTest, MatchesStoredPicture) {
  SKYHOOK_REQUIRE_GL();
  const GoldenCase& c = GetParam();
  std::vector<std::string> errors;
  Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                    [&](const std::string& e) { errors.push_back(e); });
  renderer.SetQuality(c.quality);
  SceneAssets assets;
  std::string error;
  ASSERT_TRUE(LoadModels(SKYHOOK_CONTENT_DIR, assets, &error)) << error;
  DrawList list;
  BuildGoldenScene(c.scene, assets, list);
  SpriteBatch overlay;
  std::unique_ptr<Font> regular, bold;
  if (c.overlay) {
    const std::filesystem::path fonts = SKYHOOK_FONT_DIR;
    regular = Font::Load(fonts / "DejaVuSans.ttf", 32, &error);
    bold = Font::Load(fonts / "DejaVuSans-Bold.ttf", 32, &error);
    ASSERT_TRUE(regular && bold) << error;
    AddOverlay(overlay, *regular, *bold);
    list.overlay = &overlay;
  }
  auto target = RenderTarget::Create(320, 180, RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  renderer.Render(list, *target);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const Image actual = target->ReadPixels();

  sky::golden::ExpectMatchesGolden(actual, kGoldens / (std::string(c.name) + ".png"), kOutput);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenPictureTest,
                         ::testing::Values(
                             // terrain, meshes, trees, the rope line; shadows on
                             GoldenCase{"valley_medium", GoldenScene::Valley, 2},
                             // the same without shadows, at a lower resolution scale
                             GoldenCase{"valley_low", GoldenScene::Valley, 1},
                             // smoke, fire, spray, sparks and confetti
                             GoldenCase{"particles_medium", GoldenScene::Particles, 2},
                             // the failure sequence's grey picture
                             GoldenCase{"valley_grey", GoldenScene::GreyValley, 2},
                             // sprites and distance-field text over the (grey) world, at full resolution
                             GoldenCase{"overlay_text", GoldenScene::GreyValley, 1, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::render::testing
