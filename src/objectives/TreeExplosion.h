// The tree blast: each frame the "Fire1" button goes down, an explosion effect is spawned here and every
// terrain tree closer than `BlastRange` is taken off the terrain and replaced by a loose dead tree thrown
// outwards. Levels with trees bind "Fire1" to a key, a gamepad button and an on-screen button.
#pragma once

#include "platform/content/Template.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class TreeExplosion : public Component {
 public:
  static constexpr const char* kButton = "Fire1";
  static constexpr float kEffectSeconds = 5.0f;  // game time the spawned explosion effect stays

  float BlastRange = 30.0f;     // = 30 metres; trees strictly closer are blown up
  float BlastForce = 30000.0f;  // = 30000; explosion force on each dead tree
  Ref<Template> DeadReplace;    // = none; replacement for a blown-up tree (must carry a rigid body)
  Ref<Template> Explosion;      // = none; effect spawned at the blast

  static void Reflect(auto& r) {
    r.Field("BlastRange", &TreeExplosion::BlastRange).Min(0);
    r.Field("BlastForce", &TreeExplosion::BlastForce);
    r.Field("DeadReplace", &TreeExplosion::DeadReplace);
    r.Field("Explosion", &TreeExplosion::Explosion);
    r.Op("Explode", &TreeExplosion::Explode);
  }

  void OnWake();
  void OnFrame();
  void Explode();
};

// Makes sure the input map has the blast button: key F and the gamepad's X button, unless content or
// the player already bound it.
void EnsureFireButton();

}  // namespace sky
