// One chapter page of the level selection: its lock and its level buttons, set up from the saved chapter.
#pragma once

#include <vector>

#include "core/save/ChapterData.h"
#include "menu/LevelButton.h"
#include "platform/scene/Component.h"

namespace sky {

class ChapterButton final : public Component {
 public:
  std::vector<Ref<LevelButton>> levelButtons;  // one per level of the chapter, in level order
  Ref<Node> lockSprite;                        // shown over a locked chapter

  static void Reflect(auto& r) {
    r.Field("levelButtons", &ChapterButton::levelButtons);
    r.Field("lockSprite", &ChapterButton::lockSprite);
  }

  void SetupChapter(const ChapterData& chapter);
};

}  // namespace sky
