// The shared behaviour of tutorial panels: each time the panel is shown (its node activated) it hides
// `toTurnoff_Enable` and then shows `toTurnOn_Enable`; each time it is hidden it shows `toTurnOn_Disable`
// and then hides `toTurnoff_Disable` (panels that do something when hidden). Runs in the activation hooks.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {


class TutorialPanel : public Component {
 public:
  std::vector<Ref<Node>> toTurnOn_Enable;    // shown when the panel is shown (after the hide list)
  std::vector<Ref<Node>> toTurnoff_Enable;   // hidden when the panel is shown
  std::vector<Ref<Node>> toTurnOn_Disable;   // shown when the panel is hidden
  std::vector<Ref<Node>> toTurnoff_Disable;  // hidden when the panel is hidden (after the show list)

  template <class R>
  static void ReflectLists(R& r) {
    r.Field("toTurnOn_Enable", &TutorialPanel::toTurnOn_Enable);
    r.Field("toTurnoff_Enable", &TutorialPanel::toTurnoff_Enable);
    r.Field("toTurnOn_Disable", &TutorialPanel::toTurnOn_Disable);
    r.Field("toTurnoff_Disable", &TutorialPanel::toTurnoff_Disable);
  }

  void OnEnabled();
  void OnDisabled();

 protected:
  // False for panels that do nothing when hidden.
  virtual bool ActsWhenHidden() const { return true; }
};

}  // namespace sky
