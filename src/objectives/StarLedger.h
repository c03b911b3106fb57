// Stars collected in the running level, kept in memory and written to the preferences (key from
// StarFlagKey, value 1) once the level completes. A failed or abandoned run drops them when its scene
// unloads, so the star is there to collect again. Checked at the start of each frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace sky {

class Engine;

class StarLedger : public EngineSystem {
 public:
  explicit StarLedger(Engine& engine) : engine_(engine) {}

  void Collect(std::string key);
  bool IsPending(const std::string& key) const;
  size_t PendingCount() const { return pending_.size(); }
  // Writes the pending stars when the level has completed; returns how many were written.
  int CommitIfCompleted();

  void OnInputPhase() override { CommitIfCompleted(); }
  void OnSceneUnloading(Scene& scene) override;

 private:
  Engine& engine_;
  std::vector<std::string> pending_;
};

}  // namespace sky
