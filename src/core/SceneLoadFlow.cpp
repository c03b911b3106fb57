/*
 * Drives a scene switch from Idle through the loading screen wait to polling, and back to Idle.
 * RequestLoad only starts the wait; Update does the rest, one poll a frame, and calls out through
 * port_. A failure re-enters Start with the fallback scene, so that load waits its full screen
 * time too.
 */
#include "core/SceneLoadFlow.h"

namespace sky {
namespace {
constexpr double kWaitTolerance = 1e-4;  // game time is a sum of frame deltas; far below one frame
}

SceneLoadFlow::Request SceneLoadFlow::RequestLoad(const std::string& scene, GameSession session, double now) {
  if (Busy()) return Request::IgnoredBusy;
  Start(scene, session, now);
  return Request::Accepted;
}

void SceneLoadFlow::Start(const std::string& scene, GameSession session, double now) {
  if (!current_.empty()) port_.UnloadScene(current_);
  current_ = scene;
  loading_ = scene;
  session_ = session;
  state_ = State::ShowingLoadingScreen;
  screenShownAt_ = now;
  port_.LoadingScreenShown(scene);
}

void SceneLoadFlow::Update(double now) {
  if (state_ == State::ShowingLoadingScreen) {
    // Shown at 10.0, a clock reading 11.99995 passes, as 1.99995 + 0.0001 reaches 2.0; 11.98 waits
    // another frame.
    if (now - screenShownAt_ + kWaitTolerance < kMinimumScreenTime) return;
    port_.SetSession(GameSession::Loading);
    std::string error;
    if (!port_.BeginLoad(loading_, error)) {
      Fail(error, now);
      return;
    }
    state_ = State::Loading;
  }
  if (state_ == State::Loading) PollOnce(now);
}

void SceneLoadFlow::PollOnce(double now) {
  float progress = 0;
  std::string error;
  switch (port_.PollLoad(progress, error)) {
    case Poll::Running:
      port_.SetProgress(progress);
      return;
    case Poll::Done: {
      port_.SetProgress(1.0f);
      state_ = State::Idle;
      // Copied because loading_ is cleared first; the flow is already idle when SceneReady runs,
      // so a new request from there is accepted.
      std::string scene = loading_;
      loading_.clear();
      port_.SceneReady(scene, session_);
      return;
    }
    case Poll::Failed:
      Fail(error, now);
      return;
  }
}

void SceneLoadFlow::Fail(const std::string& error, double now) {
  std::string failed = loading_;
  // Whatever part of the scene was built is gone; nothing is loaded now.
  current_.clear();
  loading_.clear();
  state_ = State::Idle;
  // A failing fallback is not retried, which would loop forever.
  bool fallBack = !fallbackScene_.empty() && failed != fallbackScene_;
  port_.LoadFailed(failed, error, fallBack);
  if (fallBack) {
    Start(fallbackScene_, fallbackSession_, now);
  } else {
    port_.LoadingScreenHidden();
  }
}

}  // namespace sky
