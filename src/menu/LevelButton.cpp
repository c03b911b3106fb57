/*
 * Turns a saved level record into what a chapter page shows, and a tap into the current level
 * selection. SetupLevelButton has to run first: until then the level counts as locked and taps are
 * refused. Setup and tap both hand the catalogue's entry to the level selection, so the last
 * button set up counts until a tap replaces it.
 */
#include "menu/LevelButton.h"

#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "menu/LevelSelection.h"
#include "menu/MenuPannel.h"
#include "platform/base/Log.h"

namespace sky {

void LevelButton::OnWake() {
  btn = Ref<Button>(GetNode().Get<Button>());
  if (Button* b = btn.Get()) {
    Ref<LevelButton> self(this);
    b->onClick.AddListener([self] {
      if (LevelButton* l = self.Get()) l->OnButtonClick();
    });
  } else {
    Log::Warn("LevelButton on {}: no Button on the node, the level cannot be tapped", GetNode().Path());
  }
}

void LevelButton::SetupLevelButton(const LevelData& lvl, bool chapterUnlocked) {
  unlocked_ = lvl.l_unlocked;
  chapterUnlocked_ = chapterUnlocked;
  if (Node* lock = lockSprite.Get()) lock->SetActive(!lvl.l_unlocked);
  // A locked chapter's buttons show their own flags but take no taps.
  if (Button* b = btn.Get()) b->SetInteractable(Tappable());
  auto catalogue = RuntimeResources::Instance();
  const LevelInfo* info = catalogue ? catalogue->LevelAt(thisChapterIndex, levelIndex) : nullptr;
  if (info) {
    if (LevelSelection* sel = LevelSelection::instance.Get()) sel->SetLevelInfo(*info);
    levelScore = info->earnedCash;
  } else {
    levelScore = 0;
  }
  if (Text* t = missionRewardText.Get()) t->text = std::to_string(levelScore);
  // Clears every star first, so a button set up again drops old ones.
  for (const Ref<Node>& s : stars)
    if (Node* n = s.Get()) n->SetActive(false);
  // Bounded by both counts: 3 saved stars on 2 images light 2.
  for (int i = 0; i < lvl.stars && i < static_cast<int>(stars.size()); ++i)
    if (Node* n = stars[static_cast<size_t>(i)].Get()) n->SetActive(true);
}

void LevelButton::OnButtonClick() {
  // Also callable as a scene operation, so the lock is tested here too.
  if (!Tappable()) return;
  LevelSelection* sel = LevelSelection::instance.Get();
  DataHandler* data = DataHandler::Instance();
  // Checked before any write, so a failed tap leaves the selection as it was.
  if (!sel || !data) {
    Log::Error("LevelButton on {}: no level selection or data handler", GetNode().Path());
    return;
  }
  auto catalogue = RuntimeResources::Instance();
  if (const LevelInfo* info = catalogue ? catalogue->LevelAt(thisChapterIndex, levelIndex) : nullptr)
    sel->SetLevelInfo(*info);
  // The level played is the level tapped: its chapter is selected with it, whatever page is showing.
  data->data.selectedChapterIndex = thisChapterIndex;
  data->data.selectedLevelIndex = levelIndex;
  // Comes last, so the panel opens with the new level already selected.
  if (MenuPannel* nav = MenuPannel::instance.Get()) nav->AddQueue(sel->jetSelection.Get());
}

}  // namespace sky
