#include "ads/TimedReward.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

void TimedReward::Start() {
  InvokeRepeating(kCheckPeriod, kCheckPeriod, [this] { CheckForReward(); });
}

void TimedReward::CheckForReward() {
  completed = TimeLeft();
  if (completed) timeLeft = 0;
}

std::uint64_t TimedReward::NowTicks() const {
  const double wall = GetEngine().GetClock().WallSeconds();
  return kUnixEpochTicks + static_cast<std::uint64_t>(std::max(0.0, wall) * kTicksPerSecond);
}

std::string TimedReward::FormatTimeLeft(float seconds) {
  if (!(seconds > 0)) return "";
  const auto ms = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
  const std::int64_t whole = ms / 1000;
  return fmt::format("{}:{:02}:{:02}", whole / 3600, (whole / 60) % 60, whole % 60);
}

bool TimedReward::TimeLeft() {
  // Unsigned on purpose: a clock set back before the claim gives a huge gap, so the countdown counts as run out.
  const std::uint64_t elapsedMs = (NowTicks() - lastRewardClaim) / 10000;
  timeLeft = static_cast<float>((static_cast<double>(rewardTime) * 1000.0 - static_cast<double>(elapsedMs)) / 1000.0);
  const std::string shown = FormatTimeLeft(timeLeft);
  for (auto& t : timeTexts)
    if (Text* text = t.Get()) text->SetText(shown);
  if (Slider* bar = progressSlider.Get()) {
    // A zero-length countdown is always complete: the bar shows full rather than dividing by zero.
    const float passed = rewardTime > 0 ? (rewardTime - timeLeft) / rewardTime : 1.0f;
    bar->SetValue(std::clamp(passed, 0.0f, 1.0f));
  }
  return timeLeft <= 0;
}

void TimedReward::ClaimReward() { lastRewardClaim = NowTicks(); }

}  // namespace sky
