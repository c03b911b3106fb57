// Level QA: plays one level of the game from the boot on, as a player would. It waits for the main menu,
// taps play, turns the level selection to the level's chapter, taps the level, takes the hangar's play
// button (which spends fuel), confirms the briefing, flies the level with the ObjectivePilot, then takes the
// continue (or home) button and waits for the menu again. Before that it prepares the save for a level tried
// alone: on a fresh save the chapters and levels before it are opened and the helicopter the level needs is
// given, and on any save the fuel is topped up to 1 when empty; each is said on the output.
//
// It prints one line per objective reached and a closing line
//   level C.L: completed in S s, stars N/3, cash +X, gold +Y, fuel -1
//   level C.L: failed (REASON) in S s
// then asks the engine to quit with 0 (completed), 3 (failed) or 1 (the content or the save let it not
// start). Driven from the engine's end of frame, so it runs the same in the window and headless.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/engine/EngineSystem.h"

namespace sky {

class Engine;
class ObjectivePilot;

class LevelQa : public EngineSystem {
 public:
  static constexpr int kCompleted = 0, kContentError = 1, kFailed = 3;
  static constexpr double kFlightLimit = 900.0;    // seconds of game time a flight may take at most
  static constexpr double kStuckLimit = 240.0;     // seconds without an objective reached

  struct Result {
    bool completed = false;
    std::string reason;          // why it failed
    double seconds = 0;          // game time from the briefing to the end
    int stars = 0, cash = 0, gold = 0, fuelUsed = 0;
    float countdown = -1;        // seconds the level's countdown gave, or below 0 without one
    float remaining = -1;        // seconds left on it at the end
  };

  explicit LevelQa(Engine& engine);
  ~LevelQa() override;

  // Plays chapter `chapter`, level `level` (both from 0) and writes its lines to `out`.
  void Start(int chapter, int level, std::ostream& out);
  bool Done() const { return state_ == State::Done; }
  // Called once when the completion screen has played in, half a second before its continue button is taken (the
  // demo draws its picture then).
  void OnCompletionScreen(std::function<void()> hook) { completionHook_ = std::move(hook); }
  const Result& Outcome() const { return result_; }
  // The closing line of the run ("level 1.2: completed in ...").
  std::string Summary() const;

  void OnEndOfFrame() override;

 private:
  enum class State { Idle, Boot, Levels, Hangar, Loading, Briefing, Flying, Ending, Leaving, Done };
  void Prepare();
  void Fail(const std::string& reason);
  void Finish(int exitCode);
  void Say(const std::string& line);
  bool Tap(const std::string& path);
  bool Shown(const std::string& path) const;
  void Wait(double seconds);
  bool Waiting() const;
  std::string Name() const;
  int StoredStars() const;  // the level's stars in the save
  int StarsShown() const;   // star images the completion screen shows

  Engine& engine_;
  std::ostream* out_ = nullptr;
  State state_ = State::Idle;
  int chapter_ = 0, level_ = 0;
  double waitUntil_ = 0;     // unscaled seconds
  double stateSince_ = 0;    // unscaled seconds
  double flightStart_ = 0;   // game seconds
  int cash0_ = 0, gold0_ = 0, fuel0_ = 0;
  int fuelSpent_ = -1;       // measured when the level starts loading
  int turns_ = 0;
  Result result_;
  int exitCode_ = kCompleted;
  std::unique_ptr<ObjectivePilot> pilot_;
  std::function<void()> completionHook_;
  int screenLooks_ = 0;
  double adSince_ = -1;      // unscaled seconds the full-screen ad on show began, or below 0  // steps taken on the completion screen
};

}  // namespace sky
