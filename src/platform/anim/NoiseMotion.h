// NoiseMotion: a procedural wobble of a node's local position and rotation around where it stood when it
// woke, from smooth seeded noise. Frequencies are noise cycles per second (0 freezes the wobble where it
// is); amplitudes are metres and degrees; octaves add finer detail. Advances each frame (OnFrame).
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class NoiseMotion : public Component {
 public:
  float positionFrequency = 0.2f;        // = 0.2, cycles per second, >= 0
  float rotationFrequency = 0.2f;        // = 0.2
  Vec3 positionAmplitude{0.5f, 0.5f, 0.5f};  // metres
  Vec3 rotationAmplitude{10.0f, 10.0f, 10.0f};  // degrees
  int octaves = 2;                       // = 2, 1..8
  int seed = 0;                          // picks the noise pattern

  static void Reflect(auto& r) {
    r.Field("positionFrequency", &NoiseMotion::positionFrequency).Min(0);
    r.Field("rotationFrequency", &NoiseMotion::rotationFrequency).Min(0);
    r.Field("positionAmplitude", &NoiseMotion::positionAmplitude);
    r.Field("rotationAmplitude", &NoiseMotion::rotationAmplitude);
    r.Field("octaves", &NoiseMotion::octaves).Range(1, 8);
    r.Field("seed", &NoiseMotion::seed);
  }

  void OnWake();
  void OnFrame();

  // Smooth noise in -1..1 with value 0 at every whole t (exposed for tests).
  static float Noise(float t, uint32_t channel);

 private:
  Vec3 basePosition_{0.0f};
  Quat baseRotation_{1, 0, 0, 0};
  double positionTime_ = 0;
  double rotationTime_ = 0;
};

}  // namespace sky
