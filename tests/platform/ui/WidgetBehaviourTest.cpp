#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/scene/Node.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"
#include "platform/render/Texture.h"
#include "UiTestSupport.h"

namespace sky {
namespace {

using uitest::Finger;
using Lines = std::vector<std::string>;

// One canvas at 1920x1080 (a unit is a pixel) holding the widget under test, wired to a Probe.
std::string Screen(const std::string& widgets) {
  return R"({"nodes": [{"id": 9, "name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [)" + widgets + "]}]}";
}

TEST(Toggle, ClickFlipsAndReportsTheNewValue) {
  Sim sim(uitest::RegisterTypes);
  sim.LoadJson(Screen(R"({"name": "Sound", "components": [{"type": "UiRect", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Toggle", "isOn": true, "graphic": {"ref": 2},
       "onValueChanged": [{"node": {"ref": 9}, "component": "Probe", "op": "Flag"}]}],
      "children": [{"id": 2, "name": "Check", "components": [{"type": "UiRect"}]}]})"));
  sim.Frames(1);
  auto* toggle = sim.Find("Canvas/Sound")->Get<Toggle>();
  std::vector<bool> heard;
  // set before listening, as the HUD does at start: the listener hears nothing of it
  toggle->SetIsOn(false);
  EXPECT_EQ(Sim::TakeRecord(), Lines{"flag off"});
  toggle->AddListener([&](bool on) { heard.push_back(on); });
  toggle->SetIsOn(false);  // no change, no call
  Finger finger(sim.engine());
  finger.Tap({960, 540});
  EXPECT_EQ(Sim::TakeRecord(), Lines{"flag on"});
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(sim.Find("Canvas/Sound/Check")->ActiveSelf());
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(sim.Find("Canvas/Sound/Check")->ActiveSelf());
  EXPECT_EQ(Sim::TakeRecord(), Lines{});
  toggle->interactable = false;
  finger.Tap({960, 540});
  EXPECT_FALSE(toggle->IsOn());
}

