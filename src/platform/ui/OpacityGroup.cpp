/*
 * Answers opacity and input queries by walking from a node up through its parents on each call; no
 * result is cached, so a changed group counts from the next query.
 */
#include "platform/ui/OpacityGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/ui/NodeComponents.h"

namespace sky {

// std::clamp would pass NaN through, so it becomes 0 first.
void OpacityGroup::SetOpacity(float a) { alpha = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

namespace {
template <class F>
void WalkGroups(const Node& node, F&& visit) {
  bool done = false;
  for (const Node* n = &node; n && !done; n = n->Parent()) {
    ForEachComponent<OpacityGroup>(*n, [&](const OpacityGroup& g) {
      // A disabled group is skipped whole, its ignoreParentGroups included.
      if (!g.Enabled()) return true;
      done = !visit(g) || g.ignoreParentGroups;
      return !done;
    });
  }
}
}  // namespace

bool OpacityGroup::AllowsInteraction(const Node& node) {
  bool ok = true;
  // The assigned value is also returned, so the first group that refuses ends the walk.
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
