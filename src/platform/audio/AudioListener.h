// The ears of the scene (usually on the main camera): positional sounds are heard from its node's position
// and facing. The first enabled listener is used. The master volume lives here as in most engines: SetVolume
// is the game's sound switch (1 on, 0 off).
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class AudioListener : public Component {
 public:
  static void Reflect(auto& /*r*/) {}

  void OnEnabled();
  void OnDisabled();

  // The master volume of the current engine (0..1); 1 when no engine runs.
  static void SetVolume(float volume);
  static float Volume();
};

}  // namespace sky
