#include "level/MissionManager.h"

#include "core/ServiceSlot.h"
#include "level/GameManager.h"
#include "level/ListSelection.h"
#include "level/ProgressStore.h"
#include "platform/scene/Node.h"

namespace sky {

void MissionManager::OnFirstActivated() {
  if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get()) selectedChapter = progress->SelectedChapterIndex();
  int chosen = ListSelection::Activate(chapters, selectedChapter, "chapter", GetNode());
  if (chosen < 0) return;
  selectedChapter = chosen;
  if (GameManager* gm = GameManager::instance.Get()) gm->selectedChapter = chosen;  // flown and credited agree
}

}  // namespace sky
