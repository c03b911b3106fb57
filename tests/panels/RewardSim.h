// A small base for the wheel and reward-panel tests on the game's content: the data handler (default state, in
// memory), the sound table the panels play from, the hosting canvas, and a menu canvas for the lucky wheel
// template. Everything runs on the headless virtual clock.
#pragma once

#include <string>
#include <vector>

#include "app/RegisterAllTypes.h"
#include "core/DataHandler.h"
#include "panels/BasePanel.h"
#include "panels/PersistenceCanvas.h"
#include "panels/RewardPanel.h"
#include "panels/SpinWheel.h"
#include "panels/UnlockRewardPanel.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "support/Sim.h"

namespace sky::test {

inline constexpr const char* kRewardBase = R"({"nodes": [
  {"name": "Sounds", "components": [{"type": "SoundManager", "sounds": [
    {"name": "MM", "voleume": 1, "pitch": 1}, {"name": "button", "voleume": 1, "pitch": 1}, {"name": "back", "voleume": 1, "pitch": 1}, {"name": "play", "voleume": 1, "pitch": 1}, {"name": "notenough ", "voleume": 1, "pitch": 1}, {"name": "hwr", "voleume": 1, "pitch": 1}, {"name": "checkpoint", "voleume": 1, "pitch": 1}, {"name": "star", "voleume": 1, "pitch": 1}, {"name": "complete", "voleume": 1, "pitch": 1}, {"name": "fail", "voleume": 1, "pitch": 1}, {"name": "addreward", "voleume": 1, "pitch": 1}, {"name": "card", "voleume": 1, "pitch": 1}, {"name": "lvlselect", "voleume": 1, "pitch": 1}]}]},
  {"name": "PersistenceCanvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080],
    "matchWidthOrHeight": 0.5, "sortingOrder": 50}, {"type": "UiRect"}, {"type": "PersistenceCanvas"}]},
  {"name": "DataHandler", "components": [{"type": "DataHandler"}]}
]})";

struct RewardSim {
  Sim sim{RegisterAllTypes};
  RewardSim() {
    sim.LoadJson(kRewardBase, "Base");
    sim.Frames(1);
  }
  DataHandler& handler() { return *DataHandler::Instance(); }
  // The lucky wheel panel on a menu canvas, opened.
  SpinWheel& Wheel() {
    sim.LoadJson(R"({"nodes": [{"name": "Menu", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080],
      "matchWidthOrHeight": 0.5}, {"type": "UiRect"}], "children": [{"template": "UI/LuckyWheel", "name": "LuckyWheel"}]}]})",
                 "Menu");
    sim.Frames(2);
    sim.Get<BasePanel>("Menu/LuckyWheel")->Open();
    return *sim.Get<SpinWheel>("Menu/LuckyWheel/Board/Wheel");
  }
  std::vector<RewardPanel*> Panels() {
    std::vector<RewardPanel*> out;
    for (RewardPanel* p : sim.Find("PersistenceCanvas")->GetAllInChildren<RewardPanel>(true))
      if (!p->IsDestroyed()) out.push_back(p);
    return out;
  }
  std::vector<UnlockRewardPanel*> Unlocks() {
    std::vector<UnlockRewardPanel*> out;
    for (UnlockRewardPanel* p : sim.Find("PersistenceCanvas")->GetAllInChildren<UnlockRewardPanel>(true))
      if (!p->IsDestroyed()) out.push_back(p);
    return out;
  }
  // The two texts of a card: amount or state, then name.
  static std::pair<std::string, std::string> CardTexts(const RewardPanel& panel, size_t k) {
    std::vector<Text*> t = panel.rewards[k].Get()->GetAllInChildren<Text>(true);
    return {t.at(0)->text, t.at(1)->text};
  }
};

inline Item Currency(const char* id, int amount, const char* icon = "coin") {
  Item i;
  i.itemID = id;
  i.cunsumable = true;
  i.isJet = false;
  i.rewardAmount = amount;
  i.icon = i.icon2 = icon;
  return i;
}

inline Item Helicopter(const char* name) {
  Item i;
  i.itemID = name;
  i.cunsumable = false;
  i.isJet = true;
  i.rewardAmount = 1;
  i.icon = i.icon2 = "star";
  return i;
}

}  // namespace sky::test
