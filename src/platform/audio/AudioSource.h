// A sound source on a node: a clip with volume, pitch, loop, priority and spatial blend, heard from the node's
// position. Fields are the truth: the AudioSystem pushes them to the voice at the end of every frame, and Play
// pushes them at once. Disabling stops it. Used by the sound manager's table and by 3D sounds in levels.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/Component.h"

namespace sky {

class AudioSource : public Component {
 public:
  AudioClipRef clip;          // = none; a sound name ("button") or a path in the content folder
  float volume = 1.0f;        // = 1; 0..1
  float pitch = 1.0f;         // = 1; 1 = unchanged, 2 = an octave up, 0 or less is silent
  bool loop = false;          // = false; repeat until stopped
  bool playOnAwake = false;   // = false; starts playing when enabled
  int priority = 128;         // = 128; 0 most important .. 256 least, when channels run out
  float spatialBlend = 0.0f;  // = 0; 0 plain, 1 fully positional
  float minDistance = 1.0f;   // = 1 m; full volume within
  float maxDistance = 500.0f; // = 500 m; no further fall-off beyond
  bool mute = false;          // = false; silent but still playing
  bool music = false;         // = false; heard at the music volume instead of the effects volume

  static void Reflect(auto& r) {
    r.Field("clip", &AudioSource::clip);
    r.Field("volume", &AudioSource::volume).Range(0, 1);
    r.Field("pitch", &AudioSource::pitch).Range(-3, 8);
    r.Field("loop", &AudioSource::loop);
    r.Field("playOnAwake", &AudioSource::playOnAwake);
    r.Field("priority", &AudioSource::priority).Range(0, 256);
    r.Field("spatialBlend", &AudioSource::spatialBlend).Range(0, 1);
    r.Field("minDistance", &AudioSource::minDistance).Min(0.01);
    r.Field("maxDistance", &AudioSource::maxDistance).Min(0.01);
    r.Field("mute", &AudioSource::mute);
    r.Field("music", &AudioSource::music);
    r.Op("Play", &AudioSource::Play);
    r.Op("Stop", &AudioSource::Stop);
  }

  void OnEnabled();
  void OnDisabled();

  void Play();  // from the beginning, also when already playing; nothing without a clip or while inactive
  void Stop();
  bool IsPlaying() const;
  bool IsAudible() const;  // playing on a channel of a device that makes sound

  // Pushes the fields and the node's position to the voice (the AudioSystem calls it each frame).
  void Sync();

 private:
  AudioVoice& Voice();
  AudioVoice voice_;
  std::uint64_t voiceGeneration_ = 0;
};

}  // namespace sky
