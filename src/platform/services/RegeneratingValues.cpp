/*
 * Works out amounts from elapsed time instead of counting ticks: each entry keeps the clock time
 * its running period began, and Refill turns the time since then into whole units. GetAmount,
 * GetTimeLeft, Add, Use and the per-frame pass call Refill before they look at an amount. Store
 * writes the amount with the period's start converted to wall time, and Configure converts it
 * back, which carries a half-finished period across a restart.
 */
#include "platform/services/RegeneratingValues.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

// Far below int's range, so adds and refills can never overflow.
constexpr int kAmountCeiling = 1'000'000'000;

std::string AmountKey(std::string_view type) { return "regen." + std::string(type) + ".amount"; }
std::string PeriodKey(std::string_view type) { return "regen." + std::string(type) + ".periodStartWall"; }

}  // namespace

RegeneratingValues::RegeneratingValues(Engine& engine) : engine_(engine) { Configure(kFuel, 10, 60.0, 0); }

bool RegeneratingValues::Configure(std::string_view type, int maxAmount, double reloadSeconds, int initialAmount) {
  if (type.empty() || maxAmount < 1 || !(reloadSeconds > 0) || !std::isfinite(reloadSeconds)) {
    Log::Error("regen: value '{}' needs a maximum of at least 1 and a reload time above 0 (got {} and {})", type,
               maxAmount, reloadSeconds);
    return false;
  }
  const double now = engine_.GetClock().Now();
  const double wallNow = engine_.GetClock().WallSeconds();
  Prefs& prefs = engine_.GetPrefs();
  Entry e;
  e.value.Type = std::string(type);
  e.value.MaxAmount = maxAmount;
  e.value.ReloadSeconds = reloadSeconds;
  e.value.amount = std::clamp(prefs.GetInt(AmountKey(type), initialAmount), 0, kAmountCeiling);

  double gap = 0;
  const std::string stored = prefs.GetString(PeriodKey(type));
  if (!stored.empty()) {
    char* end = nullptr;
    const double startWall = std::strtod(stored.c_str(), &end);
    if (end == stored.c_str() || *end != '\0' || !std::isfinite(startWall)) {
      Log::Warn("regen: stored refill time '{}' of '{}' is unreadable: the refill starts over", stored, type);
    } else if (startWall > wallNow) {
      // The clock was set back since the last run: count nothing rather than a negative stretch.
      Log::Warn("regen: the clock is behind the stored refill time of '{}': no refill for the gap", type);
    } else {
      gap = wallNow - startWall;
    }
  }
  // Moving the start back by the gap lets Refill credit the absence like time played: with 3 of 10
  // stored, 60 s per unit and a gap of 150 s, it adds 2 units and leaves the period 30 s old.
  e.periodStart = now - gap;
  auto [it, inserted] = values_.insert_or_assign(std::string(type), std::move(e));
  (void)inserted;
  Refill(it->second, now);
  Store(it->second, now, false);
  return true;
}

RegeneratingValues::Entry* RegeneratingValues::Find(std::string_view type) {
  auto it = values_.find(type);
  if (it == values_.end()) {
    Log::Warn("regen: no value named '{}'", type);
    return nullptr;
  }
  return &it->second;
}

void RegeneratingValues::Refill(Entry& e, double now) {
  RegeneratingValue& v = e.value;
  if (v.amount >= v.MaxAmount) {
    e.periodStart = now;  // a full value starts its next period when it is taken off the maximum
    return;
  }
  // A microsecond of slack: frame steps of 1/60 s do not add up to whole seconds exactly.
  const double elapsed = now - e.periodStart + 1e-6;
  if (elapsed < v.ReloadSeconds) return;
  const double periods = std::floor(elapsed / v.ReloadSeconds);
  const double room = static_cast<double>(v.MaxAmount - v.amount);
  // Capped as a double before the cast, because a very long gap with a short reload time could
  // give more periods than an int can hold.
  v.amount += static_cast<int>(std::min(periods, room));
  // Advancing by whole periods keeps the remainder: after 130 s at 60 s per unit, 2 units arrive
  // and 10 s count towards the next. On reaching the maximum the remainder is dropped.
  e.periodStart = v.amount >= v.MaxAmount ? now : e.periodStart + periods * v.ReloadSeconds;
  Store(e, now, false);
  OnAmountChanged.Invoke(v.amount, v);
}

