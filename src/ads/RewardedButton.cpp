#include "ads/RewardedButton.h"

#include <charconv>
#include <fmt/format.h>
#include <map>

#include "ads/AdsPluginScript.h"
#include "core/RuntimeResources.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace sky {

void RewardedButton::Start() {
  TimedReward::Start();
  // The hangar names its button's counter after the helicopter before the button may have started; keep it.
  if (rewardString.empty()) rewardString = std::string(RewardTypeName(rewardType));
  Prefs& prefs = GetEngine().GetPrefs();
  currentads = prefs.GetInt(rewardString, 0);
  ShowCount();
  const std::string key = TimeKey();
  if (prefs.Has(key)) {
    const std::string text = prefs.GetString(key);
    std::uint64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    lastRewardClaim = (ec == std::errc() && end == text.data() + text.size()) ? ticks : 0;
  } else {
    // A moment in year 1: the countdown has long run out, so the reward is ready at once.
    lastRewardClaim = static_cast<std::uint64_t>(rewardTime);
    prefs.SetString(key, fmt::format("{}", lastRewardClaim));
  }

  std::vector<const RewardedButton*> live;
  for (RewardedButton* b : GetEngine().FindObjectsOfType<RewardedButton>()) live.push_back(b);
  std::vector<std::string> jets;
  if (auto catalogue = RuntimeResources::Instance())
    for (const JetInfo& j : catalogue->jets) jets.push_back(j.jetName);
  for (const std::string& line : KeyCollisions(live, jets)) Log::Error("RewardedButton on {}: {}", GetNode().Path(), line);
}

void RewardedButton::ShowCount() {
  if (Text* t = adCountTxt.Get()) t->SetText(fmt::format("{}/{}", currentads, adsToReward));
}

bool RewardedButton::TimeLeft() {
  ShowCount();
  return TimedReward::TimeLeft();
}

void RewardedButton::ClaimReward() {
  ShowCount();
  TimedReward::ClaimReward();
  // Written at every claim, so a restart shows the countdown where it was.
  GetEngine().GetPrefs().SetString(TimeKey(), fmt::format("{}", lastRewardClaim));
}

void RewardedButton::SetupData(std::string /*name*/) {
  if (AdsPluginScript* ads = AdsPluginScript::instance.Get()) ads->currentRewarded = Ref<RewardedButton>(this);
}

void RewardedButton::UpgradeAddCount() {
  Prefs& prefs = GetEngine().GetPrefs();
  currentads = prefs.GetInt(rewardString, 0) + 1;
  prefs.SetInt(rewardString, currentads);
}

void RewardedButton::UpdateCount() {
  currentads = GetEngine().GetPrefs().GetInt(rewardString, 0);
  ShowCount();
}

void RewardedButton::WatchFreeJetAd() {
  AdsPluginScript* ads = AdsPluginScript::instance.Get();
  if (!ads) {
    Log::Warn("RewardedButton on {}: no ads facade, no video shown", GetNode().Path());
    return;
  }
  // The button says what its video is for, whatever another caller set last.
  ads->rewardType = rewardType;
  ads->currentRewarded = Ref<RewardedButton>(this);
  ads->ShowRewardedAd();
}

std::vector<std::string> RewardedButton::KeyCollisions(const std::vector<const RewardedButton*>& buttons,
                                                       const std::vector<std::string>& jetNames) {
  std::vector<std::string> out;
  struct Owner {
    const void* id;  // who writes the key: a button, a helicopter's name, or the claim times
    std::string what;
  };
  std::map<std::string, Owner> owners;
  static const char kClaimTimes = 0;
  auto claim = [&](const std::string& key, const void* id, const std::string& what) {
    auto [it, fresh] = owners.emplace(key, Owner{id, what});
    if (!fresh && it->second.id != id)
      out.push_back(fmt::format("preference key '{}' is used by both {} and {}", key, it->second.what, what));
  };
  for (int t = 0; t <= static_cast<int>(RewardType::cashX2); ++t)
    claim(std::string(RewardTypeName(static_cast<RewardType>(t))) + "_Time", &kClaimTimes, "a claim time");
  for (const RewardedButton* b : buttons) {
    // The hangar's button moves from helicopter to helicopter: its counter keys are checked per helicopter below.
    if (b->rewardType == RewardType::jet) continue;
    const std::string key = b->rewardString.empty() ? std::string(RewardTypeName(b->rewardType)) : b->rewardString;
    claim(key, b, fmt::format("the counter of {}", b->GetNode().Path()));
  }
  for (const std::string& jet : jetNames)
    claim(JetKey(jet), &jet, fmt::format("the video counter of helicopter '{}'", jet));
  return out;
}

}  // namespace sky
