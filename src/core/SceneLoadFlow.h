// The content-scene switch as a state machine: unload the old scene, show the loading screen for at least the
// minimum wait, load the new scene while reporting progress, then hand it over. CustomSceneManager owns one and
// advances it from its frame hook with the game time; the engine and the screen sit behind Port so tests can
// drive it alone. One load at a time: a request while one runs is refused; a failed load falls back to the menu.
#pragma once

#include <string>

#include "core/GameSession.h"

namespace sky {

class SceneLoadFlow {
 public:
  enum class State { Idle, ShowingLoadingScreen, Loading };
  enum class Poll { Running, Done, Failed };
  enum class Request { Accepted, IgnoredBusy };

  // What the flow asks of the engine and the loading screen, called in the order the flow needs.
  class Port {
   public:
    virtual ~Port() = default;
    virtual void UnloadScene(const std::string& scene) = 0;
    // Progress bar to 0, the start-load event, loading screen shown.
    virtual void LoadingScreenShown(const std::string& scene) = 0;
    virtual void SetSession(GameSession session) = 0;
    // Starts the asynchronous load; false (with `error`) when it cannot even start.
    virtual bool BeginLoad(const std::string& scene, std::string& error) = 0;
    virtual Poll PollLoad(float& progress, std::string& error) = 0;
    virtual void SetProgress(float progress) = 0;
    // The loaded events, loading screen hidden, session entered, the scene made active, housekeeping.
    virtual void SceneReady(const std::string& scene, GameSession session) = 0;
    // A load that failed: logged by the owner; the flow then goes on to the fallback (or gives up).
    virtual void LoadFailed(const std::string& scene, const std::string& error, bool fallingBack) = 0;
    virtual void LoadingScreenHidden() = 0;
  };

  static constexpr double kMinimumScreenTime = 2.0;  // seconds of game time the loading screen stays up

  explicit SceneLoadFlow(Port& port) : port_(port) {}

  // The scene a failed load falls back to (the main menu) and its session.
  void SetFallback(std::string scene, GameSession session) {
    fallbackScene_ = std::move(scene);
    fallbackSession_ = session;
  }

  // Begins a switch to `scene` at game time `now`. Refused while a switch is running, so a double tap never
  // leaves two content scenes.
  Request RequestLoad(const std::string& scene, GameSession session, double now);
  // Called once a frame with the frame's game time.
  void Update(double now);

  State GetState() const { return state_; }
  bool Busy() const { return state_ != State::Idle; }
  const std::string& CurrentScene() const { return current_; }
  const std::string& LoadingScene() const { return loading_; }

 private:
  void Start(const std::string& scene, GameSession session, double now);
  void PollOnce(double now);
  void Fail(const std::string& error, double now);

  Port& port_;
  State state_ = State::Idle;
  std::string current_;  // the content scene loaded or loading; empty at boot
  std::string loading_;
  GameSession session_ = GameSession::Loading;
  double screenShownAt_ = 0;
  std::string fallbackScene_;
  GameSession fallbackSession_ = GameSession::MainMenu;
};

}  // namespace sky
