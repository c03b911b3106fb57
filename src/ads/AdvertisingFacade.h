// What the game asks of the advertising facade: load the ads, show an interstitial or a rewarded video for a
// pending reward type, and the menu's preloads. The scene manager, the level controller, the HUD and the menu
// call it through ServiceSlot<AdvertisingFacade>, so they need not link the ads module; the facade component
// of the base scene (AdsPluginScript) implements it and registers while enabled.
#pragma once

#include <string_view>

#include "platform/content/Reflection.h"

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

template <>
struct EnumNames<RewardType> {
  static constexpr const char* names[] = {"normal", "freeCash", "freeGold", "freeSpin", "freeFule", "jet", "cashX2"};
};

class AdvertisingFacade {
 public:
  virtual ~AdvertisingFacade() = default;
  virtual void LoadAd() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void SetRewardType(RewardType type) = 0;
  virtual void ShowRewardedAd() = 0;
  // The menu's preloads and banner set-up.
  virtual void CreateAndLoadRewardedAd() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void RequestAppOpen() = 0;
  virtual void RequestBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // The medium rectangle in the top-right corner, loaded once and shown by the panels that carry it.
  virtual void RequestRectangle() = 0;
  virtual void ShowRectangleAd() = 0;
  virtual void HideRectangleAd() = 0;
};

}  // namespace sky
