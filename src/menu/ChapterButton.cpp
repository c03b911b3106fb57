#include "menu/ChapterButton.h"

#include "platform/base/Log.h"

namespace sky {

void ChapterButton::SetupChapter(const ChapterData& chapter) {
  if (Node* lock = lockSprite.Get()) lock->SetActive(!chapter.c_unlocked);
  if (!chapter.c_levels) return;
  const auto& levels = *chapter.c_levels;
  if (levels.size() > levelButtons.size())
    Log::Warn("ChapterButton on {}: {} saved levels but {} buttons; the rest are not shown", GetNode().Path(),
              levels.size(), levelButtons.size());
  // A page may hold more cards than the chapter has levels (one layout for every chapter): those stay hidden.
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    LevelButton* b = levelButtons[i].Get();
    if (!b) continue;
    const bool used = i < levels.size() && levels[i];
    b->GetNode().SetActive(used);
    if (used) b->SetupLevelButton(*levels[i], chapter.c_unlocked);
  }
}

}  // namespace sky
