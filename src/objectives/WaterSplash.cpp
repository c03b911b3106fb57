/*
 * Turns a node's height, frame by frame, into at most one splash per entry into water. OnFrame
 * compares the lowest point with the level from WaterLookup and keeps the last height and an armed
 * flag between frames. A fast enough entry ends in PlaySplashAt.
 */
#include "objectives/WaterSplash.h"

#include <algorithm>
#include <optional>

#include "objectives/WaterLookup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void PlaySplashAt(Engine& engine, Vec3 where, float volume) {
  AudioClipResult loaded = engine.System<AudioSystem>().LoadClip("splash");
  if (!loaded) {
    static bool warned = false;
    if (!warned) Log::Warn("no splash sound: {}", loaded.error);
    warned = true;
    return;
  }
  Node& node = engine.CreateNode("Splash");
  node.GetTransform().SetPosition(where);
  AudioSource* source = node.Add<AudioSource>();
  source->clip = AudioClipRef{"splash", loaded.clip};
  source->volume = std::clamp(volume, 0.0f, 1.0f);
  source->spatialBlend = 1.0f;
  source->minDistance = 15.0f;  // as loud as a rotor from a hover's height, fading beyond
  source->maxDistance = 600.0f;
  source->Play();
  engine.Destroy(node, loaded.clip->Length() + 0.1f);
}

// The stored height may be old after a pause, so the first frame back only takes a reading and
// cannot splash.
void WaterSplash::OnEnabled() { known_ = false; }

void WaterSplash::OnFrame() {
  Engine& engine = GetEngine();
  const float dt = engine.GetTime().DeltaTime();
  const Vec3 at = GetTransform().Position() - Vec3(0.0f, depth, 0.0f);
  const std::optional<float> level = engine.System<WaterLookup>().LevelAt(at);
  const bool wasKnown = known_;
  const float before = lastY_;
  known_ = true;
  lastY_ = at.y;
  if (!level) {
    out_ = true;
    return;
  }
  if (at.y > *level + kRearm) {
    out_ = true;
    return;
  }
  if (at.y > *level) return;  // at the surface: neither in nor clear
  const bool wentIn = out_ && wasKnown && dt > 0.0f;
  // Disarmed before the speed test, so a slow entry uses up the arming and speeding up under water
  // stays silent.
  out_ = false;
  if (!wentIn) return;  // appeared under the surface, or already in
  // Falling from 0.03 to -0.05 in 0.02 s gives 4 m/s, above the default minimum of 2.
  const float speed = (before - at.y) / dt;
  const double now = engine.GetTime().GameTime();
  if (speed < minSpeed || now - lastSplash_ < minInterval) return;
  lastSplash_ = now;
  ++splashes_;
  PlaySplashAt(engine, Vec3(at.x, *level, at.z), volume);
}

}  // namespace sky
