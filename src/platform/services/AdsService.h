// The advertising layer the game's ads facade talks to: banner, medium rectangle, interstitial, rewarded and
// app-open units. Nothing goes to a network: a request fills or fails by the layer's behaviour (fill rate,
// latency), decided on the main thread with the layer's own seeded stream, and its callbacks run on the
// layer's worker thread, as an outside SDK's would. Callers must bring them onto the main loop
// (Engine::Post) before touching game state.
//
// Delivery is deterministic: a callback is due at a moment on the engine clock (virtual when headless); at the
// start of the first frame at or after that moment the due callbacks are handed to the worker in order, and
// the frame waits until the worker has run them (microseconds: callbacks only queue work), so whatever they
// post runs in that same frame.
//
// A full-screen ad that is shown is "presented": the game may draw it (the house ad overlay) from
// Presenting(). Headless (autoComplete) it ends by itself after its video length; in the window it waits for
// FinishPresentation() from the overlay's close button. A rewarded ad earns its reward only when watched to
// the end; closing it early closes it without a reward.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/Random.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Event.h"

namespace sky {

class Engine;

enum class AdFormat : int { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen };
std::string_view AdFormatName(AdFormat format);

// How the offline layer behaves; `skyhook --ads fill|nofill|slow` picks one of the named sets.
struct AdsBehaviour {
  double loadLatency = 0.5;   // clock seconds from a request to its load callback
  double fillRate = 1.0;      // share of requests that fill (0..1)
  double openLatency = 0.1;   // clock seconds from a show to opened/impression/paid
  double videoSeconds = 5.0;  // length of a full-screen ad in front (the house ad's countdown)
  bool autoComplete = true;   // false: a presented ad waits for FinishPresentation (the window)
  std::int64_t paidMicros = 1500;  // value reported by the paid callback, in micro-units
  std::string currency = "USD";

  // "fill" (the default), "nofill" (every request fails) and "slow" (loads take 8 s); nullopt otherwise.
  static std::optional<AdsBehaviour> Named(std::string_view name);
};

// The callbacks of one ad. Set them on the main thread before the ad is shown or loaded; they run on the
// worker thread.
struct AdCallbacks {
  std::function<void(std::int64_t valueMicros, const std::string& currency)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const std::string& error)> onFailedToOpen;
};

// A loaded full-screen ad (interstitial, rewarded, app-open). Can be shown once.
class FullScreenAd {
 public:
  FullScreenAd(AdFormat format, std::string unitId, std::string response)
      : format_(format), unitId_(std::move(unitId)), response_(std::move(response)) {}
  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unitId_; }
  const std::string& ResponseInfo() const { return response_; }
  // Loaded, not shown yet and not destroyed.
  bool CanShow() const { return showable_.load(); }
  void Destroy() { showable_.store(false); }
  AdCallbacks callbacks;

 private:
  friend class AdsService;
  AdFormat format_;
  std::string unitId_;
  std::string response_;
  std::atomic<bool> showable_{true};
};
using AdPtr = std::shared_ptr<FullScreenAd>;

// A banner or medium rectangle: made, loaded, shown, hidden and destroyed by the caller.
class BannerAd {
 public:
  enum class Position { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
  BannerAd(AdFormat format, std::string unitId, Position position, int width, int height)
      : format_(format), unitId_(std::move(unitId)), position_(position), width_(width), height_(height) {}
  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unitId_; }
  Position GetPosition() const { return position_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Loaded() const { return loaded_.load(); }
  bool Visible() const { return visible_.load(); }
  bool Destroyed() const { return destroyed_.load(); }
  void Show() { visible_.store(true); }
  void Hide() { visible_.store(false); }
  void Destroy() { destroyed_.store(true); visible_.store(false); }

  std::function<void(const std::string& response)> onLoaded;
  std::function<void(const std::string& error)> onLoadFailed;
  AdCallbacks callbacks;  // paid, impression, clicked, opened (full screen), closed

 private:
  friend class AdsService;
  AdFormat format_;
  std::string unitId_;
  Position position_;
  int width_, height_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> visible_{true};
  std::atomic<bool> destroyed_{false};
};
using BannerPtr = std::shared_ptr<BannerAd>;

class AdsService final : public EngineSystem {
 public:
  using LoadCallback = std::function<void(AdPtr ad, const std::string& error)>;
  using RewardCallback = std::function<void(const std::string& type, double amount)>;

