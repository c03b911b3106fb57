#include "hud/HudFocus.h"

#include "hud/UI_Manager.h"
#include "platform/input/Input.h"

namespace sky {
namespace {

Node* Up(Node* n) { return n && n->ActiveInHierarchy() ? n : nullptr; }

}  // namespace

Node* HudFocus::Screen() const {
  const UI_Manager* hud = GetNode().Get<UI_Manager>();
  if (!hud) return nullptr;
  if (Node* n = Up(hud->pause_UI.Get())) return n;
  if (Node* n = Up(hud->Breafing_UI.Get())) return n;
  if (Node* over = Up(hud->gameOver_UI.Get())) {
    // The completion panel (child 1) before the failure panel (child 0), as Submit answers them.
    if (Node* n = Up(over->Child(1))) return n;
    if (Node* n = Up(over->Child(0))) return n;
  }
  return nullptr;
}

std::vector<Selectable*> HudFocus::Candidates() const {
  std::vector<Selectable*> out;
  if (Node* screen = Screen()) KeyFocus::Collect(*screen, out);
  return out;
}

Selectable* HudFocus::StartOn(const std::vector<Selectable*>& all) const {
  for (const Ref<Button>& b : startOn)
    if (KeyFocus::Contains(all, b.Get())) return b.Get();
  return all.empty() ? nullptr : all.front();
}

void HudFocus::Follow() {
  Node* screen = Screen();
  if (screen == screen_.Get()) return;
  // A new screen starts without a frame: Submit keeps answering it as it does for a pointer player.
  screen_ = Ref<Node>(screen);
  focus_.Focus(nullptr);
  visible_ = false;
}

bool HudFocus::Shown() const {
  return visible_ && Screen() == screen_.Get() && KeyFocus::Contains(Candidates(), focus_.Focused());
}

bool HudFocus::Step() {
  const Vec2 dir = focus_.ReadStep();  // read while flying too, so a held stick is no step on the next screen
  if (KeyFocus::PointerUsed()) visible_ = false;
  Follow();
  bool took = false;
  if (screen_.Get()) {
    if (dir.x != 0.0f || dir.y != 0.0f) {
      const std::vector<Selectable*> all = Candidates();
      if (!KeyFocus::Contains(all, focus_.Focused())) focus_.Focus(StartOn(all));
      else if (visible_) focus_.Move(all, dir);
      visible_ = focus_.Focused() != nullptr;
    }
    if (Input::GetButtonDown("Submit") && Shown()) {
      focus_.Press();
      took = true;
    }
  }
  Follow();  // the press may have changed the screen
  PlaceFrame();
  return took;
}

void HudFocus::Hide() {
  visible_ = false;
  PlaceFrame();
}

void HudFocus::PlaceFrame() const {
  KeyFocus::PlaceFrame(focusFrame.Get(), Shown() ? focus_.Focused() : nullptr);
}

}  // namespace sky
