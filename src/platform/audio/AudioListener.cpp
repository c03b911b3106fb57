/*
 * Registers the listener with its engine's AudioSystem while it is enabled, and routes the master
 * volume to the current engine's.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace sky {

void AudioListener::OnEnabled() { GetEngine().System<AudioSystem>().AddListener(*this); }

void AudioListener::OnDisabled() {
  if (AudioSystem* system = GetEngine().FindSystem<AudioSystem>()) system->RemoveListener(*this);
}

// Without a current engine the value is dropped, so Volume goes on returning 1.
void AudioListener::SetVolume(float volume) {
  if (Engine* engine = Engine::Current()) engine->System<AudioSystem>().SetListenerVolume(volume);
}

float AudioListener::Volume() {
  Engine* engine = Engine::Current();
  return engine ? engine->System<AudioSystem>().ListenerVolume() : 1.0f;
}

}  // namespace sky
