// A test double of the advertising facade for the scene, level and HUD tests that only check what was asked
// of the ads: it counts each request and grants nothing. Registered as the AdvertisingFacade while enabled.
// The game itself uses AdsPluginScript (src/ads). Header only, so any test binary can register it.
#pragma once

#include <string>

#include "core/ServiceSlot.h"
#include "platform/base/Log.h"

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

  void OnEnabled() { ServiceSlot<AdvertisingFacade>::Set(*this, *this); }
  void OnDisabled() { ServiceSlot<AdvertisingFacade>::Clear(*this); }

  void LoadAd() override {
    ++loadRequests;
    Log::Info("Ads: load requested");
  }
  void ShowInterstitial() override {
    ++interstitialsShown;
    Log::Info("Ads: interstitial requested");
  }
  void SetRewardType(RewardType type) override { rewardType = type; }
  void ShowRewardedAd() override {
    ++rewardedShown;
    Log::Info("Ads: rewarded video of type {} requested (test double, nothing granted)", RewardTypeName(rewardType));
  }
  void CreateAndLoadRewardedAd() override {}
  void RequestInterstitial() override {}
  void RequestAppOpen() override {}
  void RequestBanner() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void RequestRectangle() override {}
  void ShowRectangleAd() override {}
  void HideRectangleAd() override {}

  static void RegisterType(TypeRegistry& registry) { registry.Register<AdsStandIn>("AdsStandIn"); }

  static void Reflect(auto& r) {
    r.Field("loadRequests", &AdsStandIn::loadRequests);
    r.Field("interstitialsShown", &AdsStandIn::interstitialsShown);
    r.Field("rewardedShown", &AdsStandIn::rewardedShown);
  }
};

}  // namespace sky
