/*
 * Simulates ads by turning requests and shows into timed jobs on the engine clock. Load and Show
 * decide the outcome on the calling thread and queue the matching callbacks through Schedule;
 * OnInputPhase passes the jobs that have come due to the worker as one batch and blocks until
 * WorkerLoop reports it done. Full-screen ads also share one presentation slot, filled by Show and
 * emptied by EndPresentation. The queue and the slot have no lock and belong to the main thread,
 * while mutex_ covers the batch, its done flag, the error list and the stop flag.
 */
#include "platform/services/AdsService.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceFacts.h"

namespace sky {
namespace {

std::mutex gDefaultMutex;
AdsBehaviour gDefaultBehaviour;

// The layer's own stream, apart from gameplay and cosmetics, so ad fill never shifts either.
constexpr std::uint64_t kAdsStream = 0x6164736c61796572ULL;

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MediumRectangle: return "medium rectangle";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app open";
  }
  return "?";
}

std::optional<AdsBehaviour> AdsBehaviour::Named(std::string_view name) {
  AdsBehaviour b;
  if (name == "fill") return b;
  if (name == "nofill") {
    b.fillRate = 0;
    return b;
  }
  if (name == "slow") {
    b.loadLatency = 8;
    b.openLatency = 1;
    return b;
  }
  return std::nullopt;
}

void AdsService::SetDefaultBehaviour(const AdsBehaviour& behaviour) {
  std::lock_guard lock(gDefaultMutex);
  gDefaultBehaviour = behaviour;
}

AdsService::AdsService(Engine& engine) : engine_(engine) {
  {
    std::lock_guard lock(gDefaultMutex);
    behaviour_ = gDefaultBehaviour;
  }
  // Headless runs end a presented ad by themselves; the window front end turns this off for its overlay.
  if (engine.GetClock().GetMode() == Clock::Mode::Real) behaviour_.autoComplete = false;
  // The seed is constant, so the same sequence of requests and behaviours repeats its fills from
  // run to run.
  random_.Seed(kAdsStream, kAdsStream);
  worker_ = std::thread([this] { WorkerLoop(); });
}

