/*
 * Binds the ads component classes to the string names the type registry knows them by.
 */
#include "ads/RegisterAdsTypes.h"

#include "ads/AdsPluginScript.h"
#include "ads/AnalyticsManager.h"
#include "ads/HouseAdOverlay.h"
#include "ads/NativeAdController.h"
#include "ads/RewardedButton.h"
#include "ads/TimedReward.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterAdsTypes(TypeRegistry& registry) {
  registry.Register<AdsPluginScript>("AdsPluginScript");
  registry.Register<AnalyticsManager>("AnalyticsManager");
  registry.Register<HouseAdOverlay>("HouseAdOverlay");
  registry.Register<NativeAdController>("NativeAdController");
  registry.Register<TimedReward>("TimedReward");
  // Its Reflect lists the TimedReward fields itself, so a field added to the base must be repeated
  // there.
  registry.Register<RewardedButton>("RewardedButton");
}

}  // namespace sky
