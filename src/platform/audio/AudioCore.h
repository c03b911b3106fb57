// The shared state behind an AudioDevice and its voices: the OpenAL device and context (or none when silent),
// the channel pool, the uploaded clips and every voice's settings. Internal to platform/audio; voices hold it
// weakly so a voice that outlives its device does nothing instead of crashing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioVoice.h"

namespace sky {

class AudioClip;
struct AudioDeviceOptions;

class AudioCore {
 public:
  explicit AudioCore(const AudioDeviceOptions& options);
  ~AudioCore();
  AudioCore(const AudioCore&) = delete;
  AudioCore& operator=(const AudioCore&) = delete;

  bool Silent() const { return al_ == nullptr; }
  bool Loopback() const;
  int OutputRate() const;
  int MaxVoices() const { return maxVoices_; }

  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }
  void SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up);
  void Update(float seconds);
  bool Render(std::span<float> interleavedStereo);

  std::uint32_t CreateVoice();
  void DestroyVoice(std::uint32_t id);

  struct Settings : VoiceParams {
    std::shared_ptr<const AudioClip> clip;
  };
  const Settings* Find(std::uint32_t id) const;
  void Change(std::uint32_t id, const std::function<void(Settings&)>& edit);  // applies the edit to the channel
  void Play(std::uint32_t id);
  void Stop(std::uint32_t id);
  bool IsPlaying(std::uint32_t id) const;
  bool IsAudible(std::uint32_t id) const;  // playing on a channel of a real or loopback device

 private:
  struct Voice {
    Settings settings;
    bool playing = false;
    double virtualTime = 0;   // seconds of clip played, when no channel plays it
    int channel = -1;         // index into the channel pool, -1 when none
    std::uint64_t startSerial = 0;
  };
  struct Al;

  void Warn(std::string_view message) const;
  void MakeCurrent() const;
  void ReclaimFinished();
  int AcquireChannel(const Voice& forVoice);
  void ReleaseChannel(Voice& voice);
  void ApplySettings(const Voice& voice);
  void ApplyPosition(const Voice& voice);
  unsigned UploadClip(const std::shared_ptr<const AudioClip>& clip);

  std::unique_ptr<Al> al_;
  std::function<void(std::string_view)> warn_;
  int maxVoices_ = 32;
  float listenerVolume_ = 1.0f;
  glm::vec3 listenerPosition_{0, 0, 0}, listenerForward_{0, 0, 1}, listenerUp_{0, 1, 0};
  std::map<std::uint32_t, Voice> voices_;
  std::uint32_t nextVoice_ = 1;
  std::uint64_t nextStart_ = 1;
};

}  // namespace sky
