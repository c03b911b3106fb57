/*
 * Serves the level flow's progress calls from plain fields. Level lookups share one range check,
 * so a bad index yields zero stars or a not-found reward; completions go through the LevelProgress
 * rules, while credits change the balances directly.
 */
#include "level/ProgressStandIn.h"

#include "core/ServiceSlot.h"
#include "platform/base/Log.h"

namespace sky {

void ProgressStandIn::OnEnabled() { ServiceSlot<ProgressStore>::Set(*this, *this); }
void ProgressStandIn::OnDisabled() { ServiceSlot<ProgressStore>::Clear(*this); }

const ProgressStandIn::Level* ProgressStandIn::Find(int chapter, int level) const {
  if (chapter < 0 || chapter >= static_cast<int>(chapters.size())) return nullptr;
  const auto& levels = chapters[static_cast<size_t>(chapter)].c_levels;
  if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(level)];
}

int ProgressStandIn::StoredStars(int chapter, int level) const {
  const Level* l = Find(chapter, level);
  return l ? l->stars : 0;
}

LevelReward ProgressStandIn::RewardOf(int chapter, int level) {
  const Level* l = Find(chapter, level);
  if (!l) {
    Log::Error("No catalogue entry for chapter {} level {}: no reward", chapter, level);
    return {};
  }
  return {true, l->earnedCash, l->earnedCoins};
}

// Emptying the bonus makes a repeated call harmless: with cash 4000 and bonusCash 50, the first
// call gives 4050 and a second adds 0.
void ProgressStandIn::CreditRunBonus() {
  cash += bonusCash;
  gold += bonusGold;
  bonusCash = bonusGold = 0;
}

LevelProgress::Completion ProgressStandIn::CompleteLevel(int chapter, int level, int gainedStars) {
  auto done = LevelProgress::ApplyCompletion(*this, chapter, level, gainedStars);
  // A completion that was not applied leaves the counter alone.
  if (done.applied) ++saves;
  return done;
}

void ProgressStandIn::CreditReward(int cashAmount, int goldAmount) {
  cash += cashAmount;
  gold += goldAmount;
}

}  // namespace sky
