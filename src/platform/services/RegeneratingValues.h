// The time-regenerated values (the game's one is the fuel "fule": one unit per 60 s up to 10): amounts
// that refill on the engine's clock (virtual when headless), kept in the preferences across restarts. An
// engine system (GetEngine().System<RegeneratingValues>()); it refills and notifies at the start of a frame.
//
//   amount below max  : one unit every reload period, counted from the last unit (or from the use that took
//                       the value off its maximum); OnTimeLeftChanged each time the whole seconds left change
//   amount at/over max: no refill, time left 0; Add may go over the maximum (rewards are never cut off)
//   restart           : the gap is measured on the clock's wall time; a clock set backwards gives nothing
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/EngineSystem.h"
#include "platform/scene/Event.h"

namespace sky {

class Engine;

// The record handed out with every notification.
struct RegeneratingValue {
  std::string Type;          // the value's name, e.g. "fule"
  int MaxAmount = 0;         // refill stops here
  double ReloadSeconds = 0;  // seconds per unit
  int amount = 0;
};

class RegeneratingValues final : public EngineSystem {
 public:
  static constexpr std::string_view kFuel = "fule";

  // Makes the game's fuel value (60 s per unit, up to 10, 0 before its first gift) and reads what is stored.
  explicit RegeneratingValues(Engine& engine);

  // Declares a value, or changes its limits, then reads its stored amount (or `initialAmount` when none is
  // stored) and refills it for the time since it was last stored. Returns false for a max below 1 or a
  // reload time not above 0.
  bool Configure(std::string_view type, int maxAmount, double reloadSeconds, int initialAmount = 0);
  bool Has(std::string_view type) const { return values_.find(type) != values_.end(); }

  // 0 for a value never configured (logged once as a warning).
  int GetAmount(std::string_view type);
  int GetMaxAmount(std::string_view type);
  // Seconds until the next unit, rounded up to whole seconds; 0 at or above the maximum.
  double GetTimeLeft(std::string_view type);
  // Adds `n` (n >= 0). False, and nothing changes, for a negative n or an unknown value.
  bool Add(std::string_view type, int n);
  // Removes `n` when at least `n` is held; otherwise (or for a negative n) changes nothing and returns false.
  bool Use(std::string_view type, int n);

  // (new amount, value) after every change; (seconds left to the next unit, value) when the whole seconds
  // left change. Both run on the main thread.
  Event<void(int, const RegeneratingValue&)> OnAmountChanged{"RegeneratingValues.OnAmountChanged"};
  Event<void(double, const RegeneratingValue&)> OnTimeLeftChanged{"RegeneratingValues.OnTimeLeftChanged"};

  void OnInputPhase() override;

 private:
  struct Entry {
    RegeneratingValue value;
    double periodStart = 0;  // clock time (Now) the running reload period began
    double notifiedLeft = -1;
  };
  Entry* Find(std::string_view type);
  void Refill(Entry& e, double now);
  void NotifyTimeLeft(Entry& e, double now, bool force);
  double TimeLeft(const Entry& e, double now) const;
  void Store(const Entry& e, double now, bool writeNow);

  Engine& engine_;
  std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace sky
