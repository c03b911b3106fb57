// What the game asks of the advertising layer: load the ads, show an interstitial or a rewarded video for a
// pending reward type. The scene manager, the level controller and the HUD call it; the facade component of the
// base scene implements it and registers in ServiceSlot<AdvertisingFacade> (AdsStandIn until the ads layer).
#pragma once

#include <string_view>

namespace sky {

// The reward a rewarded video grants; the value names double as event texts and preference keys.
enum class RewardType : int { normal = 0, freeCash, freeGold, freeSpin, freeFule, jet, cashX2 };

constexpr std::string_view RewardTypeName(RewardType t) {
  switch (t) {
    case RewardType::normal: return "normal";
    case RewardType::freeCash: return "freeCash";
    case RewardType::freeGold: return "freeGold";
    case RewardType::freeSpin: return "freeSpin";
    case RewardType::freeFule: return "freeFule";
    case RewardType::jet: return "jet";
    case RewardType::cashX2: return "cashX2";
  }
  return "?";
}

class AdvertisingFacade {
 public:
  virtual ~AdvertisingFacade() = default;
  virtual void LoadAd() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void SetRewardType(RewardType type) = 0;
  virtual void ShowRewardedAd() = 0;
};

}  // namespace sky
