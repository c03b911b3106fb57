// The one object through which the game talks to the advertising layer (base scene, single instance): banner,
// medium rectangle, interstitial (and its static unit), rewarded video and app-open ads, and the reward claim.
// A caller names what the next rewarded video is worth (rewardType, and currentRewarded for a counted button)
// and calls ShowRewardedAd; when the layer reports the reward, ClaimReward grants it 0.5 s later, shows the
// reward panel and raises OnRewardEarned.
//
// What a video grants is taken when it is shown: a caller that changes rewardType or currentRewarded while
// it plays cannot change what the player was promised. The layer's callbacks arrive on its worker thread and
// are posted onto the main loop before they touch anything.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdvertisingFacade.h"
#include "ads/MedaitionSetting.h"
#include "platform/content/HandlerList.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/services/AdsService.h"

namespace sky {

class RewardedButton;
class GameManager;
struct RuntimeResources;

class AdsPluginScript final : public Component, public AdvertisingFacade {
 public:
  static constexpr float kClaimDelay = 0.5f;   // game seconds from the reward to the grant, and after it
  static constexpr int kFreeCash = 1500;
  static constexpr int kFreeGold = 20;
  static constexpr int kFreeFuel = 3;
  // A focus change this soon (clock seconds) after our own full-screen ad closed came from that ad.
  static constexpr double kOwnAdFocusWindow = 1.0;

  Ref<RewardedButton> currentRewarded;  // the counted button the next video advances; null: not counted
  static inline Ref<AdsPluginScript> instance;
  HandlerList onRewardedAdComplete;     // raised the moment a reward is reported
  static inline Event<void(std::string)> OnRewardEarned{"AdsPluginScript.OnRewardEarned"};
  // The helicopter a video unlock granted (its jetName): the hangar refreshes its cards.
  static inline Event<void(std::string)> OnJetUnlocked{"AdsPluginScript.OnJetUnlocked"};
  bool isTestMode = false;
  std::string mediationSettings = "MedaitionSetting";  // the identifier asset
  BannerPtr bannerView;
  AdPtr interstitial;
  AdPtr rewardedAd;
  BannerPtr rectangleAdBannerView;
  AdPtr appOpenAdView;
  RewardType rewardType = RewardType::normal;

  static void Reflect(auto& r) {
    r.Field("currentRewarded", &AdsPluginScript::currentRewarded);
    r.Field("onRewardedAdComplete", &AdsPluginScript::onRewardedAdComplete);
    r.Field("isTestMode", &AdsPluginScript::isTestMode);
    r.Field("mediationSettings", &AdsPluginScript::mediationSettings);
    r.Field("rewardType", &AdsPluginScript::rewardType);
    r.Op("LoadAd", &AdsPluginScript::LoadAd);
    r.Op("CheckForAds", &AdsPluginScript::CheckForAds);
    r.Op("RequestBanner", &AdsPluginScript::RequestBanner);
    r.Op("ShowBanner", &AdsPluginScript::ShowBanner);
    r.Op("HideBanner", &AdsPluginScript::HideBanner);
    r.Op("RequestRectangle", static_cast<void (AdsPluginScript::*)()>(&AdsPluginScript::RequestRectangle));
    r.Op("ShowRectangleAd", &AdsPluginScript::ShowRectangleAd);
    r.Op("HideRectangleAd", &AdsPluginScript::HideRectangleAd);
    r.Op("RequestInterstitial", &AdsPluginScript::RequestInterstitial);
    r.Op("RequestStaticInterstitial", &AdsPluginScript::RequestStaticInterstitial);
    r.Op("ShowInterstitial", &AdsPluginScript::ShowInterstitial);
    r.Op("ShowInterStitialStatic", &AdsPluginScript::ShowInterStitialStatic);
    r.Op("CreateAndLoadRewardedAd", &AdsPluginScript::CreateAndLoadRewardedAd);
    r.Op("ShowRewardedAd", &AdsPluginScript::ShowRewardedAd);
    r.Op("RequestAppOpen", &AdsPluginScript::RequestAppOpen);
    r.Op("RequestAppOpenStart", &AdsPluginScript::RequestAppOpenStart);
    r.Op("ShowAppOpen", &AdsPluginScript::ShowAppOpen);
    r.Op("ShowAppOpenStart", &AdsPluginScript::ShowAppOpenStart);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated();
  void OnFocus(bool focused);

  void InitializeMobileAds();
  void LoadAd() override;
  void CheckForAds();
  void RequestBanner() override;
  void RequestBanner(BannerAd::Position position, int width, int height);
  void ShowBanner(BannerAd::Position position, int width, int height) { RequestBanner(position, width, height); }
  void ShowBanner() override;
  void HideBanner() override;
  void RequestRectangle(BannerAd::Position position);
  void RequestRectangle() override { RequestRectangle(BannerAd::Position::TopRight); }
  void ShowRectangleAd() override;
  void HideRectangleAd() override;
  void RequestInterstitial() override;
  void RequestStaticInterstitial();
  bool isinterstitailaAvailable() const;
  void DestroyInterstitial();
  void ShowInterstitial() override;
  void ShowInterStitialStatic();
  void CreateAndLoadRewardedAd() override;
  void ShowRewardedAd() override;
  void RequestAppOpen() override;
  void RequestAppOpenStart();
  bool IsAppOpenAvailable() const;
  void ShowAppOpen();
  void ShowAppOpenStart() { ShowAppOpen(); }
  void SetRewardType(RewardType type) override { rewardType = type; }

  // The unit ids in use (the test set in test mode).
  const AdUnitSet& Units() const;

  // What a video was shown for: the grant and the counted button, taken at the show.
  struct PendingReward {
    RewardType type = RewardType::normal;
    Ref<RewardedButton> button;
  };

  // Content checks: each catalogue bundle the free rewards show must list exactly what they grant.
  static std::vector<std::string> CheckFreeBundles(const RuntimeResources& catalogue);

 private:
  enum class Kind { Interstitial, Rewarded, AppOpen };
  AdsService& Service();
  // Wraps a handler so the layer's worker posts it onto the main loop; it runs only while this facade lives.
  template <class Fn>
  auto OnMain(Fn fn);
  void RequestFullScreen(Kind kind, const std::string& unit);
  void OnFullScreenLoaded(Kind kind, AdPtr ad, const std::string& error);
  void AttachHandlers(Kind kind, const AdPtr& ad);
  void AttachBannerHandlers(const BannerPtr& banner);
  void OnFullScreenClosed(Kind kind);
  void OnUserEarnedReward(PendingReward reward, const std::string& type, double amount);
  Sequence ClaimReward(PendingReward reward);
  void Grant(const PendingReward& reward);
  void GrantFreeSpin();
  void GrantJet(RewardedButton* button);
  void DoubleLevelCash();
  void ShowBundle(const char* rewardId);

  MedaitionSetting settings_;
  Ref<GameManager> doubledFor_;  // the level whose cash was doubled (once per completion)
  double lastFullScreenClose_ = -1e9;
  bool focusLostToOwnAd_ = false;
};

}  // namespace sky
