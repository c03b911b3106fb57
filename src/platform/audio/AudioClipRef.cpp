/*
 * Resolves a sound name read from text into a loaded clip through the current engine's audio
 * system.
 */
#include "platform/audio/AudioClipRef.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace sky {

bool StringField<AudioClipRef>::FromString(AudioClipRef& ref, std::string_view text, std::string& error) {
  // Set before anything can fail, so a failed load keeps the name but never an earlier clip.
  ref.name = std::string(text);
  ref.clip = nullptr;
  if (text.empty()) return true;
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    error = "a sound clip can only be loaded while an engine runs";
    return false;
  }
  AudioClipResult loaded = engine->System<AudioSystem>().LoadClip(text);
  if (!loaded) {
    error = loaded.error;
    return false;
  }
  ref.clip = loaded.clip;
  return true;
}

}  // namespace sky
