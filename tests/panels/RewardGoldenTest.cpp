// Golden pictures of the lucky wheel (after a spin onto its third sector, the prize waiting in the stack and the
// claim button up) and of a reward panel with its three cards dealt, drawn offscreen at 640x360 and compared with
// stored PNGs within a tolerance; SKYHOOK_UPDATE_GOLDENS=1 rewrites them (then look at them). Skips without GL.
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestContext.h"
#include "RewardSim.h"
#include "platform/base/Log.h"
#include "platform/ui/UiSystem.h"
#include "support/GoldenPicture.h"
#include "support/UiPicture.h"

namespace sky::test {
namespace {

const std::filesystem::path kGoldens = std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "panels";
constexpr int kWidth = 640, kHeight = 360;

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
  golden::ExpectMatchesGolden(DrawUiPicture(s.sim.engine(), kWidth, kHeight), kGoldens / "lucky_wheel.png",
                              SKYHOOK_PANELS_OUTPUT_DIR);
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
  golden::ExpectMatchesGolden(DrawUiPicture(s.sim.engine(), kWidth, kHeight), kGoldens / "reward_panel.png",
                              SKYHOOK_PANELS_OUTPUT_DIR);
}

}  // namespace
}  // namespace sky::test
