// The sliding dashboard and the show/hide toggle, in game time on the virtual clock.
#include <gtest/gtest.h>

#include "hud/DashMachanics.h"
#include "hud/RegisterHudTypes.h"
#include "hud/ToggleController.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Toggle.h"
#include "support/Sim.h"

namespace sky {
namespace {

void Types(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterHudTypes(r);
}

// Panel starts as a sibling of Dash under Main, and the test relies on its path changing when it
// is reparented. Switch sends its change event to the ToggleController on its own node, which acts
// on Target.
constexpr const char* kScreen = R"({"nodes": [{"id": 1, "name": "Main", "components": [
    {"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"id": 2, "name": "Panel", "components": [{"type": "UiRect", "anchoredPosition": [300, 40]}]},
    {"id": 3, "name": "Dash", "transform": {"position": [0, -900, 0]}, "components": [{"type": "UiRect"},
      {"type": "DashMachanics", "dashBtn": {"ref": 4}, "controllerPannel": {"ref": 2}, "main": {"ref": 1}}],
     "children": [{"id": 4, "name": "Button", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]}]},
    {"id": 5, "name": "Switch", "components": [{"type": "UiRect"}, {"type": "Image"},
      {"type": "Toggle", "isOn": false, "onValueChanged": [{"node": {"ref": 5}, "component": "ToggleController", "op": "OnToggleValue"}]},
      {"type": "ToggleController", "targetObject": {"ref": 6}}]},
    {"id": 6, "name": "Target"}]}]})";

TEST(DashboardTest, RaisesWithThePanelAndLowersItBack) {
  Sim sim(Types);
  sim.LoadJson(kScreen);
  sim.Frames(2);
  auto* dash = sim.Get<DashMachanics>("Main/Dash");
  ASSERT_NE(dash, nullptr);
  // Click flips isDash at once, while the slide needs game time to run. That is why the flag is
  // checked first and the position after 1.1 s.
  sim.Get<Button>("Main/Dash/Button")->Click();
  EXPECT_TRUE(dash->isDash);
  sim.GameSeconds(1.1);
  EXPECT_NEAR(sim.Find("Main/Dash")->GetTransform().LocalPosition().y, DashMachanics::kUpY, 1e-3);
  // Looking the panel up by its new path is itself the check that it has moved from Main to Dash.
  Node* panel = sim.Find("Main/Dash/Panel");
  ASSERT_NE(panel, nullptr);  // rides on the dashboard
  EXPECT_EQ(panel->SiblingIndex(), 0);  // beneath the dashboard's button
  // The panel starts at x 300 and slides to 0 in its new parent, so both movements have to end
  // within the 1.1 s.
  EXPECT_NEAR(panel->Get<UiRect>()->AnchoredPosition().x, 0, 1e-3);

  sim.Get<Button>("Main/Dash/Button")->Click();
  EXPECT_FALSE(dash->isDash);
  sim.GameSeconds(1.1);
  EXPECT_NEAR(sim.Find("Main/Dash")->GetTransform().LocalPosition().y, DashMachanics::kDownY, 1e-3);
  ASSERT_NE(sim.Find("Main/Panel"), nullptr);  // back under the screen's root
  EXPECT_EQ(sim.Find("Main/Panel")->SiblingIndex(), 0);  // and beneath the screen's other controls
}

TEST(DashboardTest, ToggleShowsItsTargetWhileOff) {
  Sim sim(Types);
  sim.LoadJson(kScreen);
  sim.Frames(1);
  auto* toggle = sim.Get<Toggle>("Main/Switch");
  // The toggle starts off in the scene, so this is a real change of value. The effect is inverted,
  // on hides the target and off shows it, and it is checked without a frame in between.
  toggle->SetIsOn(true);
  EXPECT_FALSE(sim.Find("Main/Target")->ActiveInHierarchy());
  toggle->SetIsOn(false);
  EXPECT_TRUE(sim.Find("Main/Target")->ActiveInHierarchy());
}

}  // namespace
}  // namespace sky
