/*
 * Passes its calls on to one shared AudioCore, which holds the OpenAL state and the settings of
 * every voice, so no sound state is kept here. A voice made here is a core and an id within it.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioCore.h"

namespace sky {

AudioDevice::AudioDevice(AudioDeviceOptions options) : core_(std::make_shared<AudioCore>(options)) {}

AudioDevice::~AudioDevice() = default;

bool AudioDevice::IsSilent() const { return core_->Silent(); }

bool AudioDevice::IsLoopback() const { return core_->Loopback(); }

int AudioDevice::MaxVoices() const { return core_->MaxVoices(); }

void AudioDevice::SetListenerVolume(float volume) { core_->SetListenerVolume(volume); }

float AudioDevice::ListenerVolume() const { return core_->ListenerVolume(); }

void AudioDevice::SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
  core_->SetListenerPose(position, forward, up);
}

void AudioDevice::Update(float seconds) { core_->Update(seconds); }

bool AudioDevice::Render(std::span<float> interleavedStereo) { return core_->Render(interleavedStereo); }

// OutputRate also reports a real device's rate, so the loopback check is needed: a speaker device
// running at 48000 still gives 0 here.
int AudioDevice::LoopbackRate() const { return core_->Loopback() ? core_->OutputRate() : 0; }

AudioVoice AudioDevice::CreateVoice() { return AudioVoice(core_, core_->CreateVoice()); }

int AudioDevice::ActiveStreams() const { return core_->ActiveStreams(); }

}  // namespace sky
