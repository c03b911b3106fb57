// The player of the game's short named sounds and the start-up music, on the persistent base scene. Each table
// entry gets its own source, made one every 0.5 s of game time from wake ("MM" first, so the music plays at
// once). Everyone plays sounds by exact name through `instance`.
#pragma once

#include <string>
#include <vector>

#include "core/Sound.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class SoundManager final : public Component {
 public:
  static constexpr int RunOrder = -60;
  static constexpr float kSourceInterval = 0.5f;  // seconds of game time between two sources

  static inline Ref<SoundManager> instance;

  std::vector<Sound> sounds;

  void OnWake();
  void OnFirstActivated();

  // Plays / stops the first entry named exactly `name`. No entry, or no source yet: nothing happens.
  void Play(std::string name);
  void Stop(std::string name);
  // The first entry named `name`, or null.
  Sound* Find(std::string_view name);

  static void Reflect(auto& r) {
    r.Field("sounds", &SoundManager::sounds);
    r.Op("Play", &SoundManager::Play);
    r.Op("Stop", &SoundManager::Stop);
  }

 private:
  Sequence MakeSources();
  void CheckTable();
};

}  // namespace sky
