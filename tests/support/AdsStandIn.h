// A test double of the advertising facade for the scene, level and HUD tests that only check what was asked
// of the ads: it counts each request and grants nothing. Registered as the AdvertisingFacade while enabled.
// The game itself uses AdsPluginScript (src/ads).
#pragma once

#include <string>

#include "ads/AdvertisingFacade.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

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
  void CreateAndLoadRewardedAd() override {}
  void RequestInterstitial() override {}
  void RequestAppOpen() override {}
  void RequestBanner() override {}
  void ShowBanner() override {}
  void HideBanner() override {}

  static void RegisterType(TypeRegistry& registry);

  static void Reflect(auto& r) {
    r.Field("loadRequests", &AdsStandIn::loadRequests);
    r.Field("interstitialsShown", &AdsStandIn::interstitialsShown);
    r.Field("rewardedShown", &AdsStandIn::rewardedShown);
  }
};

}  // namespace sky
