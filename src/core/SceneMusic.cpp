/*
 * Trades the sound table's resting sound for this scene's loop on enable and reverses it on
 * disable. The SoundManager reference is checked each time, so either hook still handles its own
 * source when no manager is alive.
 */
#include "core/SceneMusic.h"

#include "core/SoundManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

AudioSource* SceneMusic::Music() {
  if (AudioSource* source = music.Get()) return source;
  return GetNode().Get<AudioSource>();
}

void SceneMusic::OnEnabled() {
  if (SoundManager* table = SoundManager::instance.Get()) table->Stop(restingSound);
  AudioSource* source = Music();
  if (!source) {
    Log::Warn("{}: SceneMusic has no music source", GetNode().Path());
    return;
  }
  source->music = true;  // always under the music volume, whatever the scene says
  source->loop = true;
  source->Play();
}

void SceneMusic::OnDisabled() {
  if (AudioSource* source = Music()) source->Stop();
  if (SoundManager* table = SoundManager::instance.Get()) table->Play(restingSound);
}

}  // namespace sky
