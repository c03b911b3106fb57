// The main menu's play button until the menu is built: half a second after the press it loads the gameplay
// scene, where the saved chapter and level selection picks the mission.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace sky {

class PlayLevelButton final : public Component {
 public:
  static constexpr float kPlayDelay = 0.5f;  // seconds of game time

  std::string levelScene = "Envoirnment_b";

  void OnPlayButton();

  static void Reflect(auto& r) {
    r.Field("levelScene", &PlayLevelButton::levelScene);
    r.Op("OnPlayButton", &PlayLevelButton::OnPlayButton);
  }

 private:
  Sequence Play();
  bool pressed_ = false;
};

}  // namespace sky
