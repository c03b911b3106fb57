/*
 * Turns a press into one delayed scene load: the press starts a sequence that waits, then asks the
 * scene manager for a story session.
 */
#include "level/PlayLevelButton.h"

#include "core/CustomSceneManager.h"
#include "core/SoundManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

void PlayLevelButton::OnPlayButton() {
  if (pressed_) return;  // one press starts one load
  pressed_ = true;
  if (SoundManager* s = SoundManager::instance.Get()) s->Play("play");
  StartSequence(Play());
}

Sequence PlayLevelButton::Play() {
  co_await Seconds(kPlayDelay);
  // Cleared whether or not a scene manager exists, so the button accepts presses again.
  pressed_ = false;
  if (CustomSceneManager* scenes = CustomSceneManager::instance.Get())
    scenes->LoadSceneAsync(levelScene, GameSession::Story);
  else
    Log::Error("PlayLevelButton on {}: no scene manager", GetNode().Path());
}

}  // namespace sky
