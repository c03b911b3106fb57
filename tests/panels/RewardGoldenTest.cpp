// Golden pictures of the lucky wheel (after a spin onto its third sector, the prize waiting in the stack and the
// claim button up) and of a reward panel with its three cards dealt, drawn offscreen at 640x360 and compared with
// stored PNGs within a tolerance; SKYHOOK_UPDATE_GOLDENS=1 rewrites them (then look at them). Skips without GL.
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestContext.h"
#include "RewardSim.h"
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

const std::filesystem::path kGoldens = std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "panels";
constexpr int kWidth = 640, kHeight = 360;

render::Image DrawScreens(Sim& sim) {
  UiDrawList list;
  sim.engine().System<UiSystem>().BuildDrawList(list);
  render::SpriteBatch batch;
  ToSpriteBatch(list, batch);
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders", [](const std::string&) {});
  renderer.SetQuality(5);
  render::DrawList frame;
  frame.environment.fog = false;
  frame.overlay = &batch;
  auto target = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
  renderer.Render(frame, *target);
  return target->ReadPixels();
}

TEST(RewardGolden, LuckyWheelAfterASpin) {
  SKYHOOK_REQUIRE_GL();
  LogCapture quiet;
  RewardSim s;
  s.sim.engine().System<UiSystem>().SetScreenSize({kWidth, kHeight});
  s.handler().data.wheelPrizes = std::vector<std::int32_t>{2};
  s.handler().data.currentwheelPrize = 0;
  SpinWheel& w = s.Wheel();
  ASSERT_TRUE(w.SpinTheWheel());
  for (int i = 0; i < 60 * 15 && w.spinning; ++i) s.sim.Frames(1);
  s.sim.GameSeconds(1.5);  // the panel's fade and the prize's punch are over
  golden::ExpectMatchesGolden(DrawScreens(s.sim), kGoldens / "lucky_wheel.png", SKYHOOK_PANELS_OUTPUT_DIR);
}

TEST(RewardGolden, RewardPanelWithItsCardsDealt) {
  SKYHOOK_REQUIRE_GL();
  LogCapture quiet;
  RewardSim s;
  s.sim.engine().System<UiSystem>().SetScreenSize({kWidth, kHeight});
  Rewards r;
  r.rewardId = "Test";
  r.rewardItems = {Currency("cash", 1500), Currency("gold", 20, "gold"), Currency("spins", 1, "spin")};
  PersistenceCanvas::ShowReward(r);
  s.sim.GameSeconds(3);
  golden::ExpectMatchesGolden(DrawScreens(s.sim), kGoldens / "reward_panel.png", SKYHOOK_PANELS_OUTPUT_DIR);
}

}  // namespace
}  // namespace sky::test
