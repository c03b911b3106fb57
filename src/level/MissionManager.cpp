/*
 * Reports the scene's layout to DataHandler, then activates the saved chapter and copies the index
 * actually used to GameManager. The layout goes first so that it is in place before the selection
 * is read.
 */
#include "level/MissionManager.h"

#include "core/DataHandler.h"
#include "core/ServiceSlot.h"
#include "level/Chapter.h"
#include "level/GameManager.h"
#include "level/ListSelection.h"
#include "level/ProgressStore.h"
#include "platform/scene/Node.h"

namespace sky {

void MissionManager::OnFirstActivated() {
  // The saved selections are checked against this scene's chapters and levels from now on.
  if (DataHandler* data = DataHandler::Instance()) {
    LevelSceneLayout layout;
    for (const Ref<Node>& c : chapters) {
      const Chapter* chapter = c.Get() ? c.Get()->Get<Chapter>() : nullptr;
      // An entry without a Chapter counts as 0 instead of being skipped, which keeps positions
      // equal to chapter indices: 5 missions, none, 4 gives 5, 0, 4.
      layout.levelsPerChapter.push_back(chapter ? chapter->missions.size() : 0);
    }
    data->SetLevelSceneLayout(std::move(layout));
  }
  if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get()) selectedChapter = progress->SelectedChapterIndex();
  int chosen = ListSelection::Activate(chapters, selectedChapter, "chapter", GetNode());
  if (chosen < 0) return;
  selectedChapter = chosen;
  if (GameManager* gm = GameManager::instance.Get()) gm->selectedChapter = chosen;  // flown and credited agree
}

}  // namespace sky