AdsService::~AdsService() {
  {
    // Jobs still waiting in pending_ are dropped without running their callbacks.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

bool AdsService::Reachable() const {
  const DeviceFacts* device = engine_.FindSystem<DeviceFacts>();
  // An engine without a DeviceFacts system counts as online.
  return device == nullptr || device->IsNetworkReachable();
}

double AdsService::Now() const { return engine_.GetClock().Now(); }

void AdsService::Schedule(double delay, std::function<void()> work) {
  // A negative delay counts as zero. The serial breaks ties, so jobs due at the same moment run in
  // the order they were scheduled: with jobs due at 3.0 and 5.0 queued, another due at 5.0 goes
  // last and one due at 4.0 goes between them.
  Job job{Now() + std::max(0.0, delay), nextSerial_++, std::move(work)};
  auto at = std::upper_bound(pending_.begin(), pending_.end(), job, [](const Job& a, const Job& b) {
    return a.due < b.due || (a.due == b.due && a.serial < b.serial);
  });
  pending_.insert(at, std::move(job));
}

void AdsService::Initialize(std::function<void()> onDone) {
  // Set at once, so a Load made right after this call is accepted. With the same latency its
  // callback still follows onDone, because its serial is higher.
  initialized_ = true;
  Schedule(behaviour_.loadLatency, [done = std::move(onDone)] {
    if (done) done();
  });
}

void AdsService::Load(AdFormat format, std::string unitId, LoadCallback done) {
  // Requests that fail the checks below are counted too, but they take no random draw, so they
  // leave the later fills unchanged.
  ++loads_[Index(format)];
  std::string error;
  if (format == AdFormat::Banner || format == AdFormat::MediumRectangle) error = "Banners load through their own view";
  else if (unitId.empty()) error = "Invalid request: no ad unit id";
  else if (!initialized_) error = "The ads layer is not initialised";
  else if (!Reachable()) error = "Network unreachable";
  if (!error.empty()) {
    // Even an immediate failure goes through the queue, so `done` does not run inside Load.
    Schedule(0, [done = std::move(done), error] { done(nullptr, error); });
    return;
  }
  // Fill is decided now, on the main thread, so a seed repeats the same fills.
  const bool fills = random_.ValueDouble() < behaviour_.fillRate;
  if (!fills) {
    Schedule(behaviour_.loadLatency, [done = std::move(done)] { done(nullptr, "No fill: the request returned no ad"); });
    return;
  }
  auto ad = std::make_shared<FullScreenAd>(format, unitId,
                                           fmt::format("house ad for unit {} ({})", unitId, AdFormatName(format)));
  Schedule(behaviour_.loadLatency, [done = std::move(done), ad] { done(ad, ""); });
}

void AdsService::Load(const BannerPtr& banner) {
  if (!banner) return;
  ++loads_[Index(banner->Format())];
  const bool fills =
      initialized_ && Reachable() && !banner->UnitId().empty() && random_.ValueDouble() < behaviour_.fillRate;
  const std::int64_t micros = behaviour_.paidMicros;
  const std::string currency = behaviour_.currency;
  // The job holds the banner alive until delivery and carries copies of the paid values, so a
  // later SetBehaviour does not alter a request already made.
  Schedule(behaviour_.loadLatency, [banner, fills, micros, currency] {
    // A banner destroyed while its request was pending gets neither a success nor a failure
    // callback.
    if (banner->Destroyed()) return;
    if (!fills) {
      if (banner->onLoadFailed) banner->onLoadFailed("No fill: the request returned no ad");
      return;
    }
    // Set before onLoaded, so a handler that asks Loaded() gets true.
    banner->loaded_.store(true);
    if (banner->onLoaded) banner->onLoaded(fmt::format("house banner for unit {}", banner->UnitId()));
    if (banner->callbacks.onImpression) banner->callbacks.onImpression();
    if (banner->callbacks.onPaid) banner->callbacks.onPaid(micros, currency);
  });
}

void AdsService::Show(const AdPtr& ad, RewardCallback onReward) {
  if (!ad) return;
  ++shows_[Index(ad->Format())];
  std::string error;
  if (!ad->CanShow()) error = "The ad was already shown or is not loaded";
  else if (presenting_) error = "Another full-screen ad is showing";
  if (!error.empty()) {
    // An ad refused because another is in front keeps its showable flag, so it can be shown later.
    Schedule(0, [ad, error] {
      if (ad->callbacks.onFailedToOpen) ad->callbacks.onFailedToOpen(error);
    });
    return;
  }
  ad->showable_.store(false);
  // The countdown includes the opening delay: with the defaults 0.1 + 5.0 gives 5.1, so an ad
  // shown at 10.0 may be finished from 15.1. The length is fixed here and ignores later behaviour
  // changes.
  presenting_ = Presentation{nextPresentation_++, ad->Format(), ad->UnitId(), Now(),
                             behaviour_.openLatency + behaviour_.videoSeconds};
  presentedAd_ = ad;
  presentedReward_ = std::move(onReward);
  const std::int64_t micros = behaviour_.paidMicros;
  const std::string currency = behaviour_.currency;
  Schedule(behaviour_.openLatency, [ad, micros, currency] {
    if (ad->callbacks.onOpened) ad->callbacks.onOpened();
    if (ad->callbacks.onImpression) ad->callbacks.onImpression();
    if (ad->callbacks.onPaid) ad->callbacks.onPaid(micros, currency);
  });
  OnPresentationChanged.Invoke();
}

double AdsService::PresentationSecondsLeft() const {
  if (!presenting_) return 0;
  return std::max(0.0, presenting_->shownAt + presenting_->length - Now());
}

bool AdsService::FinishPresentation(bool watchedToEnd) {
  if (!presenting_) return false;
  if (watchedToEnd && PresentationSecondsLeft() > 0) return false;
  EndPresentation(watchedToEnd);
  return true;
}

void AdsService::DismissPresentation() {
  if (presenting_) EndPresentation(false);
}

void AdsService::EndPresentation(bool watchedToEnd) {
  // The slot is emptied before the event is raised, so a handler may call Show for the next ad
  // straight away.
  AdPtr ad = std::move(presentedAd_);
  RewardCallback reward = std::move(presentedReward_);
  presenting_.reset();
  presentedAd_.reset();
  presentedReward_ = {};
  // Worked out before `reward` is moved into the job, since its state after the move is
  // unspecified.
  const bool earns = watchedToEnd && ad->Format() == AdFormat::Rewarded && reward;
  Schedule(0, [ad, reward = std::move(reward), earns] {
    if (earns) reward("Reward", 1);
    if (ad->callbacks.onClosed) ad->callbacks.onClosed();
  });
  OnPresentationChanged.Invoke();
}

void AdsService::OnInputPhase() {
  const double now = Now();
  // Comes before the queue is read, so the zero-delay job that EndPresentation adds can still go
  // out in this frame.
  if (presenting_ && behaviour_.autoComplete && now >= presenting_->shownAt + presenting_->length) EndPresentation(true);
  if (pending_.empty() || pending_.front().due > now) return;
  std::vector<std::function<void()>> due;
  size_t n = 0;
  while (n < pending_.size() && pending_[n].due <= now) due.push_back(std::move(pending_[n++].work));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
  std::unique_lock lock(mutex_);
  batch_ = std::move(due);
  // Must be cleared before the wait, or the flag left by the previous batch would end it at once.
  // The main thread stays blocked here, so a callback that waits for the main thread would
  // deadlock.
  batchDone_ = false;
  wake_.notify_one();
  finished_.wait(lock, [this] { return batchDone_; });
  std::vector<std::string> errors = std::move(callbackErrors_);
  callbackErrors_.clear();
  lock.unlock();
  for (const std::string& e : errors) Log::Error("Ads: a callback failed on the worker: {}", e);
}

void AdsService::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !batch_.empty(); });
    if (stop_) return;
    std::vector<std::function<void()>> work = std::move(batch_);
    batch_.clear();
    // Callbacks run without the mutex; it is taken again only to publish the errors and the done
    // flag together.
    lock.unlock();
    std::vector<std::string> errors;
    for (auto& fn : work) {
      // A throwing callback must not take the worker down; the main thread logs it.
      try {
        fn();
      } catch (const std::exception& e) {
        errors.emplace_back(e.what());
      } catch (...) {
        errors.emplace_back("unknown exception");
      }
      callbacksRun_.fetch_add(1);
    }
    lock.lock();
    for (auto& e : errors) callbackErrors_.push_back(std::move(e));
    batchDone_ = true;
    finished_.notify_one();
  }
}

}  // namespace sky
