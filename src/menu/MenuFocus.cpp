#include "menu/MenuFocus.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiRequests.h"

#include "menu/JetSelection.h"
#include "menu/MenuPannel.h"
#include "menu/MenueManager.h"
#include "panels/PersistenceCanvas.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sky {
namespace {

// The reward or unlock panel shown over every screen (the last one opened is on top), or null.
Node* RewardInFront() {
  PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get();
  if (!canvas) return nullptr;
  const Node& host = canvas->GetNode();
  for (int i = host.ChildCount() - 1; i >= 0; --i)
    if (Node* panel = host.Child(i); panel && panel->ActiveInHierarchy()) return panel;
  return nullptr;
}

// A finger at the widget's centre would meet it (not a panel drawn over it).
bool Uncovered(UiSystem& ui, const Selectable& widget) {
  const UiRect* rect = widget.GetNode().Get<UiRect>();
  const Node* hit = rect ? ui.NodeAt(rect->ScreenCenter()) : nullptr;
  return hit && (hit == &widget.GetNode() || hit->IsChildOf(widget.GetNode()));
}

}  // namespace

Node* MenuFocus::Scope() const {
  for (const Ref<Node>& p : prompts)
    if (Node* n = p.Get(); n && n->ActiveInHierarchy()) return n;
  MenuPannel* nav = MenuPannel::instance.Get();
  BasePanel* top = nav ? nav->Top() : nullptr;
  return top ? &top->GetNode() : nullptr;
}

std::vector<Selectable*> MenuFocus::Candidates() const {
  std::vector<Selectable*> out;
  Node* scope = Scope();
  if (scope) KeyFocus::Collect(*scope, out);
  bool prompt = false;
  for (const Ref<Node>& p : prompts)
    if (Node* n = p.Get(); n && n == scope) prompt = true;
  if (!prompt) {
    // The bar's widgets only where the top panel leaves them uncovered (the lucky wheel is drawn over it).
    std::vector<Selectable*> bar;
    for (const Ref<Node>& b : bars)
      if (Node* n = b.Get(); n && n->ActiveInHierarchy()) KeyFocus::Collect(*n, bar);
    UiSystem& ui = GetEngine().System<UiSystem>();
    for (Selectable* s : bar)
      if (Uncovered(ui, *s)) out.push_back(s);
  }
  return out;
}

void MenuFocus::Move(Vec2 direction) { focus_.Move(Candidates(), direction); }

void MenuFocus::Press() { focus_.Press(); }

void MenuFocus::Back() {
  MenueManager* menu = MenueManager::instance.Get();
  for (const Ref<Node>& p : prompts) {
    Node* n = p.Get();
    if (!n || !n->ActiveInHierarchy()) continue;
    if (menu && menu->exitPannel.Get() == n) menu->OnNo();
    else n->SetActive(false);
    return;
  }
  MenuPannel* nav = MenuPannel::instance.Get();
  if (nav && nav->panelQueue.size() > 1) {
    if (menu) menu->PlayBackButtonSound();
    nav->RemoveQueue();
    return;
  }
  if (menu) menu->ShowExitPrompt();
}

void MenuFocus::OnLateFrame() {
  // The settings panel is waiting for a key to bind: the key is not a menu move.
  if (GetEngine().System<UiRequests>().KeysHeld(GetEngine().GetTime().FrameCount())) return;
  const Vec2 dir = focus_.ReadStep();
  if (KeyFocus::PointerUsed()) visible_ = false;
  if (Node* reward = RewardInFront()) {
    // A reward or unlock panel over the menu answers Enter / A and Escape / B with its one button (continue,
    // ok); the menu beneath takes no keys until the panel is gone.
    std::vector<Selectable*> buttons;
    KeyFocus::Collect(*reward, buttons);
    if (!buttons.empty() && (Input::GetButtonDown("Submit") || Input::GetButtonDown("Cancel"))) {
      focus_.Focus(buttons.front());
      focus_.Press();
    }
    visible_ = false;
    PlaceFrame();
    return;
  }

  MenuPannel* nav = MenuPannel::instance.Get();
  JetSelection* hangar = JetSelection::instance.Get();
  const bool inHangar = nav && hangar && nav->Top() == hangar && Scope() == &hangar->GetNode();
  if (inHangar && dir.x != 0.0f && dir.y == 0.0f) {
    if (SwipeJets* c = hangar->carousel.Get()) c->Step(dir.x > 0 ? 1 : -1);
  } else if (dir.x != 0.0f || dir.y != 0.0f) {
    if (visible_ || !focus_.Focused()) Move(dir);
    visible_ = true;
  }
  if (inHangar)
    if (const float wheel = Input::MouseWheel(); wheel != 0.0f)
      if (SwipeJets* c = hangar->carousel.Get()) c->Step(wheel < 0 ? 1 : -1);
  if (Input::GetButtonDown("Submit") && visible_) Press();
  if (Input::GetButtonDown("Cancel")) Back();
  PlaceFrame();
}

void MenuFocus::PlaceFrame() {
  Node* frame = focusFrame.Get();
  if (!frame) return;
  Selectable* s = focus_.Focused();
  const bool valid = s && visible_ && KeyFocus::Contains(Candidates(), s);
  KeyFocus::PlaceFrame(frame, valid ? s : nullptr);
}

}  // namespace sky
