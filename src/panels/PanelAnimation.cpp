/*
 * One outer sequence walks the elements and awaits FadeIn, Punch and the pause in turn, which is
 * what keeps the reveals from overlapping. With the default times each element takes about 0.5 +
 * 0.3 + 0.2 = 1 s. Elements are held by Ref and looked up again after every wait, since a node may
 * be gone by the next frame.
 */
#include "panels/PanelAnimation.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/OpacityGroup.h"

namespace sky {

void PanelAnimation::OnFirstActivated() {
  canvasGroup_ = Ref<OpacityGroup>(GetNode().Get<OpacityGroup>());
  StartSequence(AnimatePanel());
}

Sequence PanelAnimation::AnimatePanel() {
  // A copy, so a change to elements during the waits cannot invalidate the loop.
  const std::vector<Ref<Node>> list = elements;
  for (const Ref<Node>& ref : list) {
    Node* element = ref.Get();
    if (!element || element == &GetNode()) continue;
    co_await FadeIn(ref);
    co_await Punch(ref);
    co_await Seconds(fadeDelay);
  }
}

Sequence PanelAnimation::FadeIn(Ref<Node> ref) {
  Node* element = ref.Get();
  if (!element) co_return;
  OpacityGroup* group = element->Get<OpacityGroup>();
  if (!group) group = element->Add<OpacityGroup>();
  Ref<OpacityGroup> groupRef(group);
  // Made transparent before it is activated, otherwise it could flash at full opacity.
  group->SetOpacity(0.0f);
  element->SetActive(true);
  float elapsed = 0.0f;
  while (elapsed < fadeInDuration) {
    if (OpacityGroup* g = groupRef.Get()) g->SetOpacity(std::clamp(elapsed / fadeInDuration, 0.0f, 1.0f));
    elapsed += GetEngine().GetTime().DeltaTime();
    co_await NextFrame{};
  }
  if (OpacityGroup* g = groupRef.Get()) g->SetOpacity(1.0f);
}

Sequence PanelAnimation::Punch(Ref<Node> ref) {
  Node* element = ref.Get();
  if (!element) co_return;
  const Vec3 from = element->GetTransform().LocalScale();
  const Vec3 to{punchScale};
  float elapsed = 0.0f;
  while (elapsed < punchDuration) {
    if (Node* n = ref.Get()) {
      const float f = std::clamp(elapsed / punchDuration, 0.0f, 1.0f);
      // Linear from the scale it had: from 0.5 to 1, halfway through gives 0.75.
      n->GetTransform().SetLocalScale(from + (to - from) * f);
    }
    elapsed += GetEngine().GetTime().DeltaTime();
    co_await NextFrame{};
  }
  if (Node* n = ref.Get()) n->GetTransform().SetLocalScale(to);
}

}  // namespace sky
