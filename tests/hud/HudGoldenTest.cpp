// Golden pictures of the HUD template (content/templates/UI/Hud.json) over the sky: the gameplay screen at
// 16:9 and 21:9, the fire-fight hint under the progress bar on a 20:9 screen with the sound off and the camera
// dial turned, the briefing, the completion panel, and the failure panel over the greyed world. Drawn
// offscreen on the software renderer and compared with stored PNGs within a tolerance; set
// SKYHOOK_UPDATE_GOLDENS=1 to rewrite them after an intended change (then look at them). Skips without GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "GlTestContext.h"
#include "HudSim.h"
#include "effects/RadialBlur.h"
#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/GoldenPicture.h"

namespace sky::test {
namespace {

const std::filesystem::path kGoldens = std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "hud";

struct HudPicture {
  const char* name;
  int width, height;
  std::function<void(UI_Manager&)> setUp;
  bool grey = false;
};

class HudGolden : public ::testing::TestWithParam<HudPicture> {};

TEST_P(HudGolden, MatchesStoredPicture) {
  SKYHOOK_REQUIRE_GL();
  const HudPicture& c = GetParam();
  LogCapture quiet;
  Sim sim(RegisterHudTestTypes);
  sim.LoadJson(R"({"nodes": [{"template": "UI/Hud", "name": "HUD"}]})", "Hud");
  UiSystem& ui = sim.engine().System<UiSystem>();
  ui.SetScreenSize({static_cast<float>(c.width), static_cast<float>(c.height)});
  sim.Frames(1);
  UI_Manager* hud = UI_Manager::instance.Get();
  ASSERT_NE(hud, nullptr);
  if (c.setUp) c.setUp(*hud);
  sim.Frames(2);

  UiDrawList list;
  ui.BuildDrawList(list);
  render::SpriteBatch batch;
  ToSpriteBatch(list, batch);
  std::vector<std::string> errors;
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                            [&](const std::string& e) { errors.push_back(e); });
  renderer.SetQuality(5);
  render::DrawList frame;
  frame.environment.fog = false;
  frame.overlay = &batch;
  RadialBlur blur;  // the failure sequence's grey picture under the screens
  blur.blurMaterial = "radial_blur";
  blur.grayAmount = 1;
  if (c.grey) frame.effects.push_back(&blur);
  auto target = render::RenderTarget::Create(c.width, c.height, render::RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  renderer.Render(frame, *target);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const render::Image actual = target->ReadPixels();

  golden::ExpectMatchesGolden(actual, kGoldens / (std::string(c.name) + ".png"), SKYHOOK_HUD_OUTPUT_DIR);
}

void Gameplay(UI_Manager& hud) {
  hud.ShowTimer();
  hud.SetTimerText("01:45");
  if (Node* progress = hud.progressUI.Get()) progress->SetActive(true);
  if (Slider* bar = hud.progressSlider.Get()) bar->SetValue(40);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HudGolden,
    ::testing::Values(
        HudPicture{"hud_gameplay_16x9", 480, 270, Gameplay},
        HudPicture{"hud_gameplay_21x9", 630, 270, Gameplay},
        HudPicture{"hud_firefight_20x9_sound_off", 600, 270,
                   [](UI_Manager& hud) {
                     Gameplay(hud);
                     hud.fireFightUI.Get()->SetActive(true);
                     hud.sound.Get()->SetIsOn(false);
                     hud.camKnob.Get()->GetTransform().SetEulerAngles(hud.knobRot[1]);
                   }},
        HudPicture{"hud_briefing", 480, 270,
                   [](UI_Manager& hud) {
                     hud.ShowBriefing("Start the engine, take off and land on the marked pad before time runs out.");
                   }},
        HudPicture{"hud_completion", 480, 270,
                   [](UI_Manager& hud) {
                     hud.ShowEarnedRewards(1500, 5);
                     hud.LevelCompleteUI();
                     for (size_t i = 0; i < 2; ++i) hud.stars[i].Get()->SetActive(true);
                   }},
        HudPicture{"hud_failure_grey", 480, 270, [](UI_Manager& hud) { hud.LevelFailedUI(); }, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::test
