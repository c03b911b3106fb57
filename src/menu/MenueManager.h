// The main menu's controller: cash, gold and fuel on screen (the fuel from the regenerating value "fule",
// with its bar colour and refill countdown), the play flow (half a second after the press one unit of fuel
// pays for the level scene), the rewarded-video buttons through the ads seam, the sound toggle, the rate and
// exit prompts, the links, and the three not-enough events the panel navigator answers. One per menu scene,
// reached through `instance`; the refresh of cash and gold runs once a second on game time.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace sky {

class BasePanel;

class MenueManager final : public Component {
 public:
  static constexpr float kPlayDelay = 0.5f;      // game seconds between the play press and the fuel check
  static constexpr float kRatePromptDelay = 3.0f;
  static constexpr float kRefreshPeriod = 1.0f;  // cash and gold re-read this often
  static constexpr int kFirstLaunchFuel = 10;
  static constexpr float kNormalStep = 0.02f;

  static inline Ref<MenueManager> instance;
  // Class-level: subscriptions outlive a reload of the menu, so subscribers leave when disabled.
  static inline Event<void()> OnNotEnoughCash{"MenueManager.OnNotEnoughCash"};
  static inline Event<void()> OnNotEnoughGold{"MenueManager.OnNotEnoughGold"};
  static inline Event<void()> OnNotEnoughFuel{"MenueManager.OnNotEnoughFuel"};

  Ref<Node> rateUsPannel;            // the rating prompt
  int totalCash = 0;                 // as last read from the data handler
  int totalCoins = 0;
  Ref<Text> totalCashText;
  Ref<Text> totalCoinsText;
  Ref<Text> currentFuleAmmount;      // "amount/max"
  Ref<Text> fuleTimeLeftText;        // "mm:ss" to the next unit
  Ref<Slider> fuleBar;               // value = fuel amount; its fill takes the bar colour
  Ref<Toggle> sound;
  std::string urlPrivacy = "https://skyhook.game/privacy";
  std::string urlRate = "https://skyhook.game/store";
  std::string urlMoreGames = "https://skyhook.game/store";
  Ref<Node> exitPannel;              // the exit prompt (yes quits, no closes it)
  Ref<BasePanel> settingsPanel;      // opened by the top bar's settings button; empty until one is set
  std::string levelScene = "Envoirnment_b";

  static void Reflect(auto& r) {
    r.Field("rateUsPannel", &MenueManager::rateUsPannel);
    r.Field("totalCash", &MenueManager::totalCash);
    r.Field("totalCoins", &MenueManager::totalCoins);
    r.Field("totalCashText", &MenueManager::totalCashText);
    r.Field("totalCoinsText", &MenueManager::totalCoinsText);
    r.Field("currentFuleAmmount", &MenueManager::currentFuleAmmount);
    r.Field("fuleTimeLeftText", &MenueManager::fuleTimeLeftText);
    r.Field("fuleBar", &MenueManager::fuleBar);
    r.Field("sound", &MenueManager::sound);
    r.Field("urlPrivacy", &MenueManager::urlPrivacy);
    r.Field("urlRate", &MenueManager::urlRate);
    r.Field("urlMoreGames", &MenueManager::urlMoreGames);
    r.Field("exitPannel", &MenueManager::exitPannel);
    r.Field("settingsPanel", &MenueManager::settingsPanel);
    r.Field("levelScene", &MenueManager::levelScene);
    r.Op("OnPlayButton", &MenueManager::OnPlayButton);
    r.Op("ShowInterstitial", &MenueManager::ShowInterstitial);
    r.Op("ShowRewardedAdFule", &MenueManager::ShowRewardedAdFule);
    r.Op("ShowRewardSpin", &MenueManager::ShowRewardSpin);
    r.Op("ShowRewardCoins", &MenueManager::ShowRewardCoins);
    r.Op("ShowRewardCash", &MenueManager::ShowRewardCash);
    r.Op("RequestInst", &MenueManager::RequestInst);
    r.Op("RequestRewarded", &MenueManager::RequestRewarded);
    r.Op("RateUs", &MenueManager::RateUs);
    r.Op("OpenPrivacyLink", &MenueManager::OpenPrivacyLink);
    r.Op("OpenRateUsLink", &MenueManager::OpenRateUsLink);
    r.Op("OpenMoreGamesLink", &MenueManager::OpenMoreGamesLink);
    r.Op("OnYes", &MenueManager::OnYes);
    r.Op("OnNo", &MenueManager::OnNo);
    r.Op("ShowExitPrompt", &MenueManager::ShowExitPrompt);
    r.Op("OnToggleValueChangedMusic", &MenueManager::OnToggleValueChangedMusic);
    r.Op("NotFromLevels", &MenueManager::NotFromLevels);
    r.Op("PlayButtonClickSound", &MenueManager::PlayButtonClickSound);
    r.Op("PlayBackButtonSound", &MenueManager::PlayBackButtonSound);
    r.Op("PlayNotEnoughSound", &MenueManager::PlayNotEnoughSound);
    r.Op("CloseRateUs", &MenueManager::CloseRateUs);
    r.Op("OpenSettings", &MenueManager::OpenSettings);
    r.Op("EnoughCash", &MenueManager::EnoughCash);
    r.Op("EnoughGold", &MenueManager::EnoughGold);
    r.Op("EnoughFuel", &MenueManager::EnoughFuel);
    r.Op("UpdateCash", &MenueManager::UpdateCash);
    r.Op("UpdateGold", &MenueManager::UpdateGold);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated();

  void ShowAccountData();
  // Despite the names: each raises its not-enough event (callers call them when the amount is short).
  void EnoughCash() { OnNotEnoughCash.Invoke(); }
  void EnoughGold() { OnNotEnoughGold.Invoke(); }
  void EnoughFuel() { OnNotEnoughFuel.Invoke(); }
  void UpdateCash(int cash);
  void UpdateGold(int gold);

  void OnPlayButton();
  bool PlayPending() const { return playPending_; }
  void ShowInterstitial();
  void ShowRewardedAdFule();
  void ShowRewardSpin();
  void ShowRewardCoins();
  void ShowRewardCash();
  void RequestInst();
  void RequestRewarded();
  void RateUs();
  void CloseRateUs();
  void OpenPrivacyLink();
  void OpenRateUsLink();
  void OpenMoreGamesLink();
  void OnYes();
  void OnNo();
  void ShowExitPrompt();
  bool ExitPromptShown() const;
  void OnToggleValueChangedMusic(bool isOn);
  void NotFromLevels();
  void PlayButtonClickSound();
  void PlayBackButtonSound();
  void PlayNotEnoughSound();
  void OpenSettings();

  // Fuel notifications (only "fule" is shown).
  void OnAmountChanged(int amount, const RegeneratingValue& value);
  void OnTimeLeftChanged(double timeLeft, const RegeneratingValue& value);
  void UpdateFuleBarColor();

  // The bar colour for a fuel amount; false above 10 (the colour stays as it was).
  static bool FuleBarColor(int amount, Color& out);
  // "mm:ss" of a time span in seconds: its minutes and seconds components, hours dropped.
  static std::string FormatTimeLeft(double seconds);

 private:
  RegeneratingValues& Fuel() const;
  void ShowFuel(int amount, int max);
  void ShowReward(int type);
  Sequence PlaySequence();
  Sequence RatePrompt();
  bool playPending_ = false;
  EventToken amountToken_, timeToken_;
};

}  // namespace sky
