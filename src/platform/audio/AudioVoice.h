// One sound source on an AudioDevice: a clip with its volume, pitch, loop, priority, spatial blend and
// position. Made by AudioDevice::CreateVoice and owned by whoever plays it (the AudioSource component).
// Safe to outlive its device: every call then does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace sky {

class AudioClip;
class AudioCore;

// Everything about a voice but its clip, to set in one go (a source pushes these every frame).
struct VoiceParams {
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  int priority = 128;
  float spatialBlend = 0.0f;
  glm::vec3 position{0, 0, 0};
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

class AudioVoice {
 public:
  AudioVoice() = default;  // plays nothing
  ~AudioVoice();
  AudioVoice(AudioVoice&& other) noexcept;
  AudioVoice& operator=(AudioVoice&& other) noexcept;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  void SetClip(std::shared_ptr<const AudioClip> clip);  // stops what was playing
  std::shared_ptr<const AudioClip> Clip() const;

  void Play();  // from the beginning, also when already playing
  void Stop();
  bool IsPlaying() const;
  bool IsAudible() const;  // has a channel on a device that makes sound

  void SetLoop(bool loop);
  void SetVolume(float volume);        // 0..1
  void SetPitch(float pitch);          // 1 = unchanged, 2 = an octave up; 0 or less is silent (frozen)
  void SetPriority(int priority);      // 0 most important .. 256 least; decides who keeps a channel
  void SetSpatialBlend(float blend);   // 0 = plain, heard as is; 1 = fully positional; between: a blend
  void SetPosition(glm::vec3 world);
  void SetDistances(float minDistance, float maxDistance);  // full volume inside min; falls off until max

  void SetParams(const VoiceParams& params);  // all of the above at once; unchanged values cost nothing
  VoiceParams Params() const;

  bool Loop() const;
  float Volume() const;
  float Pitch() const;
  int Priority() const;
  float SpatialBlend() const;

 private:
  friend class AudioDevice;
  AudioVoice(std::weak_ptr<AudioCore> core, std::uint32_t id) : core_(std::move(core)), id_(id) {}

  std::weak_ptr<AudioCore> core_;
  std::uint32_t id_ = 0;
};

}  // namespace sky
