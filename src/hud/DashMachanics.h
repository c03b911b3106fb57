// The sliding dashboard of the gameplay screen: its button raises it (the flight-control panel rides along on
// it) or lowers it (the panel goes back to the screen's root). Slides take 1 s of game time.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace sky {

class DashMachanics final : public Component {
 public:
  static constexpr float kSlideSeconds = 1;
  static constexpr float kDownY = -900;
  static constexpr float kUpY = -550;

  bool isDash = false;  // false: the dashboard is down
  Ref<Button> dashBtn;
  Ref<UiRect> controllerPannel;
  Ref<Node> main;

  static void Reflect(auto& r) {
    r.Field("isDash", &DashMachanics::isDash);
    r.Field("dashBtn", &DashMachanics::dashBtn);
    r.Field("controllerPannel", &DashMachanics::controllerPannel);
    r.Field("main", &DashMachanics::main);
    r.Op("OnButtonClick", &DashMachanics::OnButtonClick);
  }

  void OnFirstActivated();
  void OnButtonClick();
};

}  // namespace sky
