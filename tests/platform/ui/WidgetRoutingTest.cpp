#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/input/InputSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteBatch.h"
#include "UiTestSupport.h"

namespace sky {
namespace {

using uitest::Finger;

// A 1920x1080 canvas (one unit per pixel). "Back" is a 400x200 button in the middle; "Front", drawn after it,
// covers its right half and is not interactable; "Back/Label" is text over the back button; "Ghost" covers
// everything but takes no pointers; "Panel" is a full-screen blocker in an opacity group that starts letting
// pointers through.
constexpr const char* kScene = R"({"nodes": [
  {"id": 9, "name": "Probe", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
    {"name": "Back", "components": [
      {"type": "UiRect", "sizeDelta": [400, 200]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"node": {"ref": 9}, "component": "Probe", "op": "Hit", "arg": "back"}]}
    ], "children": [
      {"name": "Label", "components": [{"type": "UiRect", "sizeDelta": [100, 40]}, {"type": "Text", "text": "Go"}]}
    ]},
    {"name": "Front", "components": [
      {"type": "UiRect", "anchoredPosition": [100, 0], "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "Button", "interactable": false,
       "onClick": [{"node": {"ref": 9}, "component": "Probe", "op": "Hit", "arg": "front"}]}
    ]},
    {"name": "Ghost", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "raycastTarget": false}
    ]},
    {"name": "Panel", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "OpacityGroup", "alpha": 0, "blocksRaycasts": false},
      {"type": "Image", "color": [0, 0, 0, 0.5]}
    ], "children": [
      {"name": "Close", "components": [
        {"type": "UiRect", "anchoredPosition": [-700, 400], "sizeDelta": [100, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"node": {"ref": 9}, "component": "Probe", "op": "Hit", "arg": "close"}]}
      ]}
    ]}
  ]}
]})";

struct Fixture {
  Sim sim{uitest::RegisterTypes};
  Fixture() {
    sim.LoadJson(kScene);
    sim.Frames(1);
  }
  std::vector<std::string> Tap(glm::vec2 at) {
    Finger finger(sim.engine());
    finger.Tap(at);
    return Sim::TakeRecord();
  }
};

using Lines = std::vector<std::string>;

TEST(WidgetRouting, ClicksGoToTheTopmostWidgetThatTakesPointers) {
  Fixture f;
  struct Row {
    glm::vec2 at;
    Lines expected;
  };
  const Row rows[] = {
      {{820, 540}, {"hit back"}},  // the back button's uncovered left half
      {{930, 540}, {"hit back"}},  // on its label: the click goes up to the button
      {{1060, 540}, {}},           // on the front button: not interactable, and it hides the back one
      {{100, 100}, {}},            // nothing there
  };
  for (const Row& row : rows) EXPECT_EQ(f.Tap(row.at), row.expected) << row.at.x << "," << row.at.y;

  f.sim.Find("Canvas/Front")->Get<Button>()->interactable = true;
  EXPECT_EQ(f.Tap({1060, 540}), Lines{"hit front"});
  // a hidden widget takes nothing: the one beneath gets the click
  f.sim.Find("Canvas/Front")->SetActive(false);
  EXPECT_EQ(f.Tap({1060, 540}), Lines{"hit back"});
}

TEST(WidgetRouting, EmptySpaceAndPassThroughGraphicsLeaveThePointerToTheWorld) {
  Fixture f;
  UiSystem& ui = f.sim.engine().System<UiSystem>();
  EXPECT_FALSE(ui.HitTest({100, 100}).Any());      // only the ghost and the open panel are there
  EXPECT_TRUE(ui.HitTest({820, 540}).Any());
  EXPECT_EQ(ui.NodeAt({930, 540}), f.sim.Find("Canvas/Back/Label"));
}

TEST(WidgetRouting, OpacityGroupBlocksOrLetsThrough) {
  Fixture f;
  auto* group = f.sim.Find("Canvas/Panel")->Get<OpacityGroup>();
  UiSystem& ui = f.sim.engine().System<UiSystem>();
  // letting pointers through: the panel and its close button are invisible to taps
  EXPECT_EQ(f.Tap({820, 540}), Lines{"hit back"});
  EXPECT_EQ(f.Tap({260, 940}), Lines{});

  // the panel opens: it blocks the world and the buttons beneath, even while still faded out
  group->blocksRaycasts = true;
  EXPECT_EQ(f.Tap({820, 540}), Lines{});
  EXPECT_TRUE(ui.HitTest({100, 100}).Any());
  EXPECT_EQ(f.Tap({260, 940}), Lines{"hit close"});

  // not interactable: its buttons ignore taps but it still blocks
  group->interactable = false;
  EXPECT_EQ(f.Tap({260, 940}), Lines{});
  EXPECT_EQ(f.Tap({820, 540}), Lines{});
  EXPECT_FLOAT_EQ(OpacityGroup::EffectiveAlpha(*f.sim.Find("Canvas/Panel/Close")), 0.0f);
}

