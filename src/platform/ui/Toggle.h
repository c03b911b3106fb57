// An on/off switch: a click flips `isOn` and runs the value-changed list with the new value (handlers bound
// without a constant receive it); `graphic` (the check mark) is shown while on. Set it from code with SetIsOn
// (notifies when the value changes) or SetIsOnWithoutNotify.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/HandlerList.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Selectable.h"

namespace sky {

class Node;

class Toggle : public Selectable {
 public:
  bool isOn = true;
  Ref<Node> graphic;           // shown while on
  HandlerList onValueChanged;  // bound handlers get the new value

  static void Reflect(auto& r) {
    ReflectSelectable(r);
    r.Field("isOn", &Toggle::isOn);
    r.Field("graphic", &Toggle::graphic);
    r.Field("onValueChanged", &Toggle::onValueChanged);
    r.Op("SetIsOn", &Toggle::SetIsOn);
  }

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Code listeners, called after the content's handlers with the new value.
  void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }

  void OnWake();
  void OnPointerClick(const PointerEvent& e);

 private:
  void ShowGraphic();
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace sky
