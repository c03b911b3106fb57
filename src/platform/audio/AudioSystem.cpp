/*
 * Runs the engine's sound around one AudioDevice. Sources and listeners are registered as Refs;
 * OnEndOfFrame drops the dead ones, places the listener, syncs the sources and then updates the
 * device. LoadClip turns content names into shared clips and caches the successes. Reopen swaps
 * the device and raises a generation number, which tells voices of the old device apart from new
 * ones. The default options are process-wide, guarded by a mutex and copied when a system is
 * constructed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

std::mutex gDefaultsMutex;
AudioDeviceOptions gDefaults = [] {
  AudioDeviceOptions o;
  o.output = AudioOutput::Silent;
  return o;
}();

}  // namespace

void AudioSystem::SetDefaultOptions(AudioDeviceOptions options) {
  std::lock_guard lock(gDefaultsMutex);
  gDefaults = std::move(options);
}

void AudioSystem::SetDefaultOutput(AudioOutput output) {
  std::lock_guard lock(gDefaultsMutex);
  gDefaults.output = output;
}

AudioDeviceOptions AudioSystem::DefaultOptions() {
  std::lock_guard lock(gDefaultsMutex);
  return gDefaults;
}

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), device_(std::make_unique<AudioDevice>(DefaultOptions())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Reopen(AudioDeviceOptions options) {
  // Read before the reset, because this class keeps no copy of the listener volume. The group
  // volumes are members here and need no carrying over.
  const float volume = device_->ListenerVolume();
  device_.reset();  // one OpenAL device at a time keeps tests' loopback renders to themselves
  device_ = std::make_unique<AudioDevice>(std::move(options));
  device_->SetListenerVolume(volume);
  ++generation_;
}

AudioClipResult AudioSystem::LoadClip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return {it->second, {}};
  const std::filesystem::path root = engine_.ContentDir();
  if (root.empty()) return {nullptr, fmt::format("sound '{}': the engine has no content folder", name)};
  const std::filesystem::path given(name);
  std::vector<std::filesystem::path> candidates;
  if (given.has_extension() || given.has_parent_path()) {
    candidates.push_back(root / given);
  } else {
    candidates.push_back(root / "sounds" / (std::string(name) + ".ogg"));
    candidates.push_back(root / "sounds" / (std::string(name) + ".wav"));
  }
  // Content may not reach outside its folder.
  if (given.is_absolute() || std::any_of(given.begin(), given.end(), [](const auto& part) { return part == ".."; })) {
    // Joining the root with an absolute path yields that absolute path alone, and ".." could climb
    // out of the root, so both are refused before the disk is looked at.
    return {nullptr, fmt::format("sound '{}': must be a name or a path inside the content folder", name)};
  }
  for (const auto& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // The first file that exists decides: if button.ogg fails to load, its error is returned and
    // button.wav is not tried. Failures are not cached, so a later call reads the disk again.
    AudioClipResult r = AudioClip::Load(path);
    if (r) clips_.emplace(std::string(name), r.clip);
    return r;
  }
  return {nullptr, given.has_extension() || given.has_parent_path()
                       ? fmt::format("sound '{}': no such file in the content folder", name)
                       : fmt::format("sound '{}': no sounds/{}.ogg or sounds/{}.wav in the content folder", name,
                                     name, name)};
}

void AudioSystem::SetGroupVolumes(float music, float effects) {
  // 1.5 becomes 1 and -0.2 becomes 0. NaN and the infinities become 1; std::clamp alone would let
  // NaN through.
  auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
  musicVolume_ = clamp01(music);
  effectsVolume_ = clamp01(effects);
}

void AudioSystem::SetListenerVolume(float volume) { device_->SetListenerVolume(volume); }

int AudioSystem::PlayingCount(std::string_view clipName) const {
  int count = 0;
  for (const Ref<AudioSource>& ref : sources_)
    if (const AudioSource* source = ref.Get(); source && source->clip.name == clipName && source->IsPlaying()) ++count;
  return count;
}

void AudioSystem::AddSource(AudioSource& source) {
  // A second entry would sync the source twice per frame and count it twice in PlayingCount.
  if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(&source)) == sources_.end()) {
    sources_.emplace_back(&source);
  }
}

void AudioSystem::RemoveSource(AudioSource& source) {
  std::erase(sources_, Ref<AudioSource>(&source));
}

void AudioSystem::AddListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(&listener)) == listeners_.end()) {
    listeners_.emplace_back(&listener);
  }
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  std::erase(listeners_, Ref<AudioListener>(&listener));
}

void AudioSystem::OnEndOfFrame() {
  // Dead refs must go first, because the loops below use Get() without a null check.
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return r.IsNull(); });
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return r.IsNull(); });
  for (const Ref<AudioListener>& ref : listeners_) {
    AudioListener* listener = ref.Get();
    // The first active listener in order of registration wins. With none active, no new pose is
    // sent.
    if (!listener->IsActiveAndEnabled()) continue;
    Transform& t = listener->GetTransform();
    device_->SetListenerPose(t.Position(), t.Forward(), t.Up());
    break;
  }
  for (const Ref<AudioSource>& ref : sources_) ref.Get()->Sync();
  // Comes after the syncs, so the device works with this frame's values.
  device_->Update(engine_.GetTime().UnscaledDeltaTime());
}

}  // namespace sky
