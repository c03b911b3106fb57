// A countdown from the last claim of a reward: shows the time left as H:MM:SS on its texts and the share
// already passed on an optional bar, and reports whether it has run out. Wall-clock time (the engine clock's
// wall seconds, virtual when headless), in 100 ns ticks since 1 January of year 1, UTC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {


class TimedReward : public Component {
 public:
  static constexpr float kCheckPeriod = 0.5f;
  static constexpr std::uint64_t kTicksPerSecond = 10'000'000;
  // Ticks from 1 January of year 1 to 1 January 1970.
  static constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ULL;

  float rewardTime = 0;          // seconds of the countdown (set with the scene)
  bool completed = false;        // the countdown has run out
  std::uint64_t lastRewardClaim = 0;
  std::vector<Ref<Text>> timeTexts;
  Ref<Slider> progressSlider;    // optional
  float timeLeft = 0;

  static void Reflect(auto& r) {
    r.Field("rewardTime", &TimedReward::rewardTime).Min(0);
    r.Field("completed", &TimedReward::completed);
    r.Field("timeTexts", &TimedReward::timeTexts);
    r.Field("progressSlider", &TimedReward::progressSlider);
    r.Op("CheckForReward", &TimedReward::CheckForReward);
  }

  ~TimedReward() override = default;
  void OnFirstActivated() { Start(); }
  virtual void Start();
  void CheckForReward();
  virtual bool TimeLeft();
  virtual void ClaimReward();

  // The current UTC time in ticks.
  std::uint64_t NowTicks() const;
  // H:MM:SS of a positive number of seconds (rounded to the millisecond first); empty at 0 or below.
  static std::string FormatTimeLeft(float seconds);
};

}  // namespace sky
