// The hangar's snapping carousel of helicopter cards. The scroll bar's value (0 first card .. 1 last) places
// the strip; while the player drags it follows the finger, and once let go it eases 10 % a frame to the snap
// position nearest to where it was left. The centred card grows to full size, the others shrink to 0.8.
// Cards passing an end of the strip fade out (edgeFade). Only the cards shown count (a level may hide cards of other types). Arrows, a swipe past the threshold and
// the mouse wheel turn it a card at a time; when it comes to rest on a card the panel chooses that card.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiRect.h"

namespace sky {

struct PointerEvent;

class SwipeJets final : public Component {
 public:
  static constexpr float kEase = 0.1f;         // share of the way to the target per frame
  static constexpr float kCentredScale = 1.0f;
  static constexpr float kSideScale = 0.8f;
  static constexpr float kRestTolerance = 0.002f;

  Ref<ScrollBar> scrollBar;    // value 0..1 across the shown cards
  Ref<UiRect> content;         // the cards' parent (its active children are the shown cards)
  float cardSpacing = 380;     // = 380 design units between two card centres
  float edgeFade = 0;          // = 0 design units, 0..: a card fades out over this much of it past an end of
                               // the strip (its OpacityGroup), so the strip's edge does not read as a cut; 0: none
  float scroll_pos = 0;        // the last position held by the player (or asked by an arrow)
  std::vector<float> pos;      // snap positions, one per shown card

  static void Reflect(auto& r) {
    r.Field("scrollBar", &SwipeJets::scrollBar);
    r.Field("content", &SwipeJets::content);
    r.Field("cardSpacing", &SwipeJets::cardSpacing).Min(1);
    r.Field("edgeFade", &SwipeJets::edgeFade).Min(0);
    r.Field("scroll_pos", &SwipeJets::scroll_pos);
    r.Op("Next", &SwipeJets::Next);
    r.Op("Previous", &SwipeJets::Previous);
  }

  void OnFrame();
  void OnDragBegin(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnDragEnd(const PointerEvent& e);

  void Next() { Step(1); }
  void Previous() { Step(-1); }
  // Moves the target one shown card on (+1) or back (-1); the wheel and the arrow keys call it too.
  void Step(int direction);
  // Puts the carousel straight on the card with this scene index (no easing), when it is shown.
  void CentreOn(int cardIndex, bool instant);
  // The shown cards' nodes, in order.
  std::vector<Node*> ShownCards() const;
  // Index among the shown cards whose window holds `value`, or -1.
  int ShownIndexAt(float value) const;
  bool Held() const { return held_; }
  float Value() const;

 private:
  void SetValue(float v);
  void LayOutCards(const std::vector<Node*>& cards);
  bool held_ = false;
  float dragStartValue_ = 0;
  int settled_ = -1;
};

}  // namespace sky
