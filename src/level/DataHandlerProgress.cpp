/*
 * Answers the level flow's questions about saved progress by forwarding them to the data handler,
 * the content catalogue and the run's bonus accumulator. Each call looks its source up afresh, so
 * nothing is cached here. When a source is missing, reads fall back to 0 or a default reward and
 * writes are skipped, so a level can still be flown without saved data.
 */
#include "level/DataHandlerProgress.h"

#include "core/DataHandler.h"
#include "core/PlayerRunTimeData.h"
#include "core/RuntimeResources.h"
#include "core/ServiceSlot.h"
#include "core/Statics.h"
#include "platform/base/Log.h"

namespace sky {
namespace {
// Logs on each failed lookup, so callers only need to handle the null.
DataHandler* Handler() {
  DataHandler* dh = DataHandler::Instance();
  if (!dh) Log::Error("No data handler: the saved progress cannot be read or written");
  return dh;
}
}  // namespace

void DataHandlerProgress::OnEnabled() { ServiceSlot<ProgressStore>::Set(*this, *this); }
void DataHandlerProgress::OnDisabled() { ServiceSlot<ProgressStore>::Clear(*this); }

int DataHandlerProgress::SelectedHeliIndex() const {
  DataHandler* dh = Handler();
  return dh ? dh->data.selectedHeliIndex : 0;
}

int DataHandlerProgress::SelectedChapterIndex() const {
  DataHandler* dh = Handler();
  return dh ? dh->SelectedChapterIndex() : 0;
}

int DataHandlerProgress::SelectedLevelIndex() const {
  DataHandler* dh = Handler();
  return dh ? dh->SelectedLevelIndex() : 0;
}

// Chapters, levels and single records can each be absent, and every such gap counts as 0 stars.
// Indices are checked before use: with 3 chapters, chapter 3 gives 0.
int DataHandlerProgress::StoredStars(int chapter, int level) const {
  DataHandler* dh = Handler();
  if (!dh || !dh->data.chapters) return 0;
  const auto& chapters = *dh->data.chapters;
  if (chapter < 0 || chapter >= static_cast<int>(chapters.size()) || !chapters[static_cast<size_t>(chapter)]) return 0;
  const auto& levels = chapters[static_cast<size_t>(chapter)]->c_levels;
  if (!levels || level < 0 || level >= static_cast<int>(levels->size())) return 0;
  const auto& record = (*levels)[static_cast<size_t>(level)];
  return record ? record->stars : 0;
}

LevelReward DataHandlerProgress::RewardOf(int chapter, int level) {
  std::shared_ptr<const RuntimeResources> catalogue = RuntimeResources::Instance();
  // An unknown level returns a default LevelReward, without the leading true that marks a found
  // one.
  const LevelInfo* info = catalogue ? catalogue->LevelAt(chapter, level) : nullptr;
  if (!info) return {};
  return {true, info->earnedCash, info->earnedCoins};
}

void DataHandlerProgress::CreditRunBonus() {
  if (PlayerRunTimeData* run = PlayerRunTimeData::instance.Get())
    run->SavePlayerData();
  else
    Log::Warn("No PlayerRunTimeData in the level: no bonus to credit");
}

LevelProgress::Completion DataHandlerProgress::CompleteLevel(int chapter, int level, int gainedStars) {
  DataHandler* dh = Handler();
  if (!dh) return {false, "no data handler"};
  LevelProgress::Completion done = LevelProgress::ApplyCompletion(dh->data, chapter, level, gainedStars);
  // Only an applied completion is written out; a refused one goes back to the caller with its
  // error and nothing is saved.
  if (done.applied) {
    dh->Save();
    dh->Load();
  }
  return done;
}

void DataHandlerProgress::CreditReward(int cash, int gold) {
  DataHandler* dh = Handler();
  if (!dh) return;
  std::shared_ptr<const Statics> ids = Statics::Instance();
  // Default Statics supply the cash and gold ids when no shared table is loaded. `ids` stays in
  // scope so the table outlives the reference to it.
  const Statics fallback;
  const Statics& id = ids ? *ids : fallback;
  dh->IncreamentData(id.cash, cash);
  dh->IncreamentData(id.gold, gold);
}

}  // namespace sky
