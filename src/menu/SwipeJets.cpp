/*
 * Runs a card carousel from two numbers: the scroll bar's value, which places the cards, and
 * scroll_pos, the target the value eases towards. Each frame OnFrame rebuilds the snap positions,
 * moves the value unless a drag holds it, scales and lays out the cards, and tells the selection
 * panel when a new card comes to rest. Drags write the value directly, while arrows and CentreOn
 * set the target.
 */
#include "menu/SwipeJets.h"

#include <algorithm>
#include <cmath>

#include "menu/JetSelection.h"
#include "menu/JetSelectionButton.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/services/DeviceFacts.h"
#include "platform/ui/OpacityGroup.h"

namespace sky {

std::vector<Node*> SwipeJets::ShownCards() const {
  std::vector<Node*> out;
  if (UiRect* c = content.Get())
    for (Node* child : c->GetNode().Children())
      if (child->ActiveSelf()) out.push_back(child);
  return out;
}

float SwipeJets::Value() const {
  ScrollBar* bar = scrollBar.Get();
  return bar ? bar->Value() : 0.0f;
}

void SwipeJets::SetValue(float v) {
  if (ScrollBar* bar = scrollBar.Get()) bar->SetValueWithoutNotify(std::clamp(v, 0.0f, 1.0f));
}

int SwipeJets::ShownIndexAt(float value) const {
  const int n = static_cast<int>(pos.size());
  if (n == 1) return 0;
  const float d = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
  // Each window reaches half a step either side of its card, edges excluded. With 5 cards d is
  // 0.25, so card 2 at 0.5 holds values between 0.375 and 0.625; exactly 0.375 belongs to no card.
  for (int i = 0; i < n; ++i)
    if (pos[static_cast<size_t>(i)] - d / 2 < value && value < pos[static_cast<size_t>(i)] + d / 2) return i;
  // The ends: a value just past them belongs to the end card.
  if (n > 1 && value <= 0.0f) return 0;
  if (n > 1 && value >= 1.0f) return n - 1;
  return -1;
}

void SwipeJets::OnFrame() {
  const std::vector<Node*> cards = ShownCards();
  const int n = static_cast<int>(cards.size());
  // Rebuilt every frame because cards can be shown or hidden at any time, which changes both their
  // number and their spacing.
  pos.assign(static_cast<size_t>(n), 0.0f);
  if (n == 0) return;
  const float d = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
  for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = d * static_cast<float>(i);
  float value = Value();
  if (held_) {
    // The target follows the drag, so nothing jumps when the hold ends.
    scroll_pos = value;
  } else if (n == 1) {
    SetValue(0.0f);  // one card: nothing to snap between
    value = 0.0f;
  } else {
    for (float p : pos)
      if (p - d / 2 < scroll_pos && scroll_pos < p + d / 2) value += (p - value) * kEase;
    // A target at either end sits on the window's edge, which the strict test leaves out.
    if (scroll_pos <= 0.0f) value += (0.0f - value) * kEase;
    if (scroll_pos >= 1.0f) value += (1.0f - value) * kEase;
    SetValue(value);
  }
  // Once let go, the target decides which card grows, so scaling starts at once and does not wait
  // for the strip to arrive.
  const int centred = ShownIndexAt(held_ ? value : scroll_pos);
  for (int i = 0; i < n; ++i) {
    Transform& t = cards[static_cast<size_t>(i)]->GetTransform();
    const float goal = i == centred ? kCentredScale : kSideScale;
    Vec3 s = t.LocalScale();
    s.x += (goal - s.x) * kEase;
    s.y += (goal - s.y) * kEase;
    t.SetLocalScale(s);
  }
  LayOutCards(cards);
  // At rest on a card: the panel chooses it (a drag or an arrow picks a helicopter).
  if (!held_ && centred >= 0 && std::fabs(value - pos[static_cast<size_t>(centred)]) < kRestTolerance &&
      centred != settled_) {
    // Remembered so that the panel is told once per arrival, not on every frame the card stays at
    // rest.
    settled_ = centred;
    JetSelection* panel = JetSelection::instance.Get();
    JetSelectionButton* card = cards[static_cast<size_t>(centred)]->Get<JetSelectionButton>();
    if (panel && card && panel->active) panel->ChooseCard(card->cardIndex);
  }
}

void SwipeJets::LayOutCards(const std::vector<Node*>& cards) {
  const int n = static_cast<int>(cards.size());
  const float span = cardSpacing * static_cast<float>(std::max(n - 1, 0));
  const UiRect* strip = GetNode().Get<UiRect>();
  const float halfStrip = strip ? strip->Size().x * 0.5f : 0.0f;
  for (int i = 0; i < n; ++i) {
    Node& card = *cards[static_cast<size_t>(i)];
    UiRect* r = card.Get<UiRect>();
    if (!r) continue;
    // With 5 cards 380 apart the span is 1520; at value 0.5 card 2 sits at 0 and card 3 at 380.
    const float x = cardSpacing * static_cast<float>(i) - Value() * span;
    r->SetAnchoredPosition({x, r->AnchoredPosition().y});
    OpacityGroup* group = card.Get<OpacityGroup>();
    if (!group || edgeFade <= 0 || halfStrip <= 0) continue;
    // How far the card's outer side has gone past the strip's end; squared, so a card half gone is faint.
    const float past = std::fabs(x) + r->Size().x * 0.5f * card.GetTransform().LocalScale().x - halfStrip;
    // Half of edgeFade past the end leaves 0.5, which squared gives an opacity of 0.25.
    const float left = 1.0f - std::clamp(past / edgeFade, 0.0f, 1.0f);
    group->SetOpacity(left * left);
  }
}

void SwipeJets::Step(int direction) {
  const int n = static_cast<int>(pos.empty() ? ShownCards().size() : pos.size());
  if (n <= 1) return;
  const float d = 1.0f / static_cast<float>(n - 1);
  int at = ShownIndexAt(scroll_pos);
  // On a window edge, or before the first frame has filled pos, no index is found, so the nearest
  // card is worked out by rounding: 0.375 / 0.25 = 1.5 gives card 2.
  if (at < 0) at = static_cast<int>(std::lround(scroll_pos / d));
  const int next = std::clamp(at + direction, 0, n - 1);
  // Only the target moves here; OnFrame brings the strip to it.
  scroll_pos = d * static_cast<float>(next);
}

void SwipeJets::CentreOn(int cardIndex, bool instant) {
  const std::vector<Node*> cards = ShownCards();
  const int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) {
    JetSelectionButton* card = cards[static_cast<size_t>(i)]->Get<JetSelectionButton>();
    if (!card || card->cardIndex != cardIndex) continue;
    scroll_pos = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    // Marking the card as settled keeps OnFrame from choosing it again through the panel when the
    // strip arrives.
    settled_ = i;
    if (instant) {
      // The value must be set before LayOutCards, which reads it back to place the cards.
      SetValue(scroll_pos);
      for (int k = 0; k < n; ++k) {
        const float s = k == i ? kCentredScale : kSideScale;
        cards[static_cast<size_t>(k)]->GetTransform().SetLocalScale({s, s, 1});
      }
      LayOutCards(cards);
    }
    return;
  }
}

