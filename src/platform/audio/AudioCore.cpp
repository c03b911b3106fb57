#include "platform/audio/AudioCore.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"

namespace sky {

struct AudioCore::Al {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int rate = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::vector<ALuint> channels;
  std::vector<std::uint32_t> owners;  // voice id per channel, 0 when free
  struct Upload {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };
  std::map<std::uint64_t, Upload> uploads;  // by clip serial
  PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;  // for the audio thread's own current context
};

// A clip playing through a queue of small buffers.
struct AudioCore::Stream {
  std::shared_ptr<const AudioClip> clip;
  std::unique_ptr<AudioClipReader> reader;
  std::array<ALuint, 4> buffers{};
  std::vector<std::int16_t> scratch;
  bool loop = false;
  bool ended = false;     // the reader has nothing more to give (or the stream broke)
  bool finished = false;  // ended and every queued buffer played
};

namespace {

constexpr float kMaxPitch = 8.0f;
// About 0.19 s of a 22 kHz clip per buffer: four of them carry the sound over a slow frame.
constexpr std::size_t kStreamChunkFrames = 4096;
// A loopback render is made in slices this long, the streams refilled between them.
constexpr std::size_t kRenderSliceFrames = 1024;
constexpr auto kStreamThreadPeriod = std::chrono::milliseconds(20);

}  // namespace

AudioCore::AudioCore(const AudioDeviceOptions& options)
    : warn_(options.warn), maxVoices_(std::clamp(options.maxVoices, 1, 255)) {
  if (options.output == AudioOutput::Silent) return;

  auto al = std::make_unique<Al>();
  std::string failure;
  if (options.output == AudioOutput::Loopback) {
    al->loopback = true;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    al->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || al->renderSamples == nullptr) {
      failure = "the OpenAL library has no loopback device";
    } else if ((al->device = openLoopback(nullptr)) == nullptr) {
      failure = "the loopback device did not open";
    } else {
      al->rate = std::clamp(options.loopbackRate, 8000, 192000);
      // Fixed format and no HRTF, so a render is the same on every machine and every run.
      const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                   ALC_FREQUENCY, al->rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_MONO_SOURCES, maxVoices_,
                                   0};
      al->context = alcCreateContext(al->device, attributes);
      if (al->context == nullptr) failure = "the loopback device refused a stereo float format";
    }
  } else {
    const char* name = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
    al->device = alcOpenDevice(name);
    if (al->device == nullptr) {
      failure = options.deviceName.empty() ? "no sound device could be opened"
                                           : fmt::format("the sound device '{}' could not be opened", options.deviceName);
    } else {
      const ALCint attributes[] = {ALC_MONO_SOURCES, maxVoices_, 0};
      al->context = alcCreateContext(al->device, attributes);
      if (al->context == nullptr) failure = "the sound device refused a context";
      ALCint rate = 0;
      alcGetIntegerv(al->device, ALC_FREQUENCY, 1, &rate);
      al->rate = rate;
    }
  }

  if (!failure.empty()) {
    if (al->device != nullptr) alcCloseDevice(al->device);
    Warn(fmt::format("audio: {}; the game runs without sound", failure));
    return;
  }
  alcMakeContextCurrent(al->context);
  al_ = std::move(al);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, listenerVolume_);
  // Sources are placed relative to the listener by us, so the AL listener stays at rest at the origin.
  for (int i = 0; i < maxVoices_; ++i) {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al_->channels.push_back(source);
    al_->owners.push_back(0);
  }
  maxVoices_ = static_cast<int>(al_->channels.size());
  // A real device plays on its own clock, so streams are refilled by a thread of ours with the context current
  // on it alone; a loopback device is refilled as it renders.
  if (!al_->loopback && alcIsExtensionPresent(al_->device, "ALC_EXT_thread_local_context")) {
    al_->setThreadContext = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(al_->device, "alcSetThreadContext"));
    if (al_->setThreadContext != nullptr) streamThread_ = std::thread([this] { StreamThread(); });
  }
}

