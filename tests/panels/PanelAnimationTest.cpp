// The element reveal and the button bump, frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "panels/ButtonAnimation.h"
#include "panels/ButtonExtended.h"
#include "panels/PanelAnimation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "support/Sim.h"

namespace sky {
namespace {

constexpr const char* kReveal = R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}],
  "children": [{"id": 1, "name": "List", "components": [{"type": "UiRect"},
    {"type": "PanelAnimation", "punchScale": 1.5, "elements": [{"ref": 1}, {"ref": 2}, {"ref": 3}]}], "children": [
    {"id": 2, "name": "A", "active": false, "components": [{"type": "UiRect"}]},
    {"id": 3, "name": "B", "active": false, "components": [{"type": "UiRect"}, {"type": "OpacityGroup"}]}]}]}]})";

TEST(PanelAnimation, RevealsElementsOneAfterAnotherSkippingItsOwnNode) {
  Sim sim(paneltest::RegisterTypes);
  sim.LoadJson(kReveal);
  sim.Frames(2);
  Node* a = sim.Find("Canvas/List/A");
  Node* b = sim.Find("Canvas/List/B");
  // the list's own node is skipped: A starts at once, given an opacity group, fading in
  ASSERT_TRUE(a->ActiveSelf());
  ASSERT_NE(a->Get<OpacityGroup>(), nullptr);
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_FLOAT_EQ(sim.Find("Canvas/List")->GetTransform().LocalScale().x, 1.0f);
  sim.GameSeconds(0.3);
  EXPECT_GT(a->Get<OpacityGroup>()->alpha, 0.4f);
  EXPECT_LT(a->Get<OpacityGroup>()->alpha, 1.0f);
  // fade 0.5 s, then the punch grows it over 0.3 s to 1.5, then 0.2 s before the next
  sim.GameSeconds(0.6);
  EXPECT_FLOAT_EQ(a->Get<OpacityGroup>()->alpha, 1.0f);
  EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.5f);
  EXPECT_FALSE(b->ActiveSelf());
  sim.GameSeconds(0.2);
  EXPECT_TRUE(b->ActiveSelf());
  sim.GameSeconds(1.1);
  EXPECT_FLOAT_EQ(b->Get<OpacityGroup>()->alpha, 1.0f);
  EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 1.5f);
}

TEST(ButtonAnimation, EveryClickBumpsTheButtonAndSettlesBack) {
  Sim sim(paneltest::RegisterTypes);
  sim.LoadJson(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "Play", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}, {"type": "ButtonAnimation"}]}]}]})");
  sim.Frames(1);
  Node* play = sim.Find("Canvas/Play");
  for (int click = 0; click < 2; ++click) {
    play->Get<Button>()->Click();
    sim.GameSeconds(0.1);
    EXPECT_NEAR(play->GetTransform().LocalScale().x, 1.1f, 0.02f) << click;
    EXPECT_NEAR(play->GetTransform().LocalScale().z, 1.0f, 1e-5f) << click;
    sim.GameSeconds(0.12);
    EXPECT_NEAR(play->GetTransform().LocalScale().x, 1.0f, 1e-4f) << click;
  }
}

TEST(ButtonExtended, EachInteractabilityQueryRaisesItsEvent) {
  Sim sim(paneltest::RegisterTypes);
  sim.LoadJson(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "Buy", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "ButtonExtended"}]}]}]})");
  sim.Frames(1);
  auto* b = sim.Get<ButtonExtended>("Canvas/Buy");
  ASSERT_NE(b, nullptr);
  int yes = 0, no = 0;
  b->OnInteractable.AddListener([&] { ++yes; });
  b->OnNotInteractable.AddListener([&] { ++no; });
  EXPECT_TRUE(b->IsInteractable());
  EXPECT_EQ(yes, 1);
  b->interactable = false;
  EXPECT_FALSE(b->IsInteractable());
  EXPECT_EQ(no, 1);
  // the UI asks on its own too (the look refresh), so listeners hear it again and again
  sim.Frames(2);
  EXPECT_GT(no, 1);
}

}  // namespace
}  // namespace sky