void SwipeJets::OnDragBegin(const PointerEvent&) {
  held_ = true;
  dragStartValue_ = Value();
}

void SwipeJets::OnDrag(const PointerEvent& e) {
  const int n = static_cast<int>(ShownCards().size());
  if (n <= 1) return;
  const float scale = GetTransform().LossyScale().x;
  const float dx = (e.position.x - e.pressPosition.x) / (scale > 0 ? scale : 1.0f);
  // Dragging one card spacing to the left moves the value one step up: with 5 cards, -380 units
  // add 380 / 1520 = 0.25.
  SetValue(dragStartValue_ - dx / (cardSpacing * static_cast<float>(n - 1)));
}

void SwipeJets::OnDragEnd(const PointerEvent& e) {
  held_ = false;
  scroll_pos = Value();
  // A quick swipe that did not reach the next card's window still turns one card.
  const int width = GetEngine().System<DeviceFacts>().ScreenWidth();
  const float threshold = static_cast<float>(std::max(width / 15, 1));
  const float dx = e.position.x - e.pressPosition.x;
  const int before = ShownIndexAt(dragStartValue_);
  if (std::fabs(dx) > threshold && before >= 0 && ShownIndexAt(scroll_pos) == before) {
    // Starts from the centre of the card the drag began on, so Step goes to its direct neighbour.
    // A drag that already reached another card's window skips this and snaps there.
    scroll_pos = pos.empty() ? 0.0f : pos[static_cast<size_t>(before)];
    Step(dx < 0 ? 1 : -1);
  }
}

}  // namespace sky