TEST(Slider, PointerSetsTheValueAndTheFillFollows) {
  Sim sim(uitest::RegisterTypes);
  // a 400-wide bar from x 760 to 1160; its fill lives in a fill area of the same size
  sim.LoadJson(Screen(R"({"name": "Bar", "components": [{"type": "UiRect", "sizeDelta": [400, 40]}, {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": true, "fillRect": {"ref": 3},
       "onValueChanged": [{"node": {"ref": 9}, "component": "Probe", "op": "Amount"}]}],
      "children": [{"name": "Area", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [{"id": 3, "name": "Fill", "components": [{"type": "UiRect", "sizeDelta": [0, 0]}, {"type": "Image"}]}]}]})"));
  sim.Frames(1);
  auto* slider = sim.Find("Canvas/Bar")->Get<Slider>();
  auto* fill = sim.Find("Canvas/Bar/Area/Fill")->Get<UiRect>();
  Finger finger(sim.engine());
  finger.Down({861, 540});  // a quarter along, rounded to a whole number
  EXPECT_FLOAT_EQ(slider->Value(), 25.0f);
  finger.Move({1060, 540});  // dragging on: three quarters
  finger.Up({1060, 540});
  EXPECT_FLOAT_EQ(slider->Value(), 75.0f);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"amount 2500", "amount 7500"}));
  EXPECT_EQ(fill->anchorMax, glm::vec2(0.75f, 1.0f));
  // code sets it; out-of-range values are held at the ends
  slider->SetValue(120);
  EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
  slider->value = 10;  // a direct write shows at the end of the frame, without a change event
  Sim::TakeRecord();
  sim.Frames(1);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.1f);
  EXPECT_EQ(Sim::TakeRecord(), Lines{});
  // a progress bar the player must not drag
  slider->interactable = false;
  finger.Tap({1100, 540});
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST(Button, LookFollowsPressAndInteractability) {
  Sim sim(uitest::RegisterTypes);
  sim.LoadJson(Screen(R"({"name": "Play", "components": [{"type": "UiRect", "sizeDelta": [300, 120]}, {"type": "Image"},
      {"type": "Button", "fadeDuration": 0, "pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [1, 1, 1, 0.25]}]},
    {"name": "Bump", "components": [{"type": "UiRect", "anchoredPosition": [0, 300], "sizeDelta": [200, 100]},
      {"type": "Image", "sprite": "button_normal"},
      {"type": "Button", "transition": "Scale", "pressedScale": 0.9}]})"));
  sim.Frames(1);
  auto* image = sim.Find("Canvas/Play")->Get<Image>();
  auto* button = sim.Find("Canvas/Play")->Get<Button>();
  Finger finger(sim.engine());
  finger.Down({960, 540});
  sim.Frames(1);
  EXPECT_EQ(button->CurrentState(), SelectableState::Pressed);
  EXPECT_FLOAT_EQ(image->tint.r, 0.5f);
  finger.Up({960, 540});
  sim.Frames(1);
  EXPECT_FLOAT_EQ(image->tint.r, 1.0f);
  button->SetInteractable(false);
  sim.Frames(1);
  EXPECT_EQ(button->CurrentState(), SelectableState::Disabled);
  EXPECT_FLOAT_EQ(image->tint.a, 0.25f);
  // the scale transition shrinks while held and gives the scale back on release
  Node& bump = *sim.Find("Canvas/Bump");
  finger.Down({960, 840});
  sim.Frames(1);
  EXPECT_FLOAT_EQ(bump.GetTransform().LocalScale().x, 0.9f);
  finger.Up({960, 840});
  sim.Frames(1);
  EXPECT_FLOAT_EQ(bump.GetTransform().LocalScale().x, 1.0f);
}

TEST(UiRect, TweensAndReparentingKeepTheAnchoredPositionTrue) {
  Sim sim(uitest::RegisterTypes);
  sim.LoadJson(Screen(R"({"name": "Main", "components": [{"type": "UiRect", "anchoredPosition": [-400, 0], "sizeDelta": [600, 600]}]},
    {"name": "Dash", "components": [{"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 100],
      "sizeDelta": [800, 200]}], "children": [
      {"name": "Panel", "components": [{"type": "UiRect", "anchoredPosition": [50, 20], "sizeDelta": [100, 50]}]}]})"));
  sim.Frames(1);
  auto* dash = sim.Find("Canvas/Dash")->Get<UiRect>();
  Tweens::AnchoredPosition(*dash, {0, -200}, 1.0f).SetEase(Ease::Linear);
  sim.GameSeconds(0.5);
  EXPECT_NEAR(dash->AnchoredPosition().y, -50.0f, 3.0f);
  sim.GameSeconds(0.6);
  EXPECT_FLOAT_EQ(dash->AnchoredPosition().y, -200.0f);
  EXPECT_FLOAT_EQ(dash->ScreenCorners()[0].y, -300.0f);  // below the screen, as the dashboard's hidden pose
  // a local-position tween of the node is taken back into the anchored position
  Tweens::MoveLocal(dash->GetNode(), {0, -540 + 100, 0}, 0.2f);
  sim.GameSeconds(0.3);
  EXPECT_NEAR(dash->AnchoredPosition().y, 100.0f, 0.01f);
  // moving the panel under "Main" keeps its place on the screen
  Node& panel = *sim.Find("Canvas/Dash/Panel");
  const glm::vec2 before = panel.Get<UiRect>()->ScreenCorners()[0];
  panel.SetParent(sim.Find("Canvas/Main"), true);
  sim.Frames(1);
  const glm::vec2 after = panel.Get<UiRect>()->ScreenCorners()[0];
  EXPECT_NEAR(after.x, before.x, 0.01f);
  EXPECT_NEAR(after.y, before.y, 0.01f);
  EXPECT_NEAR(panel.Get<UiRect>()->AnchoredPosition().x, 450.0f, 0.01f);  // 50 right of the dash, now 400 left of main
}

TEST(ScrollView, ReleasedCarouselSnapsToTheNearestCard) {
  Sim sim(uitest::RegisterTypes);
  // five 400-wide cards in a 400-wide viewport: stops at 0, 0.25, ... 1 of the 1600 of travel
  std::string cards;
  for (int i = 0; i < 5; ++i)
    cards += std::string(i ? "," : "") + R"({"name": "Card)" + std::to_string(i) + R"(", "components": [{"type": "UiRect",
      "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "anchoredPosition": [)" + std::to_string(i * 400) +
             R"(, 0], "sizeDelta": [400, 300]}, {"type": "Image"}]})";
  sim.LoadJson(Screen(R"({"name": "View", "components": [{"type": "UiRect", "sizeDelta": [400, 300]}, {"type": "Image"},
      {"type": "ScrollView", "content": {"ref": 5}, "vertical": false, "snap": true, "horizontalScrollbar": {"ref": 6}}],
      "children": [{"id": 5, "name": "Strip", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
        "pivot": [0, 0.5], "sizeDelta": [2000, 0]}], "children": [)" + cards + R"(]}]},
    {"id": 6, "name": "Bar", "components": [{"type": "UiRect", "anchoredPosition": [0, -300], "sizeDelta": [400, 20]}, {"type": "Image"},
      {"type": "ScrollBar", "handleRect": {"ref": 7}}], "children": [
      {"id": 7, "name": "Handle", "components": [{"type": "UiRect", "sizeDelta": [0, 0]}, {"type": "Image"}]}]})"));
  sim.Frames(1);
  auto* view = sim.Find("Canvas/View")->Get<ScrollView>();
  Finger finger(sim.engine());
  // a slow drag of 260 px to the left, held still before letting go: past half a card, so the next one
  finger.Down({960, 540});
  for (int x = 940; x >= 700; x -= 20) {
    finger.Move({static_cast<float>(x), 540});
    sim.Frames(1);
  }
  sim.Frames(30);
  finger.Up({700, 540});
  EXPECT_TRUE(!view->Dragging());
  sim.GameSeconds(1.0);
  EXPECT_EQ(view->CurrentStop(), 1);
  EXPECT_NEAR(view->NormalizedPosition().x, 0.25f, 1e-3f);
  EXPECT_NEAR(sim.Find("Canvas/Bar")->Get<ScrollBar>()->value, 0.25f, 1e-3f);
  // a short drag springs back to the same card
  finger.Down({960, 540});
  finger.Move({900, 540});
  sim.Frames(30);
  finger.Up({900, 540});
  sim.GameSeconds(1.0);
  EXPECT_EQ(view->CurrentStop(), 1);
  EXPECT_NEAR(view->NormalizedPosition().x, 0.25f, 1e-3f);
  // the bar moved by code moves the strip (the hangar's carousel drives its bar)
  sim.Find("Canvas/Bar")->Get<ScrollBar>()->SetValue(1.0f);
  view->snap = false;
  sim.Frames(2);
  EXPECT_NEAR(view->NormalizedPosition().x, 1.0f, 1e-3f);
}

