// The game's sound output: one per engine. Opens the system's device through OpenAL Soft, or renders into
// memory through the loopback device (tests: silent and deterministic), or stays silent when there is no
// device (one warning, never a failure). Makes the voices that play clips. Updated once a frame.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/audio/AudioVoice.h"

namespace sky {

class AudioCore;

enum class AudioOutput {
  Device,    // the system's sound device; silent with one warning when it cannot be opened
  Loopback,  // rendered on request into memory (Render), never to a speaker
  Silent,    // no sound at all, chosen on purpose (headless runs): no warning
};

struct AudioDeviceOptions {
  AudioOutput output = AudioOutput::Device;
  std::string deviceName;         // Device: empty for the system's default
  int loopbackRate = 48000;       // Loopback: frames per second of Render's output
  int maxVoices = 32;             // channels that sound at once; more voices compete by priority
  std::function<void(std::string_view)> warn;  // where warnings go; empty: the game's log (Log::Warn)
};

class AudioDevice {
 public:
  explicit AudioDevice(AudioDeviceOptions options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsSilent() const;    // no device open: voices keep time but make no sound
  bool IsLoopback() const;
  int MaxVoices() const;

  // The master volume (0..1) every sound passes through; the game's sound switch sets it to 0 or 1.
  void SetListenerVolume(float volume);
  float ListenerVolume() const;
  // Where the ears are, in world space (+Z forward, Y up): positional voices are heard relative to it.
  void SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up);

  // Once a frame: finished voices free their channels, positions follow the listener, and silent voices
  // advance by `seconds` of real time.
  void Update(float seconds);

  // Loopback only: renders interleaved stereo float frames (size / 2 of them). Returns false otherwise.
  bool Render(std::span<float> interleavedStereo);
  int LoopbackRate() const;

  AudioVoice CreateVoice();

  // Clips longer than this (music) are streamed: decoded a piece at a time as they play, never held whole.
  static constexpr float kStreamOverSeconds = 10.0f;
  int ActiveStreams() const;  // clips streaming now (0 on a silent device)

 private:
  std::shared_ptr<AudioCore> core_;
};

}  // namespace sky
