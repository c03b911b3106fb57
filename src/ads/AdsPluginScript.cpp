/*
 * Each ad moves through the same loop: a request sends a unit id to the ads service, the loaded ad
 * lands in its member slot, a show call uses it, and its close or failed opening requests the next
 * one. Service callbacks go through OnMain, so the slots and the reward code are touched on the
 * main loop. A rewarded video carries a PendingReward from the show to ClaimReward, which advances
 * the counted button first and then grants. OnWake must run before the rest, since it settles
 * which instance lives and loads the unit ids that the requests read.
 */
#include "ads/AdsPluginScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <exception>

#include "ads/RewardedButton.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "core/ServiceSlot.h"
#include "core/Statics.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "panels/PersistenceCanvas.h"
#include "panels/SpinWheel.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

// The log lines of each full-screen kind, as the console shows them.
struct KindMessages {
  // The response or error text is appended directly to loaded, loadFailed and failedToOpen, so
  // those strings end with their own separator.
  const char* loaded;
  const char* loadFailed;
  // Unlike its neighbours this is a fmt pattern: the first slot takes the value, the second the
  // currency.
  const char* paid;
  const char* impression;
  const char* clicked;
  const char* opened;
  const char* closed;
  const char* failedToOpen;
};

// These tables have static storage, so the ad callbacks may hold a reference to one for as long as
// the ad exists.
constexpr KindMessages kInterstitial{
    "Interstitial ad loaded with response : ", "interstitial ad failed to load an ad with error : ",
    "Interstitial ad paid {} {}.", "Interstitial ad recorded an impression.", "Interstitial ad was clicked.",
    "Interstitial ad full screen content opened.", "Interstitial ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : "};
constexpr KindMessages kRewarded{
    "Rewarded ad loaded with response : ", "Rewarded ad failed to load an ad with error : ", "Rewarded ad paid {} {}.",
    "Rewarded ad recorded an impression.", "Rewarded ad was clicked.", "Rewarded ad full screen content opened.",
    "Rewarded ad full screen content closed.", "Rewarded ad failed to open full screen content with error : "};
constexpr KindMessages kAppOpen{
    "App open ad loaded with response : ", "app open ad failed to load an ad with error : ", "App open ad paid {} {}.",
    "App open ad recorded an impression.", "App open ad was clicked.", "App open ad full screen content opened.",
    "App open ad full screen content closed.", "App open ad failed to open full screen content with error : "};

// One free reward as CheckFreeBundles expects to find it in the catalogue. The amounts are the
// same constants that Grant credits.
struct BundleGrant {
  const char* rewardId;
  std::string itemId;
  int amount;
};

}  // namespace

// The arguments are copied into the posted task because the caller's references may be gone by the
// time the main loop runs it. The Ref is resolved inside the task, not when the callback arrives,
// so a component destroyed in between turns the task into a no-op.
template <class Fn>
auto AdsPluginScript::OnMain(Fn fn) {
  return [engine = &GetEngine(), self = Ref<AdsPluginScript>(this), fn](auto&&... args) {
    engine->Post([self, fn, ... a = std::decay_t<decltype(args)>(args)]() {
      if (AdsPluginScript* s = self.Get()) fn(*s, a...);
    });
  };
}

AdsService& AdsPluginScript::Service() { return GetEngine().System<AdsService>(); }

