#include "settings/ActionButtons.h"

#include "hud/HudFocus.h"
#include "hud/UI_Manager.h"
#include "platform/input/Input.h"

namespace sky {
namespace {

bool Shown(const Ref<Node>& node) {
  const Node* n = node.Get();
  return n && n->ActiveInHierarchy();
}

}  // namespace

void PressHudButtonsFromBindings() {
  UI_Manager* hud = UI_Manager::instance.Get();
  if (!hud) return;
  HudFocus* focus = hud->GetNode().Get<HudFocus>();
  const bool focusPressed = focus && focus->Step();
  if (Input::GetButtonDown("Pause")) {
    if (Shown(hud->pause_UI)) {
      hud->OnResumeGame();
    } else if (Shown(hud->gamePlay_UI)) {
      hud->OnPauseButton();
    }
    return;
  }
  // Return (or pad A) answers the screen in front: the button under a shown focus frame, else the briefing's
  // go, the completion's continue, the failure's restart, so a keyboard alone gets through a level.
  if (Input::GetButtonDown("Submit")) {
    if (focusPressed) return;
    const Node* over = hud->gameOver_UI.Get();
    if (Shown(hud->Breafing_UI)) {
      hud->OnConfirmBreafing();
    } else if (over && over->ActiveInHierarchy() && over->Child(1) && over->Child(1)->ActiveInHierarchy()) {
      hud->OnContinueButton();
    } else if (over && over->ActiveInHierarchy() && over->Child(0) && over->Child(0)->ActiveInHierarchy()) {
      hud->RestartMission();
    }
    return;
  }
  if (!Shown(hud->gamePlay_UI)) return;
  if (Input::GetButtonDown("Engine")) {
    if (Toggle* engine = hud->isEngine.Get()) engine->SetIsOn(!engine->IsOn());
  }
  if (Input::GetButtonDown("Cargo")) hud->OnCargoButton();
  if (Input::GetButtonDown("Spray")) hud->OnSprayButton();
  if (Input::GetButtonDown("Camera")) hud->OnCameraButton();
}

void HideHudFocus() {
  UI_Manager* hud = UI_Manager::instance.Get();
  if (HudFocus* focus = hud ? hud->GetNode().Get<HudFocus>() : nullptr) focus->Hide();
}

}  // namespace sky
