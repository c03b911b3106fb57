/*
 * Fills the AdvertisingFacade slot between OnEnabled and OnDisabled, and answers requests by
 * raising a counter and logging. The reward type last set appears in the rewarded video's log line
 * and stays set afterwards.
 */
#include "core/AdsStandIn.h"

#include "core/ServiceSlot.h"
#include "platform/base/Log.h"

namespace sky {

void AdsStandIn::OnEnabled() { ServiceSlot<AdvertisingFacade>::Set(*this, *this); }
void AdsStandIn::OnDisabled() { ServiceSlot<AdvertisingFacade>::Clear(*this); }

void AdsStandIn::LoadAd() {
  ++loadRequests;
  Log::Info("Ads: load requested (no ads layer yet)");
}

void AdsStandIn::ShowInterstitial() {
  ++interstitialsShown;
  Log::Info("Ads: interstitial requested (no ads layer yet)");
}

void AdsStandIn::ShowRewardedAd() {
  ++rewardedShown;
  Log::Info("Ads: rewarded video of type {} requested (no ads layer yet, nothing granted)",
            RewardTypeName(rewardType));
}

}  // namespace sky
