/*
 * Drives the main menu: it shows cash, gold and fuel, starts a level for one unit of fuel, and
 * turns button presses into ads, links, sounds and prompts. The balances belong to the data
 * handler and the fuel to the RegeneratingValues system; the totals kept here are copies for
 * display. Cash and gold are refreshed on a timer, while fuel changes arrive through events
 * subscribed from enable to disable. OnWake registers the instance and does the one-time work;
 * OnFirstActivated resets time and volume, fills the widgets and requests ads.
 */
#include "menu/MenueManager.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/AdvertisingFacade.h"
#include "core/AdPacing.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/ServiceSlot.h"
#include "core/SoundManager.h"
#include "core/Statics.h"
#include "menu/MenuPannel.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceFacts.h"
#include "platform/ui/Image.h"

namespace sky {
namespace {

// Does nothing without a sound manager, so callers need no check of their own.
void Play(std::string_view name) {
  if (SoundManager* s = SoundManager::instance.Get()) s->Play(std::string(name));
}

AdvertisingFacade* Ads() { return ServiceSlot<AdvertisingFacade>::Get(); }

// The key of the cash balance in the data handler; the literal stands in when there is no Statics
// object.
std::string CashId() {
  auto statics = Statics::Instance();
  return statics ? statics->cash : std::string("cash");
}
std::string GoldId() {
  auto statics = Statics::Instance();
  return statics ? statics->gold : std::string("gold");
}

}  // namespace

RegeneratingValues& MenueManager::Fuel() const { return GetEngine().System<RegeneratingValues>(); }

void MenueManager::OnWake() {
  if (MenueManager* live = instance.Get(); live && live != this) {
    // A duplicate leaves before it can touch the save or request the banner again.
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
  DataHandler* data = DataHandler::Instance();
  // The ad requests below are skipped as well, since the flag that limits them to once lives in
  // the handler.
  if (!data) {
    Log::Error("MenueManager on {}: no data handler; the menu shows nothing saved", GetNode().Path());
    return;
  }
  // The first launch of a save file gives a full tank, once.
  if (!data->data.gameInit) {
    Fuel().Add(RegeneratingValues::kFuel, kFirstLaunchFuel);
    data->data.gameInit = true;
    // Saved at once, so the flag is on disk before the player can quit and the gift is not
    // repeated at the next start.
    data->Save();
  }
  // Once per run of the app: the banner, and the rectangle that panels swap in for it (hidden until then).
  if (!data->gameInit) {
    if (AdvertisingFacade* ads = Ads()) {
      ads->RequestBanner();
      ads->RequestRectangle();
      ads->HideRectangleAd();
    }
    // This is the handler's own flag, not the saved one tested above. It is set even when there
    // was no facade, so a later menu in the same run does not ask again.
    data->gameInit = true;
  }
}

void MenueManager::OnEnabled() {
  Ref<MenueManager> self(this);
  RegeneratingValues& fuel = Fuel();
  amountToken_ = fuel.OnAmountChanged.Subscribe([self](int amount, const RegeneratingValue& v) {
    if (MenueManager* m = self.Get()) m->OnAmountChanged(amount, v);
  });
  timeToken_ = fuel.OnTimeLeftChanged.Subscribe([self](double left, const RegeneratingValue& v) {
    if (MenueManager* m = self.Get()) m->OnTimeLeftChanged(left, v);
  });
}

void MenueManager::OnDisabled() {
  amountToken_.Reset();
  timeToken_.Reset();
}

void MenueManager::OnFirstActivated() {
  GetEngine().System<DeviceFacts>().SetNeverSleep(true);
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(1.0f);  // a level may have left another
  time.SetFixedDeltaTime(kNormalStep);
  ShowAccountData();
  Ref<MenueManager> self(this);
  // The first repeat comes only after a full period, hence the direct call above. Repeating picks
  // up balances changed outside this class, for which it subscribes to no event.
  InvokeRepeating(kRefreshPeriod, kRefreshPeriod, [self] {
    if (MenueManager* m = self.Get()) m->ShowAccountData();
  });
  DataHandler* data = DataHandler::Instance();
  // The saved flag sets the master volume at start whatever the toggle's scene state; the toggle shows it.
  const bool soundOn = data ? data->data.sound : true;
  AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
  if (Toggle* t = sound.Get()) {
    // Set without notifying and before the listener is attached, so showing the saved choice does
    // not run the change handler.
    t->SetIsOnWithoutNotify(soundOn);
    t->AddListener([self](bool on) {
      if (MenueManager* m = self.Get()) m->OnToggleValueChangedMusic(on);
    });
  }
  RegeneratingValues& fuel = Fuel();
  // Read directly once, so the fuel display need not wait for the first event.
  ShowFuel(fuel.GetAmount(RegeneratingValues::kFuel), fuel.GetMaxAmount(RegeneratingValues::kFuel));
  if (fuleTimeLeftText.Get()) fuleTimeLeftText->text = FormatTimeLeft(fuel.GetTimeLeft(RegeneratingValues::kFuel));
  // Odd level indices bring up the rating prompt: 1 and 3 do, 0 and 2 do not. Without saved data
  // it is not asked for.
  if (data && data->SelectedLevelIndex() % 2 == 1) RateUs();
  if (AdvertisingFacade* ads = Ads()) {
    ads->CreateAndLoadRewardedAd();
    ads->RequestInterstitial();
    ads->RequestAppOpen();
  }
}

void MenueManager::ShowAccountData() {
  DataHandler* data = DataHandler::Instance();
  if (!data) return;
  totalCash = data->GetData(CashId());
  totalCoins = data->GetData(GoldId());
  if (Text* t = totalCashText.Get()) t->text = std::to_string(totalCash);
  if (Text* t = totalCoinsText.Get()) t->text = std::to_string(totalCoins);
}

void MenueManager::UpdateCash(int cash) {
  DataHandler* data = DataHandler::Instance();
  if (!data) return;
  data->IncreamentData(CashId(), cash);
  // Read back from the handler instead of added up here, so the text shows the balance the handler
  // really holds.
  totalCash = data->GetData(CashId());
  Log::Info("---------totalCash{}", totalCash);
  if (Text* t = totalCashText.Get()) t->text = std::to_string(totalCash);
}

void MenueManager::UpdateGold(int gold) {
  DataHandler* data = DataHandler::Instance();
  if (!data) return;
  data->IncreamentData(GoldId(), gold);
  totalCoins = data->GetData(GoldId());
  Log::Info("---------totalCoins{}", totalCoins);
  if (Text* t = totalCoinsText.Get()) t->text = std::to_string(totalCoins);
}

// ---- play ---------------------------------------------------------------------------------------------

void MenueManager::OnPlayButton() {
  // One press starts one sequence; presses while it waits or while a load runs are ignored.
  if (playPending_) return;
  if (CustomSceneManager* scenes = CustomSceneManager::instance.Get(); scenes && scenes->IsLoading()) return;
  playPending_ = true;
  Play("play");
  StartSequence(PlaySequence());
}

// Looks for the scene manager before using fuel, so none is spent when no level can be loaded.
// Both early exits release playPending_; left set, it would make the play button ignore every
// later press.
Sequence MenueManager::PlaySequence() {
  co_await Seconds(kPlayDelay);
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  if (!scenes) {
    Log::Error("MenueManager on {}: no scene manager, play does nothing", GetNode().Path());
    playPending_ = false;
    co_return;
  }
  // The fuel is spent and the level asked for only when the use succeeds; short, nothing is taken.
  if (!Fuel().Use(RegeneratingValues::kFuel, 1)) {
    playPending_ = false;
    EnoughFuel();
    co_return;
  }
  scenes->LoadSceneAsync(levelScene, GameSession::Story);
  // Stays pending: the menu is on its way out.
}

// ---- fuel ---------------------------------------------------------------------------------------------

void MenueManager::ShowFuel(int amount, int max) {
  if (Text* t = currentFuleAmmount.Get()) t->text = fmt::format("{}/{}", amount, max);
  if (Slider* bar = fuleBar.Get()) {
    // The range only grows: a maximum of 10 raises a bar set to 5, but leaves one set to 20 alone.
    // It is raised before the value is set, so the new amount fits within it.
    if (bar->maxValue < static_cast<float>(max)) bar->maxValue = static_cast<float>(max);
    bar->SetValueWithoutNotify(static_cast<float>(amount));
  }
  UpdateFuleBarColor();
}

void MenueManager::OnAmountChanged(int amount, const RegeneratingValue& value) {
  // Without this test, another type's amount would overwrite the fuel display.
  if (value.Type != RegeneratingValues::kFuel) return;
  ShowFuel(amount, value.MaxAmount);
}

void MenueManager::OnTimeLeftChanged(double timeLeft, const RegeneratingValue& value) {
  if (value.Type != RegeneratingValues::kFuel) return;
  if (Text* t = fuleTimeLeftText.Get()) t->text = FormatTimeLeft(timeLeft);
}

std::string MenueManager::FormatTimeLeft(double seconds) {
  // Written as a negation so that NaN, which fails every comparison, also gives "00:00".
  if (!(seconds > 0)) return "00:00";
  // Fractions of a second are dropped: 125.9 becomes 125 and shows as "02:05".
  const long long whole = static_cast<long long>(std::floor(seconds));
  return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

// The bounds are inclusive: up to 3 is red, 4 to 6 yellow, 7 to 10 green. Above 10 it returns
// false and leaves the output untouched, so the caller keeps the bar's present colour.
bool MenueManager::FuleBarColor(int amount, Color& out) {
  if (amount <= 3) out = Color{1, 0, 0, 1};
  else if (amount <= 6) out = Color{1, 0.92156863f, 0.015686275f, 1};
  else if (amount <= 10) out = Color{0, 1, 0, 1};
  else return false;
  return true;
}

void MenueManager::UpdateFuleBarColor() {
  Slider* bar = fuleBar.Get();
  UiRect* fill = bar ? bar->fillRect.Get() : nullptr;
  // The coloured image sits on the node of the slider's fill; if any link in this chain is absent,
  // the update ends quietly.
  Image* image = fill ? fill->GetNode().Get<Image>() : nullptr;
  if (!image) return;
  Color c;
  if (FuleBarColor(Fuel().GetAmount(RegeneratingValues::kFuel), c)) image->color = c;
}

// ---- ads ----------------------------------------------------------------------------------------------

void MenueManager::ShowInterstitial() {
  // Pacing works on the handler's data, so without a handler no ad is attempted.
  if (DataHandler* data = DataHandler::Instance()) PaceFullScreenAd(*data, Ads());
}

void MenueManager::ShowReward(int type) {
  AdvertisingFacade* ads = Ads();
  if (!ads) {
    Log::Warn("MenueManager on {}: no advertising facade, no video", GetNode().Path());
    return;
  }
  // Set before showing, because ShowRewardedAd is not told what the video is for. The number is
  // cast as it stands, so callers must pass the value of a RewardType.
  ads->SetRewardType(static_cast<RewardType>(type));
  ads->ShowRewardedAd();
}

void MenueManager::ShowRewardedAdFule() { ShowReward(static_cast<int>(RewardType::freeFule)); }
void MenueManager::ShowRewardSpin() { ShowReward(static_cast<int>(RewardType::freeSpin)); }
void MenueManager::ShowRewardCoins() { ShowReward(static_cast<int>(RewardType::freeGold)); }
void MenueManager::ShowRewardCash() { ShowReward(static_cast<int>(RewardType::freeCash)); }

void MenueManager::RequestInst() {
  if (AdvertisingFacade* ads = Ads()) ads->RequestInterstitial();
}
void MenueManager::RequestRewarded() {
  if (AdvertisingFacade* ads = Ads()) ads->CreateAndLoadRewardedAd();
}

// ---- prompts, links, sound ----------------------------------------------------------------------------

void MenueManager::RateUs() { StartSequence(RatePrompt()); }

// The panel is looked up after the wait, because it may have gone in the meantime.
Sequence MenueManager::RatePrompt() {
  co_await Seconds(kRatePromptDelay);
  if (Node* panel = rateUsPannel.Get()) panel->SetActive(true);
}

void MenueManager::CloseRateUs() {
  if (Node* panel = rateUsPannel.Get()) panel->SetActive(false);
}

void MenueManager::OpenPrivacyLink() { GetEngine().System<DeviceFacts>().OpenLink(urlPrivacy); }
void MenueManager::OpenRateUsLink() {
  GetEngine().System<DeviceFacts>().OpenLink(urlRate);
  CloseRateUs();
}
void MenueManager::OpenMoreGamesLink() { GetEngine().System<DeviceFacts>().OpenLink(urlMoreGames); }

void MenueManager::ShowExitPrompt() {
  if (Node* panel = exitPannel.Get()) panel->SetActive(true);
}

bool MenueManager::ExitPromptShown() const {
  Node* panel = exitPannel.Get();
  // Reads the panel's own flag, so the answer stays true even while a parent is inactive.
  return panel && panel->ActiveSelf();
}

void MenueManager::OnYes() { GetEngine().System<DeviceFacts>().Quit(); }

// MenuFocus::Back also comes here for this prompt, so the back key gives the same sound and
// interstitial request as the button.
void MenueManager::OnNo() {
  Play("play");
  if (Node* panel = exitPannel.Get()) panel->SetActive(false);
  RequestInst();
}

void MenueManager::OnToggleValueChangedMusic(bool isOn) {
  // Applied before the checks below, so the toggle works without a data handler too; an unchanged
  // choice is not saved again.
  AudioListener::SetVolume(isOn ? 1.0f : 0.0f);
  DataHandler* data = DataHandler::Instance();
  if (!data || data->data.sound == isOn) return;
  // Saved at once, so the choice survives a crash or a kill from the task list.
  data->data.sound = isOn;
  data->Save();
}

// Undoes the flag that LevelSelection::Open sets, so the hangar counts as opened for free
// browsing.
void MenueManager::NotFromLevels() {
  if (DataHandler* data = DataHandler::Instance()) data->comingFromLevels = false;
}

void MenueManager::PlayButtonClickSound() { Play("button"); }
void MenueManager::PlayBackButtonSound() { Play("back"); }
void MenueManager::PlayNotEnoughSound() { Play("notenough "); }

void MenueManager::OpenSettings() {
  BasePanel* panel = settingsPanel.Get();
  MenuPannel* nav = MenuPannel::instance.Get();
  if (!panel || !nav) {
    Log::Info("MenueManager on {}: no settings panel in this menu yet", GetNode().Path());
    return;
  }
  // Going through the navigator lets back return to the panel beneath, and a second press while
  // the settings are open changes nothing.
  nav->AddQueue(panel);
}

}  // namespace sky
