#include "objectives/TutorialPanel.h"

#include "platform/scene/Node.h"

namespace sky {
namespace {

void SetAll(const std::vector<Ref<Node>>& nodes, bool active) {
  for (const Ref<Node>& r : nodes)
    if (Node* n = r.Get()) n->SetActive(active);
}

}  // namespace

void TutorialPanel::OnEnabled() {
  SetAll(toTurnoff_Enable, false);
  SetAll(toTurnOn_Enable, true);
}

void TutorialPanel::OnDisabled() {
  // Going away with its scene is not the player hiding the panel.
  if (GetNode().IsDestroyed() || !ActsWhenHidden()) return;
  SetAll(toTurnOn_Disable, true);
  SetAll(toTurnoff_Disable, false);
}

}  // namespace sky
