#include "core/SoundManager.h"

#include "core/SoundTableCheck.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void SoundManager::OnWake() {
  if (SoundManager* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
  CheckTable();
  // The first step runs now, so the first entry has its source before the start-up music is asked for.
  StartSequence(MakeSources());
  Play(std::string(SoundTableCheck::kStartupMusic));
}

void SoundManager::CheckTable() {
  for (const auto& issue : SoundTableCheck::Check(sounds)) {
    if (issue.error)
      Log::Error("SoundManager on {}: {}", GetNode().Path(), issue.message);
    else
      Log::Warn("SoundManager on {}: {}", GetNode().Path(), issue.message);
  }
}

Sequence SoundManager::MakeSources() {
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (i > 0) co_await Seconds(kSourceInterval);
    if (i >= sounds.size()) break;  // the table may not shrink, but never read past it
    Sound& s = sounds[i];
    auto* source = GetNode().Add<AudioSource>();
    source->clip = s.clip;
    source->volume = s.voleume;
    source->pitch = s.pitch;
    source->loop = s.loop;
    source->playOnAwake = s.playOnAwake;
    source->priority = s.priority;
    source->spatialBlend = s.spatialBlend;
    source->music = s.music;
    s.source = source;
  }
}

void SoundManager::OnFirstActivated() {
  // Kept across loads from the first frame on, long before any scene switch; moving the node during its own
  // wake would reorder the scene's roots while they are being woken.
  if (!GetNode().Parent()) KeepAcrossLoads(GetNode());
}

Sound* SoundManager::Find(std::string_view name) {
  for (auto& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void SoundManager::Play(std::string name) {
  if (Sound* s = Find(name))
    if (AudioSource* source = s->source.Get()) {
      source->Play();
      ++s->plays;
    }
}

void SoundManager::Stop(std::string name) {
  if (Sound* s = Find(name))
    if (AudioSource* source = s->source.Get()) source->Stop();
}

}  // namespace sky
