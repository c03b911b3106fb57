// A timed reward on a button that grants something after a number of watched rewarded videos: the count is
// kept in the preferences under rewardString (the reward's name, or "jet_<helicopter>" for the hangar's video
// unlock) and shown as "watched/needed". The claim time is stored under "<reward name>_Time" at every claim,
// so the countdown survives a restart.
#pragma once

#include <string>
#include <vector>

#include "ads/AdvertisingFacade.h"
#include "ads/TimedReward.h"

namespace sky {

class RewardedButton final : public TimedReward {
 public:
  int adsToReward = 3;
  int currentads = 0;
  Ref<Text> adCountTxt;
  RewardType rewardType = RewardType::normal;
  std::string rewardString;

  static void Reflect(auto& r) {
    r.Field("rewardTime", &TimedReward::rewardTime).Min(0);
    r.Field("completed", &TimedReward::completed);
    r.Field("timeTexts", &TimedReward::timeTexts);
    r.Field("progressSlider", &TimedReward::progressSlider);
    r.Field("adsToReward", &RewardedButton::adsToReward).Min(1);
    r.Field("currentads", &RewardedButton::currentads).Min(0);
    r.Field("adCountTxt", &RewardedButton::adCountTxt);
    r.Field("rewardType", &RewardedButton::rewardType);
    r.Field("rewardString", &RewardedButton::rewardString);
    r.Op("CheckForReward", &TimedReward::CheckForReward);
    r.Op("SetupData", &RewardedButton::SetupData);
    r.Op("UpgradeAddCount", &RewardedButton::UpgradeAddCount);
    r.Op("UpdateCount", &RewardedButton::UpdateCount);
    r.Op("WatchFreeJetAd", &RewardedButton::WatchFreeJetAd);
  }

  void Start() override;
  bool TimeLeft() override;
  void ClaimReward() override;

  void SetupData(std::string name);
  void UpgradeAddCount();
  void UpdateCount();
  void WatchFreeJetAd();

  // The preference key of the claim time.
  std::string TimeKey() const { return std::string(RewardTypeName(rewardType)) + "_Time"; }
  // The counter key of one helicopter's video unlock.
  static std::string JetKey(std::string_view jetName) { return "jet_" + std::string(jetName); }

  // Content check: preference keys of live buttons and of the catalogue's helicopters that would share one
  // entry (two counters on one key, or a helicopter whose counter key is a claim-time key). One line each.
  static std::vector<std::string> KeyCollisions(const std::vector<const RewardedButton*>& buttons,
                                                const std::vector<std::string>& jetNames);

 private:
  void ShowCount();
};

}  // namespace sky
