// Shows `targetObject` while its toggle is off and hides it while on; the scene binds OnToggleValue to the
// toggle's value change.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class ToggleController final : public Component {
 public:
  Ref<Node> targetObject;

  static void Reflect(auto& r) {
    r.Field("targetObject", &ToggleController::targetObject);
    r.Op("OnToggleValue", &ToggleController::OnToggleValue);
  }

  void OnToggleValue(bool isOn) {
    if (Node* target = targetObject.Get()) target->SetActive(!isOn);
  }
};

}  // namespace sky
