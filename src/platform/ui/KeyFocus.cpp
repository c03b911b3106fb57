/*
 * Focus moves over a candidate list that the caller gathers with Collect and hands to Move, which
 * compares the screen centres of the widgets. ReadStep supplies the direction and remembers the
 * stick between calls; apart from the focused widget, that is the only state kept. Press and
 * PlaceFrame act on one widget and need no list.
 */
#include "platform/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace sky {
namespace {

// Only the centre is tested, so a widget partly past the edge still counts. A screen size of 0 or
// less drops the upper bound on that axis.
bool OnScreen(const Node& n) {
  const UiRect* r = n.Get<UiRect>();
  if (!r || !r->LaidOut()) return false;
  const Vec2 c = r->ScreenCenter();
  const glm::vec2 screen = Input::ScreenSize();
  return c.x >= 0 && c.y >= 0 && (screen.x <= 0 || c.x <= screen.x) && (screen.y <= 0 || c.y <= screen.y);
}

}  // namespace

// Appends without clearing `out`. Buttons go in before toggles, so Move's fallback to the first
// candidate picks a button whenever there is one.
void KeyFocus::Collect(Node& root, std::vector<Selectable*>& out) {
  for (Button* b : root.GetAllInChildren<Button>())
    if (b->IsActiveAndEnabled() && b->IsInteractable() && OpacityGroup::EffectiveAlpha(b->GetNode()) > 0.5f &&
        OnScreen(b->GetNode()))
      out.push_back(b);
  for (Toggle* t : root.GetAllInChildren<Toggle>())
    if (t->IsActiveAndEnabled() && t->IsInteractable() && OnScreen(t->GetNode())) out.push_back(t);
}

bool KeyFocus::Contains(const std::vector<Selectable*>& all, const Selectable* s) {
  return s && std::find(all.begin(), all.end(), s) != all.end();
}

Vec2 KeyFocus::ReadStep() {
  const bool left = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A);
  const bool right = Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D);
  const bool up = Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::W);
  const bool down = Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::S);
  // The d-pad and the stick come through the named axes: an edge past the dead zone is one step.
  const Vec2 stick{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  Vec2 dir{0.0f};
  if (left || right || up || down) {
    dir = {right ? 1.0f : left ? -1.0f : 0.0f, up ? 1.0f : down ? -1.0f : 0.0f};
  } else {
    if (std::fabs(stick.x) > kStickDeadZone && std::fabs(lastStick_.x) <= kStickDeadZone) dir.x = stick.x > 0 ? 1.0f : -1.0f;
    if (std::fabs(stick.y) > kStickDeadZone && std::fabs(lastStick_.y) <= kStickDeadZone) dir.y = stick.y > 0 ? 1.0f : -1.0f;
  }
  // Stored even when keys decided the step, so a stick pushed during a key press is not taken for
  // a new push on the next call.
  lastStick_ = stick;
  return dir;
}

bool KeyFocus::PointerUsed() { return Input::GetMouseButtonDown(0) || Input::TouchCount() > 0; }

void KeyFocus::Move(const std::vector<Selectable*>& all, Vec2 direction) {
  if (all.empty()) return;
  Selectable* from = focused_.Get();
  if (!Contains(all, from)) {
    focused_ = Ref<Selectable>(all.front());
    return;
  }
  // The rect is used without a null check: candidates must have a UiRect, which Collect ensures
  // through OnScreen.
  const Vec2 at = from->GetNode().Get<UiRect>()->ScreenCenter();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : all) {
    if (s == from) continue;
    const Vec2 d = s->GetNode().Get<UiRect>()->ScreenCenter() - at;
    const float along = d.x * direction.x + d.y * direction.y;
    // Skips widgets behind, level with or at most one pixel ahead. A zero direction therefore
    // leaves a valid focus where it is.
    if (along <= 1.0f) continue;
    // Moving right, a widget at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30
    // = 120, so the one straight ahead wins.
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.0f * across;  // prefer what lies straight ahead
    if (score < bestScore) bestScore = score, best = s;
  }
  if (best) focused_ = Ref<Selectable>(best);
}

void KeyFocus::Press() const {
  Selectable* s = focused_.Get();
  if (!s) return;
  if (auto* b = dynamic_cast<Button*>(s)) b->Click();
  else if (auto* t = dynamic_cast<Toggle*>(s)) t->SetIsOn(!t->IsOn());
}

void KeyFocus::PlaceFrame(Node* frame, Selectable* over) {
  if (!frame) return;
  frame->SetActive(over != nullptr);
  if (!over) return;
  UiRect* target = over->GetNode().Get<UiRect>();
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
  // Padding counts on both sides: a 100 by 40 target gives a 128 by 68 frame.
  rect->SetSizeDelta(glm::abs(hi - lo) + Vec2{kFramePadding * 2});
}

}  // namespace sky
