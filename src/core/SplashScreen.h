// The splash screen of the base scene: the game's logo over the start-up art, shown from the first frame while
// the services boot, and put away as soon as the first scene load shows the loading screen.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace sky {

class SplashScreen final : public Component {
 public:
  static void Reflect(auto&) {}

  void OnEnabled();
  void OnDisabled();

 private:
  EventToken loadStarted_;
};

}  // namespace sky
