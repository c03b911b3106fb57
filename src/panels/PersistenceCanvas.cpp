/*
 * Keeps a single canvas in Instance and routes every ShowReward call to it. The first canvas to
 * wake takes the slot and later ones destroy their node. ShowReward returns null on each failure,
 * so callers must check before using the panel.
 */
#include "panels/PersistenceCanvas.h"

#include "panels/RewardPanel.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"

namespace sky {

void PersistenceCanvas::OnWake() {
  if (Instance.Get() && Instance.Get() != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(Instance, this);
}

void PersistenceCanvas::OnDisabled() {
  // A canvas that is merely disabled stays registered, and ShowReward turns it down by its own
  // active check; a destroyed duplicate fails the first test and leaves the real one in place.
  if (Instance.Get() == this && IsDestroyed()) Instance.Reset();
}

RewardPanel* PersistenceCanvas::ShowReward(const Rewards* reward) {
  if (!reward) {
    Log::Info("PersistenceCanvas: no reward to show");
    return nullptr;
  }
  PersistenceCanvas* canvas = Instance.Get();
  if (!canvas || !canvas->IsActiveAndEnabled()) {
    Log::Error("PersistenceCanvas: no hosting canvas, the reward '{}' is not shown", reward->rewardId);
    return nullptr;
  }
  Engine& engine = canvas->GetEngine();
  try {
    Node* panel = engine.Spawn(engine.GetTemplate(kRewardPanel), &canvas->GetNode());
    RewardPanel* logic = panel ? panel->Get<RewardPanel>() : nullptr;
    if (!logic) {
      Log::Error("PersistenceCanvas: the template '{}' has no RewardPanel", kRewardPanel);
      if (panel) Destroy(*panel);
      return nullptr;
    }
    panel->GetTransform().SetLocalPosition({0, 0, 0});
    panel->GetTransform().SetLocalScale({1, 1, 1});
    logic->SetupReward(*reward);
    return logic;
  } catch (const ContentError& e) {
    Log::Error("PersistenceCanvas: {}", e.what());
    return nullptr;
  }
}

}  // namespace sky
