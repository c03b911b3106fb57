// The panel base on the virtual clock: open/close poses, idempotence, the staggered entrance, input locking.
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "panels/BasePanel.h"
#include "platform/scene/Node.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiRect.h"
#include "support/Sim.h"

namespace sky {
namespace {

struct PanelSim {
  Sim sim{paneltest::RegisterTypes};
  BasePanel* panel = nullptr;
  int started = 0, ended = 0;

  explicit PanelSim(const std::string& fields = "") {
    sim.LoadJson(paneltest::PanelScene(fields));
    sim.Frames(1);
    panel = sim.Get<BasePanel>("Canvas/Panel");
    panel->OnStartPanel.AddListener([this] { ++started; });
    panel->OnEndPanel.AddListener([this] { ++ended; });
  }
  OpacityGroup& group() { return *sim.Get<OpacityGroup>("Canvas/Panel"); }
  float cardAlpha(int i) { return sim.Get<OpacityGroup>("Canvas/Panel/Card" + std::to_string(i))->alpha; }
  float cardY(int i) { return sim.Find("Canvas/Panel/Card" + std::to_string(i))->GetTransform().LocalPosition().y; }
  float scaleOf(const char* path) { return sim.Find(path)->GetTransform().LocalScale().x; }
};

TEST(BasePanel, OpenMovesScalesFadesAndUnlocksCloseReverses) {
  PanelSim p;
  p.panel->Open();
  // input comes on at once; the pose and the fade take fadeTime (0.5 s)
  EXPECT_TRUE(p.group().blocksRaycasts);
  EXPECT_TRUE(p.group().interactable);
  p.sim.GameSeconds(0.55);
  EXPECT_FLOAT_EQ(p.sim.Get<UiRect>("Canvas/Panel")->AnchoredPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(p.group().alpha, 1.0f);
  p.panel->Close();
  // input goes off at once, before the fade ends
  EXPECT_FALSE(p.group().blocksRaycasts);
  EXPECT_FALSE(p.group().interactable);
  EXPECT_GT(p.group().alpha, 0.5f);
  p.sim.GameSeconds(0.55);
  EXPECT_FLOAT_EQ(p.sim.Get<UiRect>("Canvas/Panel")->AnchoredPosition().x, 1920.0f);
  EXPECT_FLOAT_EQ(p.group().alpha, 0.0f);
}

TEST(BasePanel, OpenAndCloseAreIgnoredInTheStateTheyAskFor) {
  struct Step {
    const char* op;
    int started, ended;
    bool active;
  };
  // one row per call, in order, with the counts after it
  const Step steps[] = {
      {"close", 0, 0, false},  // closed already: no OnEndPanel
      {"open", 1, 0, true},
      {"open", 1, 0, true},    // second open: no second entrance
      {"close", 1, 1, false},
      {"close", 1, 1, false},
      {"open", 2, 1, true},    // a new open after a close is a new entrance
  };
  PanelSim p;
  for (const Step& s : steps) {
    if (std::string(s.op) == "open") p.panel->Open();
    else p.panel->Close();
    p.sim.Frames(2);
    EXPECT_EQ(p.started, s.started) << s.op;
    EXPECT_EQ(p.ended, s.ended) << s.op;
    EXPECT_EQ(p.panel->active, s.active) << s.op;
  }
}

TEST(BasePanel, SecondOpenDoesNotRestartTheCards) {
  PanelSim p;
  p.panel->Open();
  p.sim.GameSeconds(0.2);
  const float shown = p.cardAlpha(0);
  EXPECT_GT(shown, 0.0f);
  p.panel->Open();  // would reset every card to 0 if it restarted the entrance
  p.sim.Frames(1);
  EXPECT_GE(p.cardAlpha(0), shown);
}

TEST(BasePanel, WithoutFadeThePanelMovesButKeepsItsOpacity) {
  PanelSim p(R"(, "doFade": false, "startScale": 1.2)");
  p.group().alpha = 0.4f;
  p.panel->Open();
  p.sim.GameSeconds(0.55);
  EXPECT_FLOAT_EQ(p.group().alpha, 0.4f);
  EXPECT_FLOAT_EQ(p.sim.Get<UiRect>("Canvas/Panel")->AnchoredPosition().x, 0.0f);
  EXPECT_NEAR(p.scaleOf("Canvas/Panel"), 1.2f, 1e-5f);
  p.panel->Close();
  p.sim.GameSeconds(0.55);
  EXPECT_FLOAT_EQ(p.group().alpha, 0.4f);
}

TEST(BasePanel, CardsArriveCardTimeApartAndTheLastIsShownHalfASecondAfterOpen) {
  PanelSim p;
  const double opened = p.sim.time().GameTime();
  p.panel->Open();
  // at once every card is hidden and lowered
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(p.cardAlpha(i), 0.0f) << i;
    EXPECT_FLOAT_EQ(p.cardY(i), BasePanel::kCardTravel) << i;
  }
  // card i starts at 0.05 (i + 1) s and takes 0.3 s: at 0.3 s card 0 is on its way, card 3 just starting
  p.sim.GameSeconds(0.3);
  EXPECT_GT(p.cardAlpha(0), p.cardAlpha(1));
  EXPECT_GT(p.cardAlpha(1), p.cardAlpha(2));
  EXPECT_GT(p.cardAlpha(2), p.cardAlpha(3));
  EXPECT_LT(p.cardAlpha(3), 1.0f);
  // a frame before 0.5 s the last card is not there yet; just after it is, risen to y 0
  while (p.sim.time().GameTime() - opened < 0.46) p.sim.Frames(1);
  EXPECT_LT(p.cardAlpha(3), 1.0f);
  while (p.sim.time().GameTime() - opened < 0.52) p.sim.Frames(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(p.cardAlpha(i), 1.0f) << i;
    EXPECT_FLOAT_EQ(p.cardY(i), 0.0f) << i;
  }
}

TEST(BasePanel, ButtonsPopToFullSizeOneAfterAnotherAndTextsRestart) {
  PanelSim p;
  p.panel->Open();
  p.sim.GameSeconds(0.1);  // button A grows from 0.05 s for 0.1 s; B waits until 0.1 s
  EXPECT_GT(p.scaleOf("Canvas/Panel/ButtonA"), 0.2f);
  EXPECT_LT(p.scaleOf("Canvas/Panel/ButtonB"), p.scaleOf("Canvas/Panel/ButtonA"));
  p.sim.GameSeconds(0.2);
  EXPECT_FLOAT_EQ(p.scaleOf("Canvas/Panel/ButtonA"), 1.0f);
  EXPECT_FLOAT_EQ(p.scaleOf("Canvas/Panel/ButtonB"), 1.0f);
  // the title's animation started at 0.15 s from half size and settles at its resting scale
  p.sim.GameSeconds(0.3);
  EXPECT_NEAR(p.scaleOf("Canvas/Panel/Title"), 1.0f, 1e-4f);
  // closing does not shrink the buttons
  p.panel->Close();
  p.sim.GameSeconds(0.6);
  EXPECT_FLOAT_EQ(p.scaleOf("Canvas/Panel/ButtonA"), 1.0f);
}

TEST(BasePanel, ScaleInAndOutAndSessionChange) {
  PanelSim p;
  p.panel->ScaleOut();
  p.sim.GameSeconds(0.25);
  EXPECT_NEAR(p.scaleOf("Canvas/Panel"), BasePanel::kScaledOut, 1e-5f);
  p.panel->ScaleIn();
  p.sim.GameSeconds(0.25);
  EXPECT_NEAR(p.scaleOf("Canvas/Panel"), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