TEST(Text, LaysOutWithTheRealFaceAndFitsWhenAsked) {
  Sim sim(uitest::RegisterTypes);
  sim.LoadJson(Screen(R"({"name": "Label", "components": [{"type": "UiRect", "sizeDelta": [300, 60]},
      {"type": "Text", "text": "Not enough fuel", "fontSize": 80, "autoSize": true, "minSize": 10, "maxSize": 80, "wrap": false}]},
    {"name": "Broken", "components": [{"type": "UiRect", "sizeDelta": [900, 60]},
      {"type": "Text", "text": "<color=red>Fuel <b>low</color>", "fontSize": 30}]})"));
  sim.Frames(1);
  UiFonts& fonts = sim.engine().System<UiSystem>().Fonts();
  if (!fonts.Face(false)) GTEST_SKIP() << "the DejaVu font files are not installed";
  const TextLayoutResult& fit = sim.Find("Canvas/Label")->Get<Text>()->Layout(fonts);
  EXPECT_TRUE(fit.fits);
  EXPECT_LT(fit.fontSize, 80.0f);
  EXPECT_GT(fit.fontSize, 20.0f);
  EXPECT_LE(fit.extent.x, 300.0f);
  // a tag left open inside a pair is shown as typed; the rest keeps its colour
  const TextLayoutResult& broken = sim.Find("Canvas/Broken")->Get<Text>()->Layout(fonts);
  EXPECT_EQ(broken.lineCount, 1);
  ASSERT_EQ(broken.glyphs.size(), std::string("Fuel<b>low").size());  // the space draws no glyph
  for (const auto& g : broken.glyphs) EXPECT_EQ(g.color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(Image, UnknownSpritesAreReportedOnceAndBadNamesFailTheLoad) {
  Sim sim(uitest::RegisterTypes);
  LogCapture log;
  sim.LoadJson(Screen(R"({"name": "Icon", "components": [{"type": "UiRect"}, {"type": "Image", "sprite": "nope"}]},
    {"name": "Coin", "components": [{"type": "UiRect"}, {"type": "Image", "sprite": "coin"}]})"));
  UiDrawList list;
  sim.engine().System<UiSystem>().BuildDrawList(list);
  sim.engine().System<UiSystem>().BuildDrawList(list);
  EXPECT_EQ(list.quads.size(), 1u);  // the coin; the unknown sprite draws nothing
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown sprite \"nope\""));
  try {
    sim.LoadJson(Screen(R"({"name": "Bad", "components": [{"type": "UiRect"}, {"type": "Image", "sprite": "../coin"}]})"), "Bad");
    ADD_FAILURE() << "a sprite name with a path in it loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.NodePath(), "Canvas/Bad");
    EXPECT_NE(std::string(e.what()).find("sprite"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The menu's backgrounds are not kept while a level draws only its HUD: a picture no drawn frame has used for a
// while is let go, and read again from the sheet when next drawn.
TEST(UiSprites, PicturesUnusedForAWhileAreLetGoAndComeBackWhenDrawn) {
  Sim sim(uitest::RegisterTypes);
  UiSprites& sprites = sim.engine().System<UiSystem>().Sprites();
  ASSERT_NE(sprites.Find("bg_menu"), nullptr);
  ASSERT_NE(sprites.Find("bg_menu")->texture, nullptr);
  ASSERT_NE(sprites.Find("button_normal")->texture, nullptr);
  sprites.Add("made", std::make_unique<render::Texture>(render::Image(4, 4)));
  EXPECT_EQ(sprites.LoadedPictures(), 3);
  for (int frame = 0; frame < UiSprites::kIdleFrames; ++frame) {
    sprites.Find("button_normal");  // drawn every frame
    EXPECT_EQ(sprites.EndDrawnFrame(), 0) << frame;
  }
  sprites.Find("button_normal");
  EXPECT_EQ(sprites.EndDrawnFrame(), 1);  // the background, idle one frame too long
  EXPECT_EQ(sprites.LoadedPictures(), 2);  // the button, and the picture made in memory (it cannot be read again)
  const UiSprites::Resolved* again = sprites.Find("bg_menu");
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->texture, nullptr);
  EXPECT_EQ(again->texture->Width(), 1024);
}

}  // namespace
}  // namespace sky
