/*
 * Takes the saved level index, has ListSelection switch on that mission, records the result in the
 * GameManager and starts the mission.
 */
#include "level/Chapter.h"

#include "core/ServiceSlot.h"
#include "level/GameManager.h"
#include "level/ListSelection.h"
#include "level/Mission.h"
#include "level/ProgressStore.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

void Chapter::OnFirstActivated() {
  if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get()) selectedMission = progress->SelectedLevelIndex();
  // The returned index replaces the requested one from here on; a negative result means there is
  // no mission to start.
  int chosen = ListSelection::Activate(missions, selectedMission, "level", GetNode());
  if (chosen < 0) return;
  selectedMission = chosen;
  Node* missionNode = missions[static_cast<size_t>(chosen)].Get();
  // Set before MissionStart, so GameManager::TheMission already finds this mission while it is
  // starting.
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->theLevel = missionNode;
    gm->selectedLevel = chosen;  // the level flown is the level credited
  }
  Mission* mission = missionNode ? missionNode->Get<Mission>() : nullptr;
  if (!mission) {
    Log::Error("Chapter on {}: mission object {} has no Mission", GetNode().Path(), chosen);
    return;
  }
  mission->MissionStart();
}

}  // namespace sky