AudioCore::~AudioCore() {
  if (!al_) return;
  if (streamThread_.joinable()) {
    {
      std::lock_guard lock(streamMutex_);
      stopStreaming_ = true;
    }
    streamWake_.notify_all();
    streamThread_.join();
  }
  MakeCurrent();
  for (const auto& [channel, stream] : streams_) alDeleteBuffers(ALsizei(stream->buffers.size()), stream->buffers.data());
  streams_.clear();
  for (ALuint source : al_->channels) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
  }
  if (!al_->channels.empty()) alDeleteSources(static_cast<ALsizei>(al_->channels.size()), al_->channels.data());
  for (auto& [serial, upload] : al_->uploads) alDeleteBuffers(1, &upload.buffer);
  if (alcGetCurrentContext() == al_->context) alcMakeContextCurrent(nullptr);
  alcDestroyContext(al_->context);
  alcCloseDevice(al_->device);
}

bool AudioCore::Loopback() const { return al_ && al_->loopback; }

int AudioCore::OutputRate() const { return al_ ? al_->rate : 0; }

void AudioCore::Warn(std::string_view message) const {
  if (warn_) {
    warn_(message);
  } else {
    Log::Warn("{}", message);
  }
}

void AudioCore::MakeCurrent() const {
  // Several engines (tests) may each hold a device; OpenAL has one current context per process.
  if (al_ && alcGetCurrentContext() != al_->context) alcMakeContextCurrent(al_->context);
}

void AudioCore::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (!al_) return;
  MakeCurrent();
  alListenerf(AL_GAIN, listenerVolume_);
}

void AudioCore::SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < 1e-6f || glm::length(up) < 1e-6f) return;
  listenerPosition_ = position;
  listenerForward_ = glm::normalize(forward);
  listenerUp_ = glm::normalize(up);
  if (!al_) return;
  MakeCurrent();
  for (const auto& [id, voice] : voices_) {
    if (voice.channel >= 0) ApplyPosition(voice);
  }
}

void AudioCore::Update(float seconds) {
  const double dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  for (auto& [id, voice] : voices_) {
    if (!voice.playing || voice.channel >= 0) continue;
    voice.virtualTime += dt * std::clamp(voice.settings.pitch, 0.0f, kMaxPitch);
    const float length = voice.settings.clip ? voice.settings.clip->Length() : 0.0f;
    if (!voice.settings.loop && voice.virtualTime >= length) voice.playing = false;
  }
  if (!al_) return;
  MakeCurrent();
  ServiceStreams();
  ReclaimFinished();
  // Drop uploads of clips nobody holds any more (a voice holding a clip keeps it alive).
  for (auto it = al_->uploads.begin(); it != al_->uploads.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = al_->uploads.erase(it);
    } else {
      ++it;
    }
  }
}

bool AudioCore::Render(std::span<float> interleavedStereo) {
  if (!al_ || !al_->loopback) return false;
  MakeCurrent();
  const std::size_t frames = interleavedStereo.size() / 2;
  for (std::size_t done = 0; done < frames;) {
    ServiceStreams();
    const std::size_t n = std::min(frames - done, kRenderSliceFrames);
    al_->renderSamples(al_->device, interleavedStereo.data() + done * 2, static_cast<ALCsizei>(n));
    done += n;
  }
  return true;
}

std::uint32_t AudioCore::CreateVoice() {
  const std::uint32_t id = nextVoice_++;
  voices_.emplace(id, Voice{});
  return id;
}

void AudioCore::DestroyVoice(std::uint32_t id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  MakeCurrent();
  ReleaseChannel(it->second);
  voices_.erase(it);
}

const AudioCore::Settings* AudioCore::Find(std::uint32_t id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second.settings;
}

