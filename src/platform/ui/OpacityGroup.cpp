#include "platform/ui/OpacityGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

namespace sky {

void OpacityGroup::SetOpacity(float a) { alpha = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

namespace {
template <class F>
void WalkGroups(const Node& node, F&& visit) {
  for (const Node* n = &node; n; n = n->Parent()) {
    for (OpacityGroup* g : n->GetAll<OpacityGroup>()) {
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

bool OpacityGroup::AllowsInteraction(const Node& node) {
  bool ok = true;
  WalkGroups(node, [&](const OpacityGroup& g) { return ok = g.interactable; });
  return ok;
}

bool OpacityGroup::BlocksRaycasts(const Node& node) {
  bool ok = true;
  WalkGroups(node, [&](const OpacityGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

float OpacityGroup::EffectiveAlpha(const Node& node) {
  float a = 1.0f;
  WalkGroups(node, [&](const OpacityGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

}  // namespace sky
