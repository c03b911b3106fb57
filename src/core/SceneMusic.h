// A content scene's own music: while this component is enabled the sound table's start-up music ("MM") rests
// and `music` plays (a looping source heard at the player's music volume); when it goes (the scene unloads) the
// start-up music comes back for the menu and the loading screen.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class SceneMusic final : public Component {
 public:
  Ref<AudioSource> music;           // this scene's loop; empty: the source on this node
  std::string restingSound = "MM";  // the sound table's music that rests meanwhile

  static void Reflect(auto& r) {
    r.Field("music", &SceneMusic::music);
    r.Field("restingSound", &SceneMusic::restingSound);
  }

  void OnEnabled();
  void OnDisabled();

 private:
  AudioSource* Music();
};

}  // namespace sky