void AdsPluginScript::OnWake() {
  // A second copy removes its whole node and returns before it takes over the instance or loads
  // settings.
  if (instance.Get() && instance.Get() != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
  try {
    settings_ = GetEngine().GetAssets().Get<MedaitionSetting>(mediationSettings);
  } catch (const ContentError& e) {
    // The error is logged and swallowed, so the component stays up with default settings_.
    Log::Error("AdsPluginScript on {}: {} (every ad request will fail)", GetNode().Path(), e.what());
  }
}

void AdsPluginScript::OnEnabled() {
  // The check keeps a duplicate that is waiting for destruction from registering itself as the
  // facade.
  if (instance.Get() == this) ServiceSlot<AdvertisingFacade>::Set(*this, *this);
}

void AdsPluginScript::OnDisabled() { ServiceSlot<AdvertisingFacade>::Clear(*this); }

// The bundle check only logs. A catalogue that disagrees with the grants does not stop the ads
// from working.
void AdsPluginScript::OnFirstActivated() {
  InitializeMobileAds();
  if (auto catalogue = RuntimeResources::Instance())
    for (const std::string& problem : CheckFreeBundles(*catalogue)) Log::Error("AdsPluginScript: {}", problem);
}

// The flag is read at each request, so switching isTestMode affects the next load and leaves ads
// already loaded as they are.
const AdUnitSet& AdsPluginScript::Units() const { return isTestMode ? settings_.test : settings_.production; }

void AdsPluginScript::InitializeMobileAds() {
  Service().Initialize([] {});
}

void AdsPluginScript::LoadAd() {
  CreateAndLoadRewardedAd();
  RequestInterstitial();
  RequestAppOpen();
}

// Tops up the rewarded and interstitial slots only where nothing can be shown.
// CreateAndLoadRewardedAd catches its own exceptions, so a failure there does not keep the
// interstitial from being checked.
void AdsPluginScript::CheckForAds() {
  try {
    if (!rewardedAd || !rewardedAd->CanShow()) CreateAndLoadRewardedAd();
    if (!isinterstitailaAvailable()) RequestInterstitial();
  } catch (const std::exception& e) {
    Log::Warn("AdsPluginScript: {}", e.what());
  }
}

// ---- banners ------------------------------------------------------------------------------------------------

void AdsPluginScript::AttachBannerHandlers(const BannerPtr& banner) {
  banner->onLoaded = OnMain([](AdsPluginScript&, const std::string& response) {
    Log::Info("Banner view loaded an ad with response : {}", response);
  });
  banner->onLoadFailed = OnMain([](AdsPluginScript&, const std::string& error) {
    Log::Error("Banner view failed to load an ad with error : {}", error);
  });
  banner->callbacks.onPaid = OnMain([](AdsPluginScript&, std::int64_t value, const std::string& currency) {
    Log::Info("Banner view paid {} {}.", value, currency);
  });
  banner->callbacks.onImpression = OnMain([](AdsPluginScript&) { Log::Info("Banner view recorded an impression."); });
  banner->callbacks.onClicked = OnMain([](AdsPluginScript&) { Log::Info("Banner view was clicked."); });
  banner->callbacks.onOpened = OnMain([](AdsPluginScript&) { Log::Info("Banner view full screen content opened."); });
  banner->callbacks.onClosed = OnMain([](AdsPluginScript&) { Log::Info("Banner view full screen content closed."); });
}

void AdsPluginScript::RequestBanner() { RequestBanner(BannerAd::Position::TopRight, 320, 50); }

void AdsPluginScript::RequestBanner(BannerAd::Position position, int width, int height) {
  // Destroy is called explicitly because resetting the pointer only drops this component's share
  // of the banner. The handlers are attached before Load so that an early result already finds
  // them.
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
  bannerView = std::make_shared<BannerAd>(AdFormat::Banner, Units().banner, position, width, height);
  Log::Info("Loading banner ad.");
  AttachBannerHandlers(bannerView);
  Service().Load(bannerView);
}

void AdsPluginScript::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdsPluginScript::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdsPluginScript::RequestRectangle(BannerAd::Position position) {
  if (rectangleAdBannerView) rectangleAdBannerView->Destroy();
  // The rectangle uses the same banner unit id as the normal banner; only the format and the 300
  // by 250 size differ. It has its own slot, so both can exist at once.
  rectangleAdBannerView = std::make_shared<BannerAd>(AdFormat::MediumRectangle, Units().banner, position, 300, 250);
  Log::Info("Loading banner ad.");
  AttachBannerHandlers(rectangleAdBannerView);
  Service().Load(rectangleAdBannerView);
}

void AdsPluginScript::ShowRectangleAd() {
  if (rectangleAdBannerView) rectangleAdBannerView->Show();
}

void AdsPluginScript::HideRectangleAd() {
  if (rectangleAdBannerView) rectangleAdBannerView->Hide();
}

// ---- full-screen ads -----------------------------------------------------------------------------------------

void AdsPluginScript::RequestFullScreen(Kind kind, const std::string& unit) {
  const AdFormat format = kind == Kind::Interstitial ? AdFormat::Interstitial
                          : kind == Kind::Rewarded   ? AdFormat::Rewarded
                                                     : AdFormat::AppOpen;
  Service().Load(format, unit, OnMain([kind](AdsPluginScript& self, const AdPtr& ad, const std::string& error) {
                   self.OnFullScreenLoaded(kind, ad, error);
                 }));
}

void AdsPluginScript::OnFullScreenLoaded(Kind kind, AdPtr ad, const std::string& error) {
  const KindMessages& m = kind == Kind::Interstitial ? kInterstitial : kind == Kind::Rewarded ? kRewarded : kAppOpen;
  // A missing ad or any error text counts as failure. The slot is left alone and no retry starts
  // here; a later show, check or request asks again.
  if (!ad || !error.empty()) {
    Log::Error("{}{}", m.loadFailed, error);
    return;
  }
  Log::Info("{}{}", m.loaded, ad->ResponseInfo());
  // Must come before the switch, which moves the pointer out of ad. It also means an ad in a slot
  // already has its callbacks.
  AttachHandlers(kind, ad);
  switch (kind) {
    case Kind::Interstitial: interstitial = std::move(ad); break;
    case Kind::Rewarded: rewardedAd = std::move(ad); break;
    case Kind::AppOpen: appOpenAdView = std::move(ad); break;
  }
}

void AdsPluginScript::AttachHandlers(Kind kind, const AdPtr& ad) {
  const KindMessages& m = kind == Kind::Interstitial ? kInterstitial : kind == Kind::Rewarded ? kRewarded : kAppOpen;
  AdCallbacks& c = ad->callbacks;
  c.onPaid = OnMain([&m](AdsPluginScript&, std::int64_t value, const std::string& currency) {
    // The pattern is picked at run time, so it needs fmt::runtime to skip the compile-time check.
    // With value 1200 and currency USD the interstitial line reads "Interstitial ad paid 1200
    // USD."
    Log::Info("{}", fmt::format(fmt::runtime(m.paid), value, currency));
  });
  c.onImpression = OnMain([&m](AdsPluginScript&) { Log::Info("{}", m.impression); });
  c.onClicked = OnMain([&m](AdsPluginScript&) { Log::Info("{}", m.clicked); });
  c.onOpened = OnMain([&m](AdsPluginScript&) { Log::Info("{}", m.opened); });
  c.onClosed = OnMain([&m, kind](AdsPluginScript& self) {
    Log::Info("{}", m.closed);
    self.OnFullScreenClosed(kind);
  });
  // An ad that could not open is treated like one that closed, so the slot is refilled and the
  // close time is stamped in both cases.
  c.onFailedToOpen = OnMain([&m, kind](AdsPluginScript& self, const std::string& error) {
    Log::Error("{}{}", m.failedToOpen, error);
    self.OnFullScreenClosed(kind);
  });
}

// Stamps the time that OnFocus compares against, then loads a replacement of the same kind. A
// closed interstitial is followed by one from the ordinary unit, even if it came from the static
// unit.
void AdsPluginScript::OnFullScreenClosed(Kind kind) {
  lastFullScreenClose_ = GetEngine().GetClock().Now();
  switch (kind) {
    case Kind::Interstitial: RequestInterstitial(); break;
    case Kind::Rewarded: CreateAndLoadRewardedAd(); break;
    case Kind::AppOpen: RequestAppOpen(); break;
  }
}

void AdsPluginScript::RequestInterstitial() {
  DestroyInterstitial();
  RequestFullScreen(Kind::Interstitial, Units().interstitial);
}

// Shares the interstitial slot with the ordinary unit, so whichever load finishes last is the one
// that will be shown.
void AdsPluginScript::RequestStaticInterstitial() {
  DestroyInterstitial();
  RequestFullScreen(Kind::Interstitial, Units().staticInterstitial);
}

bool AdsPluginScript::isinterstitailaAvailable() const { return interstitial && interstitial->CanShow(); }

void AdsPluginScript::DestroyInterstitial() {
  if (interstitial) interstitial->Destroy();
}

void AdsPluginScript::ShowInterstitial() {
  if (isinterstitailaAvailable()) Service().Show(interstitial);
  else RequestInterstitial();
}

void AdsPluginScript::ShowInterStitialStatic() {
  // Only a ready ad is shown; otherwise the static unit is asked for, for next time.
  if (isinterstitailaAvailable()) Service().Show(interstitial);
  else RequestStaticInterstitial();
}

void AdsPluginScript::CreateAndLoadRewardedAd() {
  try {
    const DeviceFacts* device = GetEngine().FindSystem<DeviceFacts>();
    // Offline, no request is sent. Where no DeviceFacts system exists the state is unknown, and
    // the request goes ahead.
    if (device && !device->IsNetworkReachable()) return;
    RequestFullScreen(Kind::Rewarded, Units().rewarded);
  } catch (const std::exception& e) {
    Log::Warn("AdsPluginScript: {}", e.what());
  }
}

void AdsPluginScript::ShowRewardedAd() {
  // With no ready video this call only starts a load. Nothing is shown and no reward is pending,
  // so the player has to ask again.
  if (!rewardedAd || !rewardedAd->CanShow()) {
    CreateAndLoadRewardedAd();
    return;
  }
  // What the player is promised now is what the video grants, whatever a caller sets while it plays.
  PendingReward reward{rewardType, currentRewarded};
  Service().Show(rewardedAd, OnMain([reward](AdsPluginScript& self, const std::string& type, double amount) {
                   self.OnUserEarnedReward(reward, type, amount);
                 }));
}

// The type and amount reported by the service are only logged; the grant follows the PendingReward
// captured at the show. ClaimReward begins with a wait, so onRewardedAdComplete listeners run
// before anything is credited.
void AdsPluginScript::OnUserEarnedReward(PendingReward reward, const std::string& type, double amount) {
  StartSequence(ClaimReward(reward));
  onRewardedAdComplete.Invoke();
  Log::Info("Rewarded ad rewarded the user. Type: {}, amount: {}.", type, amount);
}

void AdsPluginScript::RequestAppOpen() { RequestFullScreen(Kind::AppOpen, Units().appOpen); }
void AdsPluginScript::RequestAppOpenStart() { RequestFullScreen(Kind::AppOpen, Units().appOpenStart); }

bool AdsPluginScript::IsAppOpenAvailable() const { return appOpenAdView && appOpenAdView->CanShow(); }

void AdsPluginScript::ShowAppOpen() {
  if (IsAppOpenAvailable()) Service().Show(appOpenAdView);
  else RequestAppOpen();
}

// Losing focus preloads an app-open ad and records whether our own ad was the cause; regaining it
// shows the ad unless that was so. With an ad closed at 10.0, focus lost at 10.4 counts as ours
// (0.4 is under 1.0), while at 12.0 it does not. The initial close time of -1e9 keeps the first
// focus loss from matching.
void AdsPluginScript::OnFocus(bool focused) {
  AdsService& ads = Service();
  if (!focused) {
    // A full-screen ad of our own takes the focus on a phone; coming back from it is no app start.
    focusLostToOwnAd_ = ads.Presenting().has_value() ||
                        GetEngine().GetClock().Now() - lastFullScreenClose_ < kOwnAdFocusWindow;
    RequestAppOpen();
    return;
  }
  const bool ownAd = focusLostToOwnAd_ || ads.Presenting().has_value();
  // Cleared on each return, so one ad of ours suppresses only the return that belongs to it.
  focusLostToOwnAd_ = false;
  if (ownAd) {
    Log::Info("AdsPluginScript: back from our own full-screen ad, no app-open ad");
    return;
  }
  // Tested here although ShowAppOpen tests it too: that method would otherwise send another
  // request on top of the one made when focus was lost.
  if (IsAppOpenAvailable()) ShowAppOpen();
}

// ---- the reward claim ----------------------------------------------------------------------------------------

Sequence AdsPluginScript::ClaimReward(PendingReward reward) {
  co_await Seconds(kClaimDelay);
  RewardedButton* button = reward.button.Get();
  // A counted button advances only for a video of its own kind.
  if (button && button->rewardType == reward.type) {
    Prefs& prefs = GetEngine().GetPrefs();
    // The stored preference is the source of the count, starting from 0 for a new key; currentads
    // is overwritten with it. This must precede Grant, because GrantJet compares currentads with
    // adsToReward.
    const int watched = prefs.GetInt(button->rewardString, 0) + 1;
    prefs.SetInt(button->rewardString, watched);
    button->currentads = watched;
    button->ClaimReward();
  }
  Grant(reward);
  co_await Seconds(kClaimDelay);
  OnRewardEarned.Invoke(std::string(RewardTypeName(reward.type)));
  CreateAndLoadRewardedAd();
}

void AdsPluginScript::ShowBundle(const char* rewardId) {
  auto catalogue = RuntimeResources::Instance();
  PersistenceCanvas::ShowReward(catalogue ? catalogue->GetRewardByID(rewardId) : nullptr);
}

// The amounts come from the constants, while the panel shows what the catalogue bundle lists;
// CheckFreeBundles reports where the two differ. Cash and gold go through DataHandler, but fuel
// goes to RegeneratingValues.
void AdsPluginScript::Grant(const PendingReward& reward) {
  DataHandler* data = DataHandler::Instance();
  auto statics = Statics::Instance();
  switch (reward.type) {
    case RewardType::normal:
      Log::Info("=====empityRewardShown");
      break;
    case RewardType::freeCash:
      if (data && statics) data->IncreamentData(statics->cash, kFreeCash);
      ShowBundle("FreeCash");
      break;
    case RewardType::freeGold:
      if (data && statics) data->IncreamentData(statics->gold, kFreeGold);
      ShowBundle("FreeGold");
      break;
    case RewardType::freeSpin:
      GrantFreeSpin();
      break;
    case RewardType::freeFule:
      GetEngine().System<RegeneratingValues>().Add(RegeneratingValues::kFuel, kFreeFuel);
      ShowBundle("FreeFule");
      break;
    case RewardType::jet:
      GrantJet(reward.button.Get());
      break;
    case RewardType::cashX2:
      DoubleLevelCash();
      break;
  }
}

void AdsPluginScript::GrantFreeSpin() {
  SpinWheel* wheel = SpinWheel::Instance();
  // A true result means the wheel has taken the spin, so nothing is stored as well.
  if (wheel && wheel->SpinTheWheelFree()) return;
  // No wheel on screen, or it cannot spin now: the player keeps the spin for later.
  DataHandler* data = DataHandler::Instance();
  auto statics = Statics::Instance();
  if (!data || !statics) return;
  Log::Info("AdsPluginScript: the free spin cannot run now, kept as one spin");
  data->IncreamentData(statics->spins, 1);
  // This panel is built by hand instead of read from the catalogue, which is why CheckFreeBundles
  // has no entry for it.
  Rewards kept;
  kept.rewardId = "FreeSpin";
  Item spin;
  spin.itemID = statics->spins;
  spin.cunsumable = true;
  spin.isJet = false;
  spin.rewardAmount = 1;
  spin.icon = spin.icon2 = "spin";
  kept.rewardItems.push_back(spin);
  PersistenceCanvas::ShowReward(kept);
}

// Unlocks only when enough videos are counted: with adsToReward 3 and the key "jet_Falcon", a
// count of 2 returns and 3 unlocks "Falcon". The failure exits come before the counter is cleared,
// so watched videos stay counted.
void AdsPluginScript::GrantJet(RewardedButton* button) {
  if (!button || button->rewardType != RewardType::jet) {
    Log::Warn("AdsPluginScript: a helicopter video without its hangar button counts for nothing");
    return;
  }
  if (button->currentads < button->adsToReward) return;  // the counter is the progress
  // The counter's key names its helicopter: "jet_<name>".
  const std::string prefix = "jet_";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (button->rewardString.rfind(prefix, 0) != 0) {
    Log::Error("AdsPluginScript: the hangar button's counter '{}' names no helicopter", button->rewardString);
    return;
  }
  const std::string jetName = button->rewardString.substr(prefix.size());
  DataHandler* data = DataHandler::Instance();
  auto jet = data ? data->GetJetByID(jetName) : nullptr;
  if (!jet) {
    Log::Error("AdsPluginScript: no saved helicopter '{}' to unlock", jetName);
    return;
  }
  // Both flags are set before Save so that they are stored together. The jet is not used again
  // after Load, and the event comes last so listeners see the unlocked state and the cleared
  // counter.
  jet->unlocked = true;
  jet->bought = true;
  data->Save();
  data->Load();
  GetEngine().GetPrefs().SetInt(button->rewardString, 0);
  button->UpdateCount();
  OnJetUnlocked.Invoke(jetName);
}

void AdsPluginScript::DoubleLevelCash() {
  GameManager* gm = GameManager::instance.Get();
  UI_Manager* hud = UI_Manager::instance.Get();
  if (!gm || gm->GetOutcome() != GameManager::Outcome::Completed) {
    Log::Warn("AdsPluginScript: no completed level, the cash is not doubled");
    return;
  }
  if (hud && hud->Leaving()) {
    Log::Warn("AdsPluginScript: the level's reward is already being credited, the cash is not doubled");
    return;
  }
  // The guard remembers the GameManager object, so a new level with its own GameManager can be
  // doubled again.
  if (doubledFor_.Get() == gm) {
    Log::Warn("AdsPluginScript: this level's cash was already doubled");
    return;
  }
  doubledFor_ = Ref<GameManager>(gm);
  // Compares with half of INT_MAX before multiplying, because signed overflow is undefined. A
  // reward of 1073741823 still doubles to 2147483646; anything larger is capped at 2147483647.
  gm->lvlRewardCash = gm->lvlRewardCash > INT_MAX / 2 ? INT_MAX : gm->lvlRewardCash * 2;
  if (hud) hud->OnCashDoubled(gm->lvlRewardCash);
}

// Returns one message per bundle that is missing or differs, and an empty list when all three
// agree. FreeCash, for example, must hold exactly one consumable cash item of 1500. Without
// Statics the ids fall back to "cash" and "gold".
std::vector<std::string> AdsPluginScript::CheckFreeBundles(const RuntimeResources& catalogue) {
  auto statics = Statics::Instance();
  const std::string cash = statics ? statics->cash : "cash", gold = statics ? statics->gold : "gold";
  const BundleGrant grants[] = {
      {"FreeCash", cash, kFreeCash},
      {"FreeGold", gold, kFreeGold},
      {"FreeFule", std::string(RegeneratingValues::kFuel), kFreeFuel},
  };
  std::vector<std::string> out;
  for (const BundleGrant& g : grants) {
    const Rewards* bundle = catalogue.GetRewardByID(g.rewardId);
    if (!bundle) {
      out.push_back(fmt::format("the catalogue has no reward bundle '{}'", g.rewardId));
      continue;
    }
    const bool matches = bundle->rewardItems.size() == 1 && bundle->rewardItems[0].cunsumable &&
                         bundle->rewardItems[0].itemID == g.itemId && bundle->rewardItems[0].rewardAmount == g.amount;
    if (!matches)
      out.push_back(fmt::format("reward bundle '{}' must show one consumable '{}' of {} (what the video grants)",
                                g.rewardId, g.itemId, g.amount));
  }
  return out;
}

}  // namespace sky
