/*
 * Swaps the banner for the rectangle on enable and back on disable, looking the facade up afresh
 * each time.
 */
#include "ads/NativeAdController.h"

#include "ads/AdsPluginScript.h"
#include "core/DataHandler.h"

namespace sky {
namespace {

// Null until gameInit is set, which makes both callers skip the swap.
AdsPluginScript* SetUpAds() {
  DataHandler* data = DataHandler::Instance();
  return data && data->gameInit ? AdsPluginScript::instance.Get() : nullptr;
}

}  // namespace

void NativeAdController::OnEnabled() {
  if (AdsPluginScript* ads = SetUpAds()) {
    ads->HideBanner();
    ads->ShowRectangleAd();
  }
}

void NativeAdController::OnDisabled() {
  if (AdsPluginScript* ads = SetUpAds()) {
    ads->ShowBanner();
    ads->HideRectangleAd();
  }
}

}  // namespace sky