// After 0.5 s of a 60 s period this gives 60, after 1 s it gives 59. The slack keeps a sum that
// falls just short of a whole second from showing one second too many.
double RegeneratingValues::TimeLeft(const Entry& e, double now) const {
  if (e.value.amount >= e.value.MaxAmount) return 0;
  // Whole seconds, rounded up: the display counts 01:00, 00:59 ... 00:01 and then the unit arrives.
  return std::max(0.0, std::ceil(e.value.ReloadSeconds - (now - e.periodStart) - 1e-6));
}

void RegeneratingValues::NotifyTimeLeft(Entry& e, double now, bool force) {
  const double left = TimeLeft(e, now);
  if (!force && left == e.notifiedLeft) return;
  // Set before the handlers run, so a handler that calls Add or Use compares with the value being
  // announced.
  e.notifiedLeft = left;
  OnTimeLeftChanged.Invoke(left, e.value);
}

void RegeneratingValues::Store(const Entry& e, double now, bool writeNow) {
  Prefs& prefs = engine_.GetPrefs();
  // Wall time minus the age of the period: 20 s into a period at wall time 1000 stores "980.000".
  const double startWall = engine_.GetClock().WallSeconds() - (now - e.periodStart);
  prefs.SetInt(AmountKey(e.value.Type), e.value.amount);
  prefs.SetString(PeriodKey(e.value.Type), fmt::format("{:.3f}", startWall));
  // Spending and gifts are written at once; refills can be worked out again from the stored time.
  if (writeNow) prefs.Save();
}

int RegeneratingValues::GetAmount(std::string_view type) {
  Entry* e = Find(type);
  if (!e) return 0;
  // Reading can itself raise the amount, store it and fire OnAmountChanged.
  Refill(*e, engine_.GetClock().Now());
  return e->value.amount;
}

int RegeneratingValues::GetMaxAmount(std::string_view type) {
  Entry* e = Find(type);
  return e ? e->value.MaxAmount : 0;
}

double RegeneratingValues::GetTimeLeft(std::string_view type) {
  Entry* e = Find(type);
  if (!e) return 0;
  const double now = engine_.GetClock().Now();
  Refill(*e, now);
  return TimeLeft(*e, now);
}

bool RegeneratingValues::Add(std::string_view type, int n) {
  Entry* e = Find(type);
  if (!e || n < 0) return false;
  const double now = engine_.GetClock().Now();
  Refill(*e, now);
  RegeneratingValue& v = e->value;
  // Summed in 64 bits, since 1000000000 held plus 2000000000 added would overflow an int.
  v.amount = static_cast<int>(std::min<std::int64_t>(std::int64_t{v.amount} + n, kAmountCeiling));
  if (v.amount >= v.MaxAmount) e->periodStart = now;
  Store(*e, now, true);
  OnAmountChanged.Invoke(v.amount, v);
  NotifyTimeLeft(*e, now, false);
  return true;
}

bool RegeneratingValues::Use(std::string_view type, int n) {
  Entry* e = Find(type);
  if (!e || n < 0) return false;
  const double now = engine_.GetClock().Now();
  Refill(*e, now);
  RegeneratingValue& v = e->value;
  if (v.amount < n) return false;
  const bool wasFull = v.amount >= v.MaxAmount;
  v.amount -= n;
  // Only dropping below the maximum starts a new period: from 12 of 10, using 1 leaves 11 and
  // starts nothing, using 3 leaves 9 and starts one. Below the maximum the running period goes on
  // untouched.
  if (wasFull && v.amount < v.MaxAmount) e->periodStart = now;
  Store(*e, now, true);
  OnAmountChanged.Invoke(v.amount, v);
  NotifyTimeLeft(*e, now, false);
  return true;
}

void RegeneratingValues::OnInputPhase() {
  const double now = engine_.GetClock().Now();
  for (auto& [type, e] : values_) {
    Refill(e, now);
    NotifyTimeLeft(e, now, false);
  }
}

}  // namespace sky
