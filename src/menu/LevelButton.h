// One level on a chapter page: its lock, its cash reward and its stars from the saved state and the
// catalogue. A tap on an unlocked level of an unlocked chapter selects that chapter and level and opens the
// hangar on top of the level selection.
#pragma once

#include <vector>

#include "core/save/LevelData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sky {

class LevelButton final : public Component {
 public:
  std::vector<Ref<Node>> stars;   // star images, first n shown for n saved stars
  Ref<Node> lockSprite;
  Ref<Text> missionRewardText;
  int levelScore = 0;             // the cash reward shown
  Ref<Button> btn;                // its own button, found when it wakes
  int levelIndex = 0;             // within its chapter (scene)
  int thisChapterIndex = 0;       // (scene)

  static void Reflect(auto& r) {
    r.Field("stars", &LevelButton::stars);
    r.Field("lockSprite", &LevelButton::lockSprite);
    r.Field("missionRewardText", &LevelButton::missionRewardText);
    r.Field("levelScore", &LevelButton::levelScore);
    r.Field("levelIndex", &LevelButton::levelIndex).Min(0);
    r.Field("thisChapterIndex", &LevelButton::thisChapterIndex).Min(0);
    r.Op("OnButtonClick", &LevelButton::OnButtonClick);
  }

  void OnWake();
  void SetupLevelButton(const LevelData& lvl, bool chapterUnlocked = true);
  void OnButtonClick();
  bool Tappable() const { return unlocked_ && chapterUnlocked_; }

 private:
  bool unlocked_ = false;
  bool chapterUnlocked_ = true;
};

}  // namespace sky
