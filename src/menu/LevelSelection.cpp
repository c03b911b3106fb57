/*
 * Keeps the chapter pages in step with the saved state, and the selected chapter in step with the
 * page showing. Page turns arrive through a shared event, subscribed only while the panel is
 * enabled, and end in ChangeChapter, which also sets that page up again.
 */
#include "menu/LevelSelection.h"

#include "core/DataHandler.h"
#include "core/SoundManager.h"
#include "menu/SwipeController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace sky {

void LevelSelection::OnWake() {
  if (LevelSelection* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void LevelSelection::OnEnabled() {
  Ref<LevelSelection> self(this);
  pageToken_ = SwipeController::OnPageChanged.Subscribe([self](int page) {
    if (LevelSelection* s = self.Get()) s->OnPageChanged(page);
  });
}

void LevelSelection::OnDisabled() { pageToken_.Reset(); }

void LevelSelection::OnFirstActivated() {
  BasePanel::OnFirstActivated();
  SetupPages();
}

void LevelSelection::SetupPages() {
  DataHandler* data = DataHandler::Instance();
  if (!data || !data->data.chapters) return;
  const auto& saved = *data->data.chapters;
  // Stops at the shorter list: with 5 pages and 3 saved chapters, the last 2 pages are left as
  // they are.
  for (size_t i = 0; i < chapters.size() && i < saved.size(); ++i)
    if (ChapterButton* c = chapters[i].Get(); c && saved[i]) c->SetupChapter(*saved[i]);
}

void LevelSelection::Open() {
  BasePanel::Open();
  SetupPages();  // a level won since the menu loaded shows at once
  // Close leaves the flag set, because this panel closes when the hangar opens on top;
  // MenueManager::NotFromLevels clears it.
  if (DataHandler* data = DataHandler::Instance()) data->comingFromLevels = true;
}

void LevelSelection::Close() { BasePanel::Close(); }

void LevelSelection::ChangeChapter(int chapterIndex) {
  if (SoundManager* s = SoundManager::instance.Get()) s->Play("hwr");
  // Page 1 becomes index 0; page 0 becomes -1 and is refused below.
  const int idx = chapterIndex - 1;
  Log::Info("{}", idx);
  DataHandler* data = DataHandler::Instance();
  const int pages = static_cast<int>(chapters.size());
  // Counts 0 without a handler or saved chapters, so the range check also protects the data access
  // after it.
  const int savedChapters = data && data->data.chapters ? static_cast<int>(data->data.chapters->size()) : 0;
  if (idx < 0 || idx >= pages || idx >= savedChapters) {
    Log::Warn("LevelSelection on {}: page {} is not a chapter (1..{})", GetNode().Path(), chapterIndex,
              std::min(pages, savedChapters));
    return;
  }
  data->data.selectedChapterIndex = idx;
  if (ChapterButton* c = chapters[static_cast<size_t>(idx)].Get())
    if (const auto& ch = (*data->data.chapters)[static_cast<size_t>(idx)]) c->SetupChapter(*ch);
}

}  // namespace sky