  explicit AdsService(Engine& engine);
  ~AdsService() override;

  // The process-wide behaviour every AdsService made later starts with (the `--ads` option).
  static void SetDefaultBehaviour(const AdsBehaviour& behaviour);
  const AdsBehaviour& Behaviour() const { return behaviour_; }
  void SetBehaviour(const AdsBehaviour& behaviour) { behaviour_ = behaviour; }

  // Starts the layer; `onDone` runs on the worker when it is ready (after the load latency).
  void Initialize(std::function<void()> onDone);
  bool Initialized() const { return initialized_; }

  // Requests a full-screen unit; `done` gets the ad or an error text, on the worker, after the load latency.
  // An empty unit id or a banner format fails at once (still through `done`).
  void Load(AdFormat format, std::string unitId, LoadCallback done);
  // Requests a banner's content; its onLoaded / onLoadFailed run on the worker.
  void Load(const BannerPtr& banner);
  // Shows a loaded ad. An ad that cannot be shown, or a second ad while one is in front, fails through its
  // onFailedToOpen. `onReward` (rewarded ads) runs once, on the worker, when the ad was watched to its end.
  void Show(const AdPtr& ad, RewardCallback onReward = {});

  // The full-screen ad in front, if any (main thread).
  struct Presentation {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double shownAt = 0;  // clock seconds
    double length = 0;   // the countdown before it may be closed
  };
  const std::optional<Presentation>& Presenting() const { return presenting_; }
  // Seconds of the countdown left for the ad in front (0 when none, or when it may be closed).
  double PresentationSecondsLeft() const;
  // Closes the ad in front. `watchedToEnd` earns a rewarded ad's reward; it is refused (false) while the
  // countdown runs, so a player cannot skip to the reward.
  bool FinishPresentation(bool watchedToEnd);
  // Closes the ad in front now, without a reward (the player backed out, the test's early close).
  void DismissPresentation();
  // Main thread: raised when an ad comes in front and when it leaves.
  Event<void()> OnPresentationChanged{"AdsService.OnPresentationChanged"};

  // Requests and shows so far, by format (tests and the console).
  int LoadsRequested(AdFormat format) const { return loads_[Index(format)]; }
  int ShowsStarted(AdFormat format) const { return shows_[Index(format)]; }
  // Callbacks the worker has run so far.
  std::uint64_t CallbacksRun() const { return callbacksRun_.load(); }
  // Callbacks waiting for their moment.
  size_t PendingCallbacks() const { return pending_.size(); }

  void OnInputPhase() override;

 private:
  struct Job {
    double due;
    std::uint64_t serial;
    std::function<void()> work;
  };
  static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
  void Schedule(double delay, std::function<void()> work);
  void EndPresentation(bool rewarded);
  void WorkerLoop();
  double Now() const;
  bool Reachable() const;  // the device facts' network setting

  Engine& engine_;
  AdsBehaviour behaviour_;
  Random random_;
  bool initialized_ = false;
  std::vector<Job> pending_;  // main thread only, kept in (due, serial) order
  std::uint64_t nextSerial_ = 1;
  int loads_[5] = {};
  int shows_[5] = {};

  std::optional<Presentation> presenting_;
  AdPtr presentedAd_;
  RewardCallback presentedReward_;
  std::uint64_t nextPresentation_ = 1;

  // The worker: the main thread hands over a batch and waits until it has run.
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<std::function<void()>> batch_;
  bool batchDone_ = true;
  std::vector<std::string> callbackErrors_;
  bool stop_ = false;
  std::atomic<std::uint64_t> callbacksRun_{0};
};

}  // namespace sky
