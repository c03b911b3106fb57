/*
 * Holds collected star keys in memory until the level counts as completed, then writes them to the
 * preferences and empties the list, so later frames write nothing twice.
 */
#include "objectives/StarLedger.h"

#include <algorithm>

#include "objectives/ObjectiveWorld.h"
#include "platform/engine/Engine.h"

namespace sky {

// Collecting the same key again while it is pending changes nothing.
void StarLedger::Collect(std::string key) {
  if (!IsPending(key)) pending_.push_back(std::move(key));
}

bool StarLedger::IsPending(const std::string& key) const {
  return std::find(pending_.begin(), pending_.end(), key) != pending_.end();
}

int StarLedger::CommitIfCompleted() {
  if (pending_.empty() || !engine_.System<ObjectiveLinks>().World().LevelCompleted()) return 0;
  for (const std::string& key : pending_) engine_.GetPrefs().SetInt(key, 1);
  const int written = static_cast<int>(pending_.size());
  pending_.clear();
  return written;
}

void StarLedger::OnSceneUnloading(Scene& /*scene*/) {
  // A completion in the very frame the level leaves still counts.
  CommitIfCompleted();
  // Keys still here belong to a run that did not complete.
  pending_.clear();
}

}  // namespace sky
