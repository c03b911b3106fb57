// The full-screen ad pacing the HUD's exits and the menu share (one counter in the data handler):
// interstitial, interstitial, then a rewarded video of type normal, and round again.
#pragma once

#include "core/AdvertisingFacade.h"
#include "core/DataHandler.h"

namespace sky {

inline void PaceFullScreenAd(DataHandler& data, AdvertisingFacade* ads) {
  if (data.interstitialCount < 2) {
    ++data.interstitialCount;
    if (ads) ads->ShowInterstitial();
    return;
  }
  data.interstitialCount = 0;
  if (ads) {
    ads->SetRewardType(RewardType::normal);
    ads->ShowRewardedAd();
  }
}

}  // namespace sky
