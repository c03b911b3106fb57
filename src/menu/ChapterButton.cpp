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
  for (size_t i = 0; i < levels.size() && i < levelButtons.size(); ++i)
    if (LevelButton* b = levelButtons[i].Get(); b && levels[i]) b->SetupLevelButton(*levels[i], chapter.c_unlocked);
}

}  // namespace sky
