/*
 * Steps a progress value once per full second of filling and ends the level when it reaches 100;
 * the first live instance stays and a later duplicate destroys its own node.
 */
#include "objectives/ObjectiveHudStandIn.h"

#include "level/GameManager.h"
#include "level/Mission.h"
#include "platform/scene/Engine.h"

namespace sky {

void ObjectiveHudStandIn::OnWake() {
  if (ObjectiveHudStandIn* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void ObjectiveHudStandIn::OnFirstActivated() {
  if (GameManager* gm = GameManager::instance.Get())
    if (Mission* mission = gm->TheMission(); mission && mission->incrimentAmmount > 0)
      incrementAmount = static_cast<float>(mission->incrimentAmmount);
}

// With a step of 5 the bar needs 20 steps from empty; when filling stops, the part of a second
// gathered is lost but `progress` is kept.
void ObjectiveHudStandIn::OnFrame() {
  if (progressBool) {
    elapsed_ += GetEngine().GetTime().DeltaTime();
    if (elapsed_ >= 1.0f) {
      progress += incrementAmount;
      elapsed_ = 0.0f;  // the excess beyond the second is dropped, as the bar always did
    }
  } else {
    elapsed_ = 0.0f;
  }
  if (progress >= kFull && !isCompleted) {
    isCompleted = true;
    if (GameManager* gm = GameManager::instance.Get()) gm->LevelCompleteSequence();
  }
}

}  // namespace sky
