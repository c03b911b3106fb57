// The helicopter ditching: once its lowest point (`depth` below the node's origin, the skids) is under the water
// that lies under it (WaterLookup: a water surface over lower ground), it has gone into the sea or a lake and
// crashes there whatever its speed (HeliMainEngine::Ditch: the crash sequence, the level's failure). Hovering
// low over the water, skids clear of it, is fine, and so is standing on something solid the water surrounds (its
// height ray finds a floor above the surface). A splash is heard as it goes in, unless the node's own
// WaterSplash has just played one, and `splash` (a burst of spray) is spawned on the surface there.
// A wreck in the water (ditched, or crashed elsewhere and come into it) floats low: lifted by how deep its
// lowest point lies, `floatDraft` deep at rest, and slowed by the water, so it stays in sight where it went in
// until the level ends, its fire (from a crash ashore) put out. On the player helicopters, next to HeliMainEngine.
#pragma once

#include "platform/content/Template.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class WaterDitch : public Component {
 public:
  static constexpr float kMaxDepth = 1.5f;       // metres past floatDraft beyond which the lift grows no more
  static constexpr float kWaterDrag = 3.0f;      // per second: velocity lost in the water
  static constexpr float kWaterTurnDrag = 3.0f;  // per second: spin lost in the water
  static constexpr float kSplashSeconds = 8.0f;  // a spawned splash is removed after this

  float depth = 0.0f;        // = 0 m; how far below the node's origin the helicopter meets the water first
  float volume = 1.0f;       // = 1, of the splash
  float floatDraft = 1.6f;   // = 1.6 m; how deep the lowest point rides under the surface once the wreck floats
  Ref<Template> splash;      // = none; spawned on the surface where the helicopter goes in

  static void Reflect(auto& r) {
    r.Field("depth", &WaterDitch::depth);
    r.Field("volume", &WaterDitch::volume).Range(0, 1);
    r.Field("floatDraft", &WaterDitch::floatDraft).Min(0.1);
    r.Field("splash", &WaterDitch::splash);
  }

  // After the frame's movement and WaterSplash's own check.
  void OnLateFrame();
  // The wreck's buoyancy.
  void OnPhysicsStep();

  // The wreck's lowest point was under the water at the last physics step.
  bool Afloat() const { return afloat_; }

 private:
  bool afloat_ = false;
};

}  // namespace sky
