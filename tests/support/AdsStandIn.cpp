/*
 * Takes the advertising slot when enabled and gives it up when disabled, so that code asking the
 * slot for the facade ends up at these counters; a request adds one to its count and writes a log
 * line.
 */
#include "support/AdsStandIn.h"

#include "core/ServiceSlot.h"
#include "platform/base/Log.h"

namespace sky {

void AdsStandIn::RegisterType(TypeRegistry& registry) { registry.Register<AdsStandIn>("AdsStandIn"); }

void AdsStandIn::OnEnabled() { ServiceSlot<AdvertisingFacade>::Set(*this, *this); }
void AdsStandIn::OnDisabled() { ServiceSlot<AdvertisingFacade>::Clear(*this); }

void AdsStandIn::LoadAd() {
  ++loadRequests;
  Log::Info("Ads: load requested");
}

void AdsStandIn::ShowInterstitial() {
  ++interstitialsShown;
  Log::Info("Ads: interstitial requested");
}

void AdsStandIn::ShowRewardedAd() {
  ++rewardedShown;
  Log::Info("Ads: rewarded video of type {} requested (test double, nothing granted)",
            RewardTypeName(rewardType));
}

}  // namespace sky