void AudioCore::Change(std::uint32_t id, const std::function<void(Settings&)>& edit) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  const Settings before = it->second.settings;
  edit(it->second.settings);
  Settings& s = it->second.settings;
  s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
  s.pitch = std::isfinite(s.pitch) ? std::min(s.pitch, kMaxPitch) : 1.0f;
  s.priority = std::clamp(s.priority, 0, 256);
  s.spatialBlend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 0.0f;
  s.minDistance = std::isfinite(s.minDistance) ? std::max(s.minDistance, 0.01f) : 1.0f;
  s.maxDistance = std::isfinite(s.maxDistance) ? std::max(s.maxDistance, s.minDistance) : 500.0f;
  if (s.clip != before.clip) {
    Stop(id);
    return;
  }
  if (static_cast<const VoiceParams&>(s) == static_cast<const VoiceParams&>(before)) return;
  if (it->second.channel >= 0) {
    MakeCurrent();
    ApplySettings(it->second);
  }
}

void AudioCore::Play(std::uint32_t id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Voice& voice = it->second;
  if (!voice.settings.clip || voice.settings.clip->Frames() == 0) return;
  voice.playing = true;
  voice.virtualTime = 0;
  voice.startSerial = nextStart_++;
  if (!al_) return;
  MakeCurrent();
  if (voice.channel < 0) {
    ReclaimFinished();
    voice.channel = AcquireChannel(voice);
    if (voice.channel < 0) {
      voice.playing = false;  // every channel is busy with something more important
      return;
    }
    al_->owners[static_cast<std::size_t>(voice.channel)] = id;
  }
  const ALuint source = al_->channels[static_cast<std::size_t>(voice.channel)];
  StopStream(voice.channel);
  alSourceStop(source);
  if (Streams(*voice.settings.clip)) {
    alSourcei(source, AL_BUFFER, 0);
    ApplySettings(voice);
    if (!StartStream(voice.channel, voice.settings.clip, voice.settings.loop)) {
      voice.playing = false;
      ReleaseChannel(voice);
    }
    return;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(UploadClip(voice.settings.clip)));
  ApplySettings(voice);
  alSourceRewind(source);
  alSourcePlay(source);
}

void AudioCore::Stop(std::uint32_t id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.playing = false;
  if (!al_) return;
  MakeCurrent();
  ReleaseChannel(it->second);
}

