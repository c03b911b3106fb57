// The game's own content booted to the main menu with the real ads facade over the headless ads layer and a
// fresh data folder: the reward flows are driven through the menu's, the hangar's and the HUD's real buttons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "ads/AdsPluginScript.h"
#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "level/GameManager.h"
#include "panels/PersistenceCanvas.h"
#include "panels/RewardPanel.h"
#include "platform/services/AdsService.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/Button.h"
#include "support/ScratchFolder.h"
#include "support/Sim.h"

namespace sky::test {

struct AdsGame {
  ScratchFolder scratch{"skyhook-ads"};
  std::filesystem::path folder = scratch.path;
  Sim sim{[this] {
    SimOptions o;
    o.registerTypes = RegisterAllTypes;
    o.dataDir = folder;
    return o;
  }()};

  // `behaviour`: the ads layer's named behaviour ("fill", "nofill", "slow").
  explicit AdsGame(const char* behaviour = "fill") {
    ads().SetBehaviour(*AdsBehaviour::Named(behaviour));
    BaseScene::Load(sim.engine());
    sim.GameSeconds(6.05);
    UntilLoaded();
    sim.GameSeconds(1);  // the menu's ad requests come back
  }

  AdsService& ads() { return sim.engine().System<AdsService>(); }
  AdsPluginScript& facade() { return *AdsPluginScript::instance.Get(); }
  DataHandler& handler() { return *DataHandler::Instance(); }
  int Fuel() { return sim.engine().System<RegeneratingValues>().GetAmount(RegeneratingValues::kFuel); }
  int Cash() { return handler().GetData("cash"); }
  int Gold() { return handler().GetData("gold"); }
  int Spins() { return handler().GetData("spins"); }
  CustomSceneManager& scenes() { return *CustomSceneManager::instance.Get(); }
  void UntilLoaded() {
    for (int i = 0; i < 2000 && scenes().IsLoading(); ++i) sim.Frames(1);
  }
  // Presses a button on screen through its click list, as a tap would.
  void Click(const char* path) {
    Button* b = sim.Get<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->GetNode().ActiveInHierarchy()) << path << " is not on screen";
    b->onClick.Invoke();
  }
  // The reward panels on the hosting canvas.
  std::vector<RewardPanel*> Panels() {
    std::vector<RewardPanel*> out;
    if (PersistenceCanvas* c = PersistenceCanvas::Instance.Get())
      for (RewardPanel* p : c->GetNode().GetAllInChildren<RewardPanel>(true))
        if (!p->IsDestroyed()) out.push_back(p);
    return out;
  }
  // Runs until the ad in front has closed and the claim has had time to finish (frames at 60 a second).
  void WatchToTheEnd() {
    for (int i = 0; i < 60 * 20 && ads().Presenting(); ++i) sim.Frames(1);
    sim.GameSeconds(1.2);
  }
};

}  // namespace sky::test
