#include "menu/MenuFocus.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiRequests.h"

#include <cmath>
#include <limits>

#include "menu/JetSelection.h"
#include "menu/MenuPannel.h"
#include "menu/MenueManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace sky {
namespace {

bool OnScreen(const Node& n) {
  const UiRect* r = n.Get<UiRect>();
  if (!r || !r->LaidOut()) return false;
  const Vec2 c = r->ScreenCenter();
  const glm::vec2 screen = Input::ScreenSize();
  return c.x >= 0 && c.y >= 0 && (screen.x <= 0 || c.x <= screen.x) && (screen.y <= 0 || c.y <= screen.y);
}

void Collect(Node& root, std::vector<Selectable*>& out) {
  for (Button* b : root.GetAllInChildren<Button>())
    if (b->IsActiveAndEnabled() && b->IsInteractable() && OpacityGroup::EffectiveAlpha(b->GetNode()) > 0.5f &&
        OnScreen(b->GetNode()))
      out.push_back(b);
  for (Toggle* t : root.GetAllInChildren<Toggle>())
    if (t->IsActiveAndEnabled() && t->IsInteractable() && OnScreen(t->GetNode())) out.push_back(t);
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
  if (scope) Collect(*scope, out);
  bool prompt = false;
  for (const Ref<Node>& p : prompts)
    if (Node* n = p.Get(); n && n == scope) prompt = true;
  if (!prompt)
    for (const Ref<Node>& b : bars)
      if (Node* n = b.Get(); n && n->ActiveInHierarchy()) Collect(*n, out);
  return out;
}

void MenuFocus::Move(Vec2 direction) {
  const std::vector<Selectable*> all = Candidates();
  if (all.empty()) return;
  Selectable* from = focused_.Get();
  bool stillThere = false;
  for (Selectable* s : all) stillThere |= s == from;
  if (!from || !stillThere) {
    focused_ = Ref<Selectable>(all.front());
    return;
  }
  const Vec2 at = from->GetNode().Get<UiRect>()->ScreenCenter();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : all) {
    if (s == from) continue;
    const Vec2 d = s->GetNode().Get<UiRect>()->ScreenCenter() - at;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.0f * across;  // prefer what lies straight ahead
    if (score < bestScore) bestScore = score, best = s;
  }
  if (best) focused_ = Ref<Selectable>(best);
}

void MenuFocus::Press() {
  Selectable* s = focused_.Get();
  if (!s) return;
  if (auto* b = dynamic_cast<Button*>(s)) b->Click();
  else if (auto* t = dynamic_cast<Toggle*>(s)) t->SetIsOn(!t->IsOn());
}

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
  const bool left = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A);
  const bool right = Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D);
  const bool up = Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::W);
  const bool down = Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::S);
  // The d-pad and the stick come through the named axes: an edge past the dead zone is one step.
  const Vec2 stick{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  const bool keyStep = left || right || up || down;
  Vec2 dir{0.0f};
  if (keyStep) {
    dir = {right ? 1.0f : left ? -1.0f : 0.0f, up ? 1.0f : down ? -1.0f : 0.0f};
  } else {
    if (std::fabs(stick.x) > kStickDeadZone && std::fabs(lastStick_.x) <= kStickDeadZone) dir.x = stick.x > 0 ? 1.0f : -1.0f;
    if (std::fabs(stick.y) > kStickDeadZone && std::fabs(lastStick_.y) <= kStickDeadZone) dir.y = stick.y > 0 ? 1.0f : -1.0f;
  }
  lastStick_ = stick;
  if (Input::GetMouseButtonDown(0) || Input::TouchCount() > 0) visible_ = false;

  MenuPannel* nav = MenuPannel::instance.Get();
  JetSelection* hangar = JetSelection::instance.Get();
  const bool inHangar = nav && hangar && nav->Top() == hangar && Scope() == &hangar->GetNode();
  if (inHangar && dir.x != 0.0f && dir.y == 0.0f) {
    if (SwipeJets* c = hangar->carousel.Get()) c->Step(dir.x > 0 ? 1 : -1);
  } else if (dir.x != 0.0f || dir.y != 0.0f) {
    if (visible_ || !focused_.Get()) Move(dir);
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
  Selectable* s = focused_.Get();
  bool valid = false;
  if (s && visible_)
    for (Selectable* c : Candidates()) valid |= c == s;
  frame->SetActive(valid);
  if (!valid) return;
  UiRect* target = s->GetNode().Get<UiRect>();
  UiRect* rect = frame->Get<UiRect>();
  Node* parent = frame->Parent();
  UiRect* parentRect = parent ? parent->Get<UiRect>() : nullptr;
  if (!target || !rect || !parentRect) return;
  // Corners on the screen into the frame parent's units (the frame's anchors are at the parent's centre).
  const auto corners = target->ScreenCorners();
  const Vec2 lo = parentRect->ScreenToLocal(corners[0]);
  const Vec2 hi = parentRect->ScreenToLocal(corners[2]);
  const Vec2 centreOfParent = parentRect->LocalRect().Center();
  rect->SetAnchoredPosition((lo + hi) * 0.5f - centreOfParent);
  rect->SetSizeDelta(glm::abs(hi - lo) + Vec2{kFramePadding * 2});
}

}  // namespace sky