bool AudioCore::IsPlaying(std::uint32_t id) const {
  auto it = voices_.find(id);
  if (it == voices_.end() || !it->second.playing) return false;
  const Voice& voice = it->second;
  if (!al_ || voice.channel < 0) return voice.playing;
  if (const std::optional<bool> finished = StreamFinished(voice.channel)) return !*finished;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(al_->channels[static_cast<std::size_t>(voice.channel)], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool AudioCore::IsAudible(std::uint32_t id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && al_ && it->second.channel >= 0 && IsPlaying(id);
}

void AudioCore::ReclaimFinished() {
  for (std::size_t i = 0; i < al_->channels.size(); ++i) {
    if (al_->owners[i] == 0) continue;
    if (const std::optional<bool> finished = StreamFinished(int(i))) {
      if (!*finished) continue;  // a stream that ran dry for a moment is not over
    } else {
      ALint state = AL_STOPPED;
      alGetSourcei(al_->channels[i], AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING || state == AL_PAUSED) continue;
    }
    auto it = voices_.find(al_->owners[i]);
    if (it != voices_.end()) {
      it->second.playing = false;
      ReleaseChannel(it->second);
    } else {
      al_->owners[i] = 0;
    }
  }
}

int AudioCore::AcquireChannel(const Voice& forVoice) {
  for (std::size_t i = 0; i < al_->owners.size(); ++i) {
    if (al_->owners[i] == 0) return static_cast<int>(i);
  }
  // All busy: take the channel of the least important voice (the highest number; the oldest of equals),
  // unless every playing voice matters more than this one.
  Voice* victim = nullptr;
  for (std::size_t i = 0; i < al_->owners.size(); ++i) {
    Voice& v = voices_.at(al_->owners[i]);
    if (victim == nullptr || v.settings.priority > victim->settings.priority ||
        (v.settings.priority == victim->settings.priority && v.startSerial < victim->startSerial)) {
      victim = &v;
    }
  }
  if (victim == nullptr || victim->settings.priority < forVoice.settings.priority) return -1;
  const int channel = victim->channel;
  victim->playing = false;
  ReleaseChannel(*victim);
  return channel;
}

void AudioCore::ReleaseChannel(Voice& voice) {
  if (!al_ || voice.channel < 0) return;
  const auto index = static_cast<std::size_t>(voice.channel);
  StopStream(voice.channel);
  alSourceStop(al_->channels[index]);
  alSourcei(al_->channels[index], AL_BUFFER, 0);
  al_->owners[index] = 0;
  voice.channel = -1;
}

void AudioCore::ApplySettings(const Voice& voice) {
  const ALuint source = al_->channels[static_cast<std::size_t>(voice.channel)];
  const Settings& s = voice.settings;
  // OpenAL has no frozen playback; a pitch of zero or less is heard as silence.
  const bool frozen = !(s.pitch > 0.0f);
  alSourcef(source, AL_GAIN, frozen ? 0.0f : s.volume);
  alSourcef(source, AL_PITCH, frozen ? 1.0f : std::max(s.pitch, 0.01f));
  // A stream loops by reading its clip again; the source itself would repeat only the queued pieces.
  const bool streamed = s.clip && Streams(*s.clip);
  alSourcei(source, AL_LOOPING, s.loop && !streamed ? AL_TRUE : AL_FALSE);
  if (streamed) SetStreamLoop(voice.channel, s.loop);
  alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance);
  alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
  alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
  ApplyPosition(voice);
}

void AudioCore::ApplyPosition(const Voice& voice) {
  const ALuint source = al_->channels[static_cast<std::size_t>(voice.channel)];
  const Settings& s = voice.settings;
  // The source in the listener's own axes (right, up, forward), pulled towards the ears by the blend:
  // at 0 it sits on the listener (no panning, no fall-off), at 1 where it really is.
  const glm::vec3 right = glm::cross(listenerUp_, listenerForward_);
  const glm::vec3 d = s.position - listenerPosition_;
  const glm::vec3 local(glm::dot(d, right), glm::dot(d, listenerUp_), glm::dot(d, listenerForward_));
  const glm::vec3 placed = local * s.spatialBlend;
  // OpenAL looks down -Z with +X to the right.
  alSource3f(source, AL_POSITION, placed.x, placed.y, -placed.z);
}

unsigned AudioCore::UploadClip(const std::shared_ptr<const AudioClip>& clip) {
  auto it = al_->uploads.find(clip->Serial());
  if (it != al_->uploads.end()) return it->second.buffer;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  // Decoded for this upload only: the device keeps the samples, the clip its compressed bytes.
  const std::vector<std::int16_t> samples = clip->DecodeSamples();
  alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) Warn(fmt::format("audio: clip '{}' could not be uploaded", clip->Name()));
  al_->uploads.emplace(clip->Serial(), Al::Upload{clip, buffer});
  return buffer;
}

bool AudioCore::Streams(const AudioClip& clip) { return clip.Length() > AudioDevice::kStreamOverSeconds; }

int AudioCore::ActiveStreams() const {
  if (!al_) return 0;
  std::lock_guard lock(streamMutex_);
  int n = 0;
  for (const auto& [channel, stream] : streams_) n += stream->finished ? 0 : 1;
  return n;
}

