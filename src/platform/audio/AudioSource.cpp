/*
 * Drives one AudioVoice from the component's fields: Sync copies them to the voice, and Play syncs
 * first so that the sound starts with the current clip and settings.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {

// A voice belongs to the device that made it, so a new device generation needs a new voice; Sync
// then gives it the clip and settings again.
AudioVoice& AudioSource::Voice() {
  AudioSystem& system = GetEngine().System<AudioSystem>();
  if (voiceGeneration_ != system.DeviceGeneration()) {
    voice_ = system.Device().CreateVoice();
    voiceGeneration_ = system.DeviceGeneration();
  }
  return voice_;
}

void AudioSource::OnEnabled() {
  GetEngine().System<AudioSystem>().AddSource(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() {
  // Uses voice_ directly, since Voice() could create a voice just to stop it.
  voice_.Stop();
  if (AudioSystem* system = GetEngine().FindSystem<AudioSystem>()) system->RemoveSource(*this);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || !clip) return;
  Sync();
  Voice().Play();
}

void AudioSource::Stop() { voice_.Stop(); }

bool AudioSource::IsPlaying() const { return voice_.IsPlaying(); }

bool AudioSource::IsAudible() const { return voice_.IsAudible(); }

void AudioSource::Sync() {
  AudioVoice& v = Voice();
  // AudioCore stops a voice whose clip changes, so a clip swapped during playback is not heard
  // until Play.
  if (v.Clip() != clip.clip) v.SetClip(clip.clip);
  VoiceParams p;
  p.volume = mute ? 0.0f : volume * GetEngine().System<AudioSystem>().GroupVolume(music);
  p.pitch = pitch;
  p.loop = loop;
  p.priority = priority;
  p.spatialBlend = spatialBlend;
  p.position = GetTransform().Position();
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  v.SetParams(p);
}

}  // namespace sky
