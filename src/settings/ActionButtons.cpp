#include "settings/ActionButtons.h"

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
  if (Input::GetButtonDown("Pause")) {
    if (Shown(hud->pause_UI)) {
      hud->OnResumeGame();
    } else if (Shown(hud->gamePlay_UI)) {
      hud->OnPauseButton();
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

}  // namespace sky
