// The shared state behind an AudioDevice and its voices: the OpenAL device and context (or none when silent),
// the channel pool, the uploaded clips, the streams and every voice's settings. Internal to platform/audio; voices
// hold it weakly so a voice that outlives its device does nothing instead of crashing.
// Long clips (music) are streamed: decoded a piece at a time into a few queued buffers, refilled by the audio
// thread on a real device, and before each slice of a loopback render (so tests stay exact); a looping stream
// starts its clip again inside the same buffer, so the loop has no seam.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

  static bool Streams(const AudioClip& clip);  // longer than AudioDevice::kStreamOverSeconds
  int ActiveStreams() const;  // streams playing now

 private:
  struct Voice {
    Settings settings;
    bool playing = false;
    double virtualTime = 0;   // seconds of clip played, when no channel plays it
    int channel = -1;         // index into the channel pool, -1 when none
    std::uint64_t startSerial = 0;
  };
  struct Al;
  struct Stream;

  void Warn(std::string_view message) const;
  void MakeCurrent() const;
  void ReclaimFinished();
  int AcquireChannel(const Voice& forVoice);
  void ReleaseChannel(Voice& voice);
  void ApplySettings(const Voice& voice);
  void ApplyPosition(const Voice& voice);
  unsigned UploadClip(const std::shared_ptr<const AudioClip>& clip);
  // Streams; every one of these takes streamMutex_ (the audio thread refills while the game plays and stops).
  bool StartStream(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop);
  void StopStream(int channel);
  void SetStreamLoop(int channel, bool loop);
  // For a streaming channel: whether it has played out; nullopt when the channel streams nothing.
  std::optional<bool> StreamFinished(int channel) const;
  bool Fill(Stream& stream, unsigned buffer);
  void ServiceStreams();
  void StreamThread();

  std::unique_ptr<Al> al_;
  std::function<void(std::string_view)> warn_;
  int maxVoices_ = 32;
  float listenerVolume_ = 1.0f;
  glm::vec3 listenerPosition_{0, 0, 0}, listenerForward_{0, 0, 1}, listenerUp_{0, 1, 0};
  std::map<std::uint32_t, Voice> voices_;
  std::uint32_t nextVoice_ = 1;
  std::uint64_t nextStart_ = 1;

  mutable std::mutex streamMutex_;
  std::map<int, std::unique_ptr<Stream>> streams_;  // by channel
  std::thread streamThread_;
  std::condition_variable streamWake_;
  bool stopStreaming_ = false;
};

}  // namespace sky
