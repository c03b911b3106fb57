// The level selection panel: one page per chapter, each with its level buttons, set up from the saved state;
// a page turn selects that chapter. Opening it puts the hangar in level-choice mode; a level tap opens the
// hangar (`jetSelection`) on top. One per menu scene, reached through `instance`.
#pragma once

#include <vector>

#include "core/LevelInfo.h"
#include "menu/ChapterButton.h"
#include "panels/BasePanel.h"
#include "platform/scene/Event.h"

namespace sky {

class LevelSelection final : public BasePanel {
 public:
  static inline Ref<LevelSelection> instance;

  Ref<BasePanel> jetSelection;          // the hangar panel
  LevelInfo levelInfo;                  // the level last tapped or, before that, the last set up
  bool hasLevelInfo = false;            // false: no level known yet; the hangar then reads type All
  std::vector<Ref<ChapterButton>> chapters;  // one page per chapter, in chapter order

  static void Reflect(auto& r) {
    ReflectPanel(r);
    r.Field("jetSelection", &LevelSelection::jetSelection);
    r.Field("chapters", &LevelSelection::chapters);
    r.Op("ChangeChapter", &LevelSelection::ChangeChapter);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated() override;
  void Open() override;
  void Close() override;

  void OnPageChanged(int chaIndex) { ChangeChapter(chaIndex); }
  // 1-based page number; pages outside the chapters are ignored with a warning.
  void ChangeChapter(int chapterIndex);
  void SetupPages();
  // The helicopter type the current level asks for; All when there is no level info.
  JetType LevelJetType() const { return hasLevelInfo ? levelInfo.jetType : JetType::All; }
  void SetLevelInfo(const LevelInfo& info) {
    levelInfo = info;
    hasLevelInfo = true;
  }

 private:
  EventToken pageToken_;
};

}  // namespace sky