bool AudioCore::StartStream(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop) {
  std::lock_guard lock(streamMutex_);
  auto stream = std::make_unique<Stream>();
  stream->clip = clip;
  stream->reader = clip->OpenReader();
  stream->loop = loop;
  stream->scratch.resize(kStreamChunkFrames * static_cast<std::size_t>(clip->Channels()));
  alGetError();
  alGenBuffers(ALsizei(stream->buffers.size()), stream->buffers.data());
  if (alGetError() != AL_NO_ERROR) {
    Warn(fmt::format("audio: no buffers to stream '{}'", clip->Name()));
    return false;
  }
  const ALuint source = al_->channels[static_cast<std::size_t>(channel)];
  ALsizei queued = 0;
  for (ALuint buffer : stream->buffers) {
    if (!Fill(*stream, buffer)) break;
    ++queued;
  }
  if (queued == 0) {
    alDeleteBuffers(ALsizei(stream->buffers.size()), stream->buffers.data());
    Warn(fmt::format("audio: '{}' could not be decoded", clip->Name()));
    return false;
  }
  alSourceQueueBuffers(source, queued, stream->buffers.data());
  alSourcePlay(source);
  streams_[channel] = std::move(stream);
  return true;
}

void AudioCore::StopStream(int channel) {
  std::lock_guard lock(streamMutex_);
  auto it = streams_.find(channel);
  if (it == streams_.end()) return;
  const ALuint source = al_->channels[static_cast<std::size_t>(channel)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
  alDeleteBuffers(ALsizei(it->second->buffers.size()), it->second->buffers.data());
  streams_.erase(it);
}

void AudioCore::SetStreamLoop(int channel, bool loop) {
  std::lock_guard lock(streamMutex_);
  if (auto it = streams_.find(channel); it != streams_.end()) it->second->loop = loop;
}

std::optional<bool> AudioCore::StreamFinished(int channel) const {
  std::lock_guard lock(streamMutex_);
  auto it = streams_.find(channel);
  if (it == streams_.end()) return std::nullopt;
  return it->second->finished;
}

// Fills `buffer` with the stream's next piece, going round to the clip's start when it loops; false when nothing
// was left to put in it. Called with streamMutex_ held.
bool AudioCore::Fill(Stream& stream, unsigned buffer) {
  if (stream.ended) return false;
  const auto channels = static_cast<std::size_t>(stream.clip->Channels());
  std::size_t have = 0;
  bool rewound = false;  // one trip round per piece, so a clip that yields nothing cannot spin here
  while (have < kStreamChunkFrames) {
    const long got = stream.reader->Read(stream.scratch.data() + have * channels, kStreamChunkFrames - have);
    if (got < 0) {
      Warn(fmt::format("audio: the stream of '{}' is damaged; it stops", stream.clip->Name()));
      stream.ended = true;
      break;
    }
    have += static_cast<std::size_t>(got);
    if (got > 0) rewound = false;
    if (have == kStreamChunkFrames) break;
    if (!stream.loop || rewound || !stream.reader->Rewind()) {
      stream.ended = true;
      break;
    }
    rewound = true;
  }
  if (have == 0) return false;
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, stream.scratch.data(),
               static_cast<ALsizei>(have * channels * sizeof(std::int16_t)), stream.clip->SampleRate());
  return true;
}

void AudioCore::ServiceStreams() {
  std::lock_guard lock(streamMutex_);
  for (auto& [channel, stream] : streams_) {
    if (stream->finished) continue;
    const ALuint source = al_->channels[static_cast<std::size_t>(channel)];
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      if (Fill(*stream, buffer)) alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint queued = 0, state = AL_STOPPED;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (queued == 0) {
      stream->finished = true;
    } else if (state == AL_STOPPED) {
      // The queue ran dry before this refill (a long frame): carry on from what is queued now.
      alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
      if (processed < queued) alSourcePlay(source);
      else if (stream->ended) stream->finished = true;
    }
  }
}

void AudioCore::StreamThread() {
  al_->setThreadContext(al_->context);
  std::unique_lock lock(streamMutex_);
  while (!stopStreaming_) {
    lock.unlock();
    ServiceStreams();
    lock.lock();
    streamWake_.wait_for(lock, kStreamThreadPeriod, [this] { return stopStreaming_; });
  }
  lock.unlock();
  al_->setThreadContext(nullptr);
}

}  // namespace sky
