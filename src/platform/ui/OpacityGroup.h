// Opacity and input for a widget subtree: alpha multiplies every graphic below; interactable false makes the
// selectables below ignore presses; blocksRaycasts false lets pointers pass through the subtree to whatever
// lies beneath. Panels fade and lock with it (tweens use Opacity/SetOpacity).
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class Node;

class OpacityGroup : public Component {
 public:
  float alpha = 1.0f;               // = 1, 0..1
  bool interactable = true;         // = true
  bool blocksRaycasts = true;       // = true
  bool ignoreParentGroups = false;  // = false: groups above are not applied below this one

  static void Reflect(auto& r) {
    r.Field("alpha", &OpacityGroup::alpha).Range(0, 1);
    r.Field("interactable", &OpacityGroup::interactable);
    r.Field("blocksRaycasts", &OpacityGroup::blocksRaycasts);
    r.Field("ignoreParentGroups", &OpacityGroup::ignoreParentGroups);
  }

  float Opacity() const { return alpha; }
  void SetOpacity(float a);

  // What the groups on `node` and above allow (enabled groups only; a group with ignoreParentGroups ends the
  // walk up).
  static bool AllowsInteraction(const Node& node);
  static bool BlocksRaycasts(const Node& node);
  static float EffectiveAlpha(const Node& node);
};

}  // namespace sky
