/*
 * Forwards calls on a voice to the AudioCore that holds its state. The handle is only a weak
 * pointer and an id: a call locks the pointer, which keeps the core alive until the call returns,
 * and does nothing or gives a default if the core is gone. Setters edit the core's Settings
 * through Change, getters copy values out through Find. One handle owns one voice, so moving
 * empties the source and destruction frees the voice.
 */
#include "platform/audio/AudioVoice.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioCore.h"

namespace sky {

AudioVoice::~AudioVoice() {
  if (auto core = core_.lock()) core->DestroyVoice(id_);
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept : core_(std::move(other.core_)), id_(other.id_) {
  other.core_.reset();
  // The id is a plain number that the move would leave behind; clearing it with the core leaves
  // the old handle with no voice to destroy.
  other.id_ = 0;
}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
  // Without this check a self-move would destroy the handle's own voice on the next line.
  if (this == &other) return *this;
  if (auto core = core_.lock()) core->DestroyVoice(id_);
  core_ = std::move(other.core_);
  id_ = other.id_;
  other.core_.reset();
  other.id_ = 0;
  return *this;
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
  // The lambda moves the clip out of the parameter, so it is good for one call only.
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.clip = std::move(clip); });
}

std::shared_ptr<const AudioClip> AudioVoice::Clip() const {
  auto core = core_.lock();
  // Find gives null for a voice it doesn't have. The pointer is used only while the local core is
  // held, and the caller gets a copy.
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? s->clip : nullptr;
}

void AudioVoice::Play() {
  if (auto core = core_.lock()) core->Play(id_);
}

void AudioVoice::Stop() {
  if (auto core = core_.lock()) core->Stop(id_);
}

bool AudioVoice::IsPlaying() const {
  auto core = core_.lock();
  return core && core->IsPlaying(id_);
}

bool AudioVoice::IsAudible() const {
  auto core = core_.lock();
  return core && core->IsAudible(id_);
}

void AudioVoice::SetLoop(bool loop) {
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.loop = loop; });
}

void AudioVoice::SetVolume(float volume) {
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.volume = volume; });
}

void AudioVoice::SetPitch(float pitch) {
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.pitch = pitch; });
}

void AudioVoice::SetPriority(int priority) {
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.priority = priority; });
}

void AudioVoice::SetSpatialBlend(float blend) {
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.spatialBlend = blend; });
}

void AudioVoice::SetPosition(glm::vec3 world) {
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { s.position = world; });
}

void AudioVoice::SetDistances(float minDistance, float maxDistance) {
  if (auto core = core_.lock()) {
    // Both limits go in one change. Going from 1..500 to 600..800 in two steps would pass through
    // a minimum of 600 above a maximum of 500.
    core->Change(id_, [&](AudioCore::Settings& s) {
      s.minDistance = minDistance;
      s.maxDistance = maxDistance;
    });
  }
}

void AudioVoice::SetParams(const VoiceParams& params) {
  // Assigns only the VoiceParams part of the settings, so the clip stays as it was.
  if (auto core = core_.lock()) core->Change(id_, [&](AudioCore::Settings& s) { static_cast<VoiceParams&>(s) = params; });
}

VoiceParams AudioVoice::Params() const {
  auto core = core_.lock();
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? static_cast<const VoiceParams&>(*s) : VoiceParams{};
}

namespace {
// Fallback for the getters below when there is no voice. Taking it from a fresh Settings keeps the
// values in step with what Settings starts with.
AudioCore::Settings Defaults() { return {}; }
}  // namespace

bool AudioVoice::Loop() const {
  auto core = core_.lock();
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? s->loop : Defaults().loop;
}

float AudioVoice::Volume() const {
  auto core = core_.lock();
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? s->volume : Defaults().volume;
}

float AudioVoice::Pitch() const {
  auto core = core_.lock();
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? s->pitch : Defaults().pitch;
}

int AudioVoice::Priority() const {
  auto core = core_.lock();
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? s->priority : Defaults().priority;
}

float AudioVoice::SpatialBlend() const {
  auto core = core_.lock();
  const AudioCore::Settings* s = core ? core->Find(id_) : nullptr;
  return s ? s->spatialBlend : Defaults().spatialBlend;
}

}  // namespace sky
