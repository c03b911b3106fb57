// Reveals a list of child elements strictly one after another when first activated: each fades in (an
// OpacityGroup is added where missing), then grows to punchScale, then the next waits fadeDelay. Frame by
// frame on game time.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;
class OpacityGroup;

class PanelAnimation final : public Component {
 public:
  float fadeInDuration = 0.5f;  // = 0.5 s
  float fadeDelay = 0.2f;       // = 0.2 s after each element
  float punchDuration = 0.3f;   // = 0.3 s
  float punchScale = 1.0f;      // = 1, uniform scale each element ends at
  std::vector<Ref<Node>> elements;  // revealed in order; the component's own node is skipped

  static void Reflect(auto& r) {
    r.Field("fadeInDuration", &PanelAnimation::fadeInDuration).Min(0);
    r.Field("fadeDelay", &PanelAnimation::fadeDelay).Min(0);
    r.Field("punchDuration", &PanelAnimation::punchDuration).Min(0);
    r.Field("punchScale", &PanelAnimation::punchScale).Min(0);
    r.Field("elements", &PanelAnimation::elements);
  }

  void OnFirstActivated();

 private:
  Sequence AnimatePanel();
  Sequence FadeIn(Ref<Node> element);
  Sequence Punch(Ref<Node> element);
  Ref<OpacityGroup> canvasGroup_;
};

}  // namespace sky
