// The engine's sound: owns the AudioDevice, the clips loaded by name, and the master (listener) volume.
// At the end of each frame it moves the listener to the AudioListener, pushes every AudioSource's fields and
// position to its voice, and lets the device tidy up. One per engine (Engine::System<AudioSystem>()).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace sky {

class Engine;
class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
 public:
  // What new engines open. Tests and headless runs keep the default, Silent; the desktop front end asks for
  // Device before it makes its engine.
  static void SetDefaultOptions(AudioDeviceOptions options);
  static void SetDefaultOutput(AudioOutput output);  // the same, other options left as they are
  static AudioDeviceOptions DefaultOptions();

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  AudioDevice& Device() { return *device_; }
  // Replaces the device (tests open a loopback one); sources make new voices on their next play.
  void Reopen(AudioDeviceOptions options);
  std::uint64_t DeviceGeneration() const { return generation_; }

  // A clip by content name: "button" is sounds/button.ogg (or .wav) under the content folder; a name with a
  // folder or an extension is a path inside the content folder. Loaded once, then shared.
  AudioClipResult LoadClip(std::string_view name);

  void SetListenerVolume(float volume);  // 0..1, kept across Reopen
  // The player's music and effects volumes (0..1): every source is heard at its own volume times its group's,
  // under the master (listener) volume. Applied to playing sources at the end of the frame.
  void SetGroupVolumes(float music, float effects);
  float GroupVolume(bool music) const { return music ? musicVolume_ : effectsVolume_; }
  float ListenerVolume() const { return device_->ListenerVolume(); }

  // How many live sources of the clip `clipName` (as content names it) are playing now: what a player would
  // hear of it, for tests and tools (a silent device keeps time, so this holds without a sound card).
  int PlayingCount(std::string_view clipName) const;

  void AddSource(AudioSource& source);
  void RemoveSource(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  void OnEndOfFrame() override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::uint64_t generation_ = 1;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

}  // namespace sky
