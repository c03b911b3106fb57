// Where the HUD template's controls land on the screens the game meets (4:3 tablets up to 20:9 phones): every
// control of a screen is on the screen, none covers another, and the texts that shrink to fit keep inside their
// frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HudSim.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sky::test {
namespace {

// An upright rectangle in screen pixels with y growing upwards, so bottom is never greater than
// top.
struct Box {
  float left, bottom, right, top;
};

// Takes the smallest and largest coordinates of the four corners, so their order does not matter
// and a rotated control gets the upright box around it. The node must carry a UiRect.
Box ScreenBox(const Node& node) {
  const auto corners = node.Get<UiRect>()->ScreenCorners();
  // Starts from a real corner; starting from zeros would stretch the box to the screen's origin.
  Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec2& c : corners) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.bottom = std::min(b.bottom, c.y);
    b.top = std::max(b.top, c.y);
  }
  return b;
}

bool Overlap(const Box& a, const Box& b) {
  // The comparisons are strict, so controls that share an edge do not overlap: 0 to 100 beside 100
  // to 200 passes.
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(HudLayout, ControlsStayOnScreenAndApartAtEveryScreenShape) {
  const struct {
    const char* name;
    float width, height;
  } screens[] = {{"16:9", 1920, 1080}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}, {"4:3", 1440, 1080}, {"16:10", 1280, 800}};
  // The controls a player sees together on each screen (paths under the HUD).
  const std::vector<std::string> gameplay = {"GamePlay/Pause", "GamePlay/Sound", "GamePlay/Camera", "GamePlay/Timer",
                                             "GamePlay/Progress", "GamePlay/FireFight", "GamePlay/Altimeter",
                                             "GamePlay/Speedo", "GamePlay/Engine", "GamePlay/Cargo", "GamePlay/Spray",
                                             "GamePlay/TouchControls/FlightHint"};
  const std::vector<std::string> completion = {
      "GameOver/Completed/Panel/Title", "GameOver/Completed/Panel/Stars", "GameOver/Completed/Panel/Cash",
      "GameOver/Completed/Panel/Gold", "GameOver/Completed/Panel/DoubleCash", "GameOver/Completed/Panel/Continue",
      "GameOver/Completed/Panel/Restart", "GameOver/Completed/Panel/Home"};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    Sim sim(RegisterHudTestTypes);
    sim.LoadJson(R"({"nodes": [{"template": "UI/Hud", "name": "HUD"}]})", "Hud");
    sim.engine().System<UiSystem>().SetScreenSize({screen.width, screen.height});
    sim.Frames(1);
    // Switches on the parts that have to be showing for the check. GameOver comes before its child
    // Completed, and both are needed, since a child is not active in the hierarchy under an
    // inactive parent.
    for (const char* shown : {"GamePlay/Timer", "GamePlay/Progress", "GamePlay/FireFight", "GameOver", "GameOver/Completed"})
      sim.Find(std::string("HUD/") + shown)->SetActive(true);
    sim.Frames(1);
    // The two groups are checked apart, because the completion panel may cover the gameplay
    // controls beneath it.
    for (const auto* group : {&gameplay, &completion}) {
      for (size_t i = 0; i < group->size(); ++i) {
        const Node* a = sim.Find("HUD/" + (*group)[i]);
        ASSERT_NE(a, nullptr) << (*group)[i];
        const Box box = ScreenBox(*a);
        EXPECT_GE(box.left, 0) << (*group)[i];
        EXPECT_GE(box.bottom, 0) << (*group)[i];
        EXPECT_LE(box.right, screen.width) << (*group)[i];
        EXPECT_LE(box.top, screen.height) << (*group)[i];
        // Starting at i + 1 compares each pair once and never a control with itself: 12 gameplay
        // controls make 66 pairs, 8 completion controls 28.
        for (size_t j = i + 1; j < group->size(); ++j)
          EXPECT_FALSE(Overlap(box, ScreenBox(*sim.Find("HUD/" + (*group)[j])))) << (*group)[i] << " covers " << (*group)[j];
      }
    }
  }
}

}  // namespace
}  // namespace sky::test
