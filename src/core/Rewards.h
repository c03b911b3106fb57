// A named reward bundle of the catalogue ("FreeCash", "FreeGold", "FreeFule"), shown on the reward panels.
#pragma once

#include <string>
#include <vector>

#include "core/Item.h"

namespace sky {

struct Rewards {
  std::string rewardId;
  bool extraReward = false;  // not read
  std::vector<Item> rewardItems;

  static void Reflect(auto& r) {
    r.Field("rewardId", &Rewards::rewardId);
    r.Field("extraReward", &Rewards::extraReward);
    r.Field("rewardItems", &Rewards::rewardItems);
  }
};

}  // namespace sky
