// Stands in for the advertising facade on the base scene until the ads layer exists: it records and logs
// each request and grants nothing. Registered as the AdvertisingFacade while enabled.
#pragma once

#include <string>

#include "core/AdvertisingFacade.h"
#include "platform/scene/Component.h"

namespace sky {

class AdsStandIn final : public Component, public AdvertisingFacade {
 public:
  // Counts of the requests made so far (for tests and the console).
  int loadRequests = 0;
  int interstitialsShown = 0;
  int rewardedShown = 0;
  RewardType rewardType = RewardType::normal;

  void OnEnabled();
  void OnDisabled();

  void LoadAd() override;
  void ShowInterstitial() override;
  void SetRewardType(RewardType type) override { rewardType = type; }
  void ShowRewardedAd() override;

  static void Reflect(auto& r) {
    r.Field("loadRequests", &AdsStandIn::loadRequests);
    r.Field("interstitialsShown", &AdsStandIn::interstitialsShown);
    r.Field("rewardedShown", &AdsStandIn::rewardedShown);
  }
};

}  // namespace sky
