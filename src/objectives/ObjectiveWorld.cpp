/*
 * Picks which ObjectiveWorld an engine's objectives talk to, and supplies a fallback that ignores
 * commands and answers null, false or 0, so callers need no check for a missing link.
 */
#include "objectives/ObjectiveWorld.h"

namespace sky {
namespace {

// Answers for a scene without a level flow (tools, tests of a single component): nothing is there.
class InertObjectiveWorld final : public ObjectiveWorld {
 public:
  void CompleteLevel() override {}
  void SetWantedSpot(bool) override {}
  bool LevelCompleted() const override { return false; }
  bool LevelEnded() const override { return false; }
  Node* PlayerHeli() const override { return nullptr; }
  void CollectStar(int) override {}
  void AddRunBonus(int, float) override {}
  int SelectedChapter() const override { return 0; }
  int SelectedLevel() const override { return 0; }
  void SetHudShown(HudScreen, bool) override {}
  void SetProgressFilling(bool) override {}
  void GoHome() override {}
  void AddPickUp() override {}
  void PlaySound(std::string_view) override {}
  Node* HeliOf(Node&) const override { return nullptr; }
  Node* WaterOf(Node&) const override { return nullptr; }
  Node* HookOf(Node&) const override { return nullptr; }
  void PlayEffect(Node&, bool) override {}
  void FireAnimatorTrigger(Node&, std::string_view) override {}
};

}  // namespace

// The choice is made once and then kept: a factory set after the first call is not used while a
// world is held. An installed world is returned as is; installing null makes the next call choose
// again.
ObjectiveWorld& ObjectiveLinks::World() {
  if (!world_) world_ = defaultFactory_ ? defaultFactory_(engine_) : std::make_unique<InertObjectiveWorld>();
  return *world_;
}

}  // namespace sky
