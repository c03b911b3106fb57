// Every text a player can see in the menu stays inside its frame, a button's label clear of the button's ends,
// at the screen shapes the game meets and with the widest values a save can hold: the top bar with ten-digit
// cash, gold and fuel, each hangar card, each chapter page, the lucky wheel with a helicopter and a currency
// prize waiting, the unlock and reward panels, the pop-ups and the house ad of a rewarded video. Laid out with
// the game's own font in the real widgets, reached through the menu's buttons.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "MenuGame.h"
#include "panels/SpinWheel.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"
#include "support/TextFit.h"

namespace sky::menutest {
namespace {

struct Screen {
  const char* name;
  int width, height;
};

class MenuTextFit : public ::testing::TestWithParam<Screen> {};

struct Checker {
  MenuGame& g;
  std::set<std::string> seen;  // each misfit once, named with the screen it was first seen on

  void Check(const std::string& screen) {
    for (const test::TextMisfit& m : test::TextsThatDoNotFit(g.sim->engine()))
      if (seen.insert(m.path).second) ADD_FAILURE() << screen << ": " << m.path << " " << m.what;
  }
};

TEST_P(MenuTextFit, EveryShownTextFitsItsFrameAndButton) {
  const Screen& screen = GetParam();
  DataFolder folder;
  MenuGame g(folder.path, screen.width, screen.height);
  if (!g.sim->engine().System<UiSystem>().Fonts().Face(false)) GTEST_SKIP() << "the DejaVu font files are not installed";
  Checker c{g, {}};
  constexpr int kMost = std::numeric_limits<int>::max();
  g.handler().IncreamentData("cash", kMost);
  g.handler().IncreamentData("gold", kMost);
  g.fuel().Add(RegeneratingValues::kFuel, kMost);  // as much as the fuel service keeps
  g.sim->GameSeconds(1.1);  // the top bar's refresh
  ASSERT_EQ(g.TextAt("Menu/TopBar/Cash/Value"), std::to_string(kMost));
  c.Check("main");

  g.Tap("Menu/Main/HangarButton");
  g.Settle();
  for (int card = 0; card < 6; ++card) {
    c.Check("hangar card " + std::to_string(card));
    g.Tap("Menu/Hangar/Next");
    g.sim->GameSeconds(1.0);
  }
  g.Tap("Menu/Hangar/Back");
  g.Settle();

  g.Tap("Menu/Main/PlayButton");
  g.Settle();
  for (int page = 1; page <= 3; ++page) {
    c.Check("chapter page " + std::to_string(page));
    g.Tap("Menu/Levels/Window/Next");
    g.sim->GameSeconds(1.0);
  }
  g.Tap("Menu/Levels/Window/Back");
  g.Settle();

  // the wheel stops first on the helicopter, then on cash; both wait in the stack, then come to the panels
  g.handler().data.wheelPrizes = std::vector<std::int32_t>{6, 2};
  g.handler().data.currentwheelPrize = 0;
  g.handler().IncreamentData("spins", 1);
  g.Tap("Menu/Main/LuckyWheelButton");
  g.Settle();
  for (int spin = 0; spin < 2; ++spin) {
    g.Tap("Menu/LuckyWheel/SpinButton");
    g.sim->GameSeconds(10.5);
  }
  ASSERT_EQ(g.sim->Get<SpinWheel>("Menu/LuckyWheel/Board/Wheel")->prizesToClaim.size(), 2u);
  c.Check("lucky wheel");
  g.Tap("Menu/LuckyWheel/ClaimButton");
  for (int i = 0; i < 60 * 5 && !g.Shown("PersistenceCanvas/RewardUnlockPanel/Frame/Button"); ++i)
    g.sim->Frames(1);
  c.Check("unlock panel");
  g.Tap("PersistenceCanvas/RewardUnlockPanel/Frame/Button");
  for (int i = 0; i < 60 * 5 && !g.Shown("PersistenceCanvas/RewardPanel/Continue"); ++i) g.sim->Frames(1);
  c.Check("reward panel");
  g.Tap("PersistenceCanvas/RewardPanel/Continue");
  g.Settle();
  g.Tap("Menu/LuckyWheel/Back");
  g.Settle();

  // the pop-ups
  g.menu().EnoughCash();
  g.Settle();
  c.Check("not enough cash");
  g.Tap("Menu/NotEnoughCash/Window/Ok");
  g.menu().EnoughFuel();
  g.Settle();
  c.Check("not enough fuel");
  g.Tap("Menu/NotEnoughFuel/Window/Ok");
  g.menu().ShowExitPrompt();
  g.Settle();
  c.Check("exit prompt");
  g.Tap("Menu/Exit/Window/No");
  g.Settle();

  // a rewarded video: the house ad
  g.Tap("Menu/Main/Rewards/FreeCash");
  g.sim->GameSeconds(1.0);
  ASSERT_TRUE(g.adLayer().Presenting());
  c.Check("house ad");
  for (int i = 0; i < 60 * 20 && g.adLayer().Presenting(); ++i) g.sim->Frames(1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuTextFit,
                         ::testing::Values(Screen{"16x9", 1280, 720}, Screen{"20x9", 2400, 1080},
                                           Screen{"4x3", 1024, 768}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::menutest