TEST(WidgetRouting, DraggingOffAButtonIsNoClick) {
  Fixture f;
  Finger finger(f.sim.engine());
  finger.Down({820, 540});
  finger.Move({820, 700});  // past the drag threshold and off the button
  finger.Up({820, 700});
  EXPECT_EQ(Sim::TakeRecord(), Lines{});
  // two fingers, each on its own: the second finger's tap clicks while the first is held elsewhere
  finger.Down({100, 100}, 0);
  finger.Down({820, 540}, 1);
  finger.Up({820, 540}, 1);
  EXPECT_EQ(Sim::TakeRecord(), Lines{"hit back"});
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The game's own path: a touch fed to the input system is routed to the button in the frame's pointer
// phase, and the render system's overlay carries the widgets at the picture's size.
TEST(WidgetRouting, InputAndRenderSystemsCarryTheUi) {
  Fixture f;
  InputSystem& input = f.sim.engine().System<InputSystem>();
  input.State().TouchDown(7, {820, 540});
  f.sim.Frames(1);
  input.State().TouchUp(7, {820, 540});
  f.sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), Lines{"hit back"});
  // the tests' and the autopilot's tap by path goes the same way, and says when something covers the widget
  UiSystem& ui = f.sim.engine().System<UiSystem>();
  EXPECT_FALSE(ui.Tap(*f.sim.Find("Canvas/Back")));  // its centre is under the front button, which swallows it
  EXPECT_TRUE(ui.Tap(*f.sim.Find("Canvas/Front")));  // on top, but not interactable: no click
  EXPECT_EQ(Sim::TakeRecord(), Lines{});
  f.sim.Find("Canvas/Front")->Get<Button>()->interactable = true;
  EXPECT_TRUE(ui.Tap(*f.sim.Find("Canvas/Front")));
  EXPECT_EQ(Sim::TakeRecord(), Lines{"hit front"});

  RenderSystem& render = f.sim.engine().System<RenderSystem>();
  render.Attach(nullptr, nullptr);
  render::DrawList list;
  render.BuildDrawList(list);
  ASSERT_TRUE(list.overlay);
  EXPECT_GE(list.overlay->Sprites().size(), 3u);  // back, label glyphs, front and the panel's shade
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// A 200x200 masked window with a button sliding half out of it: the hidden half is neither drawn nor tapped.
TEST(WidgetRouting, MaskedContentIsClippedForDrawingAndTaps) {
  Sim sim(uitest::RegisterTypes);
  sim.LoadJson(R"({"nodes": [{"id": 9, "name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
      {"name": "Window", "components": [{"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "RectMask"}], "children": [
        {"name": "Card", "components": [{"type": "UiRect", "anchoredPosition": [100, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"node": {"ref": 9}, "component": "Probe", "op": "Hit", "arg": "card"}]}]}]}]}]})");
  sim.Frames(1);
  const glm::vec2 centre = sim.Find("Canvas/Window/Card")->Get<UiRect>()->ScreenCenter();
  EXPECT_EQ(centre, glm::vec2(1060, 540));
  Finger finger(sim.engine());
  finger.Tap({1000, 540});  // inside the window
  finger.Tap({1120, 540});  // the part slid out of it
  EXPECT_EQ(Sim::TakeRecord(), Lines{"hit card"});
  UiDrawList list;
  sim.engine().System<UiSystem>().BuildDrawList(list);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(list.quads[0].clip, glm::vec4(860, 440, 200, 200));
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Two canvases over each other: the higher sorting order draws later and takes the tap, whatever the file order.
TEST(WidgetRouting, CanvasSortingOrderDecidesDrawingAndTaps) {
  Sim sim(uitest::RegisterTypes);
  sim.LoadJson(R"({"nodes": [{"id": 9, "name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 10}, {"type": "UiRect"}], "children": [
      {"name": "Ok", "components": [{"type": "UiRect"}, {"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "Button", "onClick": [{"node": {"ref": 9}, "component": "Probe", "op": "Hit", "arg": "popup"}]}]}]},
    {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
      {"name": "Play", "components": [{"type": "UiRect"}, {"type": "Image", "color": [0, 1, 0, 1]},
        {"type": "Button", "onClick": [{"node": {"ref": 9}, "component": "Probe", "op": "Hit", "arg": "menu"}]}]}]}]})");
  sim.Frames(1);
  UiSystem& ui = sim.engine().System<UiSystem>();
  Finger finger(sim.engine());
  UiDrawList list;
  ui.BuildDrawList(list);
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[1].color, glm::vec4(1, 0, 0, 1));  // the popup last, on top
  finger.Tap({960, 540});
  EXPECT_EQ(Sim::TakeRecord(), Lines{"hit popup"});
  sim.Find("Popup")->Get<Canvas>()->sortingOrder = -1;
  finger.Tap({960, 540});
  EXPECT_EQ(Sim::TakeRecord(), Lines{"hit menu"});
  ui.BuildDrawList(list);
  EXPECT_EQ(list.quads[1].color, glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace sky
