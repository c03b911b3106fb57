// The offline advertising layer on the virtual clock: requests fill or fail by the behaviour and arrive after
// their latency on the worker thread, shows go through opened, impression and paid to the reward and the
// close, and a close before the end earns nothing.
#include "platform/services/AdsService.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/services/DeviceFacts.h"
#include "support/Sim.h"

namespace sky {
namespace {

// What the callbacks saw, in order, with the thread each ran on.
struct Recorder {
  // Guards both vectors: callbacks append from the worker thread while the test thread takes and
  // compares.
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void Add(std::string e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  // Hands over the events so far and leaves the list empty, so each comparison sees only what came
  // since the previous Take. The thread ids stay and build up over the whole test.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }
};

// `ads` is bound from `sim` by its default initialiser, so `sim` has to be declared first. The
// callbacks capture `this`, so an AdsSim has to stay where it was built.
struct AdsSim {
  Sim sim;
  AdsService& ads = sim.engine().System<AdsService>();
  Recorder rec;
  AdPtr loaded;

  // The result of Named is dereferenced at once, so `behaviour` has to be a name it knows. Passing
  // false for `initialise` lets a test make a request before the layer is ready.
  explicit AdsSim(const char* behaviour = "fill", bool initialise = true) {
    ads.SetBehaviour(*AdsBehaviour::Named(behaviour));
    if (initialise) Initialise();
  }
  void Initialise() {
    ads.Initialize([this] { rec.Add("initialised"); });
  }
  void Request(AdFormat format, const char* unit = "unit-1") {
    // A null `ad` means failure, with the reason in `error`. The ad's callbacks are attached here,
    // before `loaded` is set, so a test that shows `loaded` hears every event. Each later success
    // overwrites `loaded`.
    ads.Load(format, unit, [this](AdPtr ad, const std::string& error) {
      rec.Add(ad ? "loaded" : "failed: " + error);
      if (ad) {
        ad->callbacks.onOpened = [this] { rec.Add("opened"); };
        ad->callbacks.onImpression = [this] { rec.Add("impression"); };
        ad->callbacks.onPaid = [this](std::int64_t v, const std::string& c) { rec.Add(fmt::format("paid {} {}", v, c)); };
        ad->callbacks.onClosed = [this] { rec.Add("closed"); };
        ad->callbacks.onFailedToOpen = [this](const std::string& e) { rec.Add("failed to open: " + e); };
        loaded = ad;
      }
    });
  }
  // Frames until `seconds` of clock time have passed (60 a second).
  void Seconds(double seconds) { sim.Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST(AdsServiceTest, RequestsFillOrFailAfterTheirLatencyOnTheWorker) {
  // The two times bracket the latency. In the fill row nothing may arrive in the first 27 frames,
  // and the result has to be there by frame 33.
  struct Row {
    const char* behaviour;
    double before, after;  // seconds at which nothing / the load callback has arrived
    const char* result;
  };
  const Row rows[] = {
      {"fill", 0.45, 0.55, "loaded"},
      {"nofill", 0.45, 0.55, "failed: No fill: the request returned no ad"},
      {"slow", 7.9, 8.1, "loaded"},
  };
  for (const Row& row : rows) {
    AdsSim s(row.behaviour);
    // Outlasts initialisation, and the Take below drops its "initialised" event, so the empty
    // check that follows is about the load alone.
    s.Seconds(row.after + 0.1);  // initialised
    s.rec.Take();
    s.Request(AdFormat::Rewarded);
    s.Seconds(row.before);
    EXPECT_TRUE(s.rec.Take().empty()) << row.behaviour;
    // Runs only the rest of the window. For the slow row 8.1 - 7.9 comes out just under 0.2 in
    // floating point; the rounding in Seconds still makes it 12 frames where plain truncation
    // would give 11.
    s.Seconds(row.after - row.before);
    EXPECT_EQ(s.rec.Take(), std::vector<std::string>{row.result}) << row.behaviour;
    // Take keeps the thread ids, so this covers the initialise callback as well as the load
    // result.
    for (std::thread::id t : s.rec.threads) EXPECT_NE(t, std::this_thread::get_id()) << row.behaviour;
    // Counts requests, not fills: the nofill row also expects 1.
    EXPECT_EQ(s.ads.LoadsRequested(AdFormat::Rewarded), 1);
  }
}

TEST(AdsServiceTest, BadRequestsFailThroughTheirCallback) {
  AdsSim s("fill", false);
  // Nothing has called Initialise yet, so this failure is expected ahead of the "initialised"
  // event.
  s.Request(AdFormat::Interstitial);  // before the layer is ready
  s.Initialise();
  s.Seconds(1);
  s.Request(AdFormat::Interstitial, "");
  s.sim.engine().System<DeviceFacts>().SetNetworkReachable(false);
  // The unit id falls back to "unit-1", which is valid, so the unreachable network is the only
  // reason left to fail.
  s.Request(AdFormat::AppOpen);
  s.Seconds(1);
  EXPECT_EQ(s.rec.Take(), (std::vector<std::string>{"failed: The ads layer is not initialised", "initialised",
                                                     "failed: Invalid request: no ad unit id",
                                                     "failed: Network unreachable"}));
}

TEST(AdsServiceTest, ARewardedAdWatchedToTheEndEarnsOnceThenCloses) {
  AdsSim s;
  s.Seconds(0.6);
  s.Request(AdFormat::Rewarded);
  s.Seconds(0.6);
  ASSERT_TRUE(s.loaded && s.loaded->CanShow());
  s.rec.Take();
  int rewards = 0;
  s.ads.Show(s.loaded, [&](const std::string& type, double amount) {
    ++rewards;
    s.rec.Add(fmt::format("reward {} {}", type, amount));
  });
  // No frame has run since Show, so the ad is used up and presenting as soon as the call returns,
  // while its events come with the frames below.
  EXPECT_FALSE(s.loaded->CanShow());
  ASSERT_TRUE(s.ads.Presenting());
  EXPECT_EQ(s.ads.Presenting()->format, AdFormat::Rewarded);
  s.Seconds(0.2);
  EXPECT_EQ(s.rec.Take(), (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));
  EXPECT_FALSE(s.ads.FinishPresentation(true));  // the countdown still runs: no skipping to the reward
  // With the 0.2 s above this makes 5.2 s, enough for the countdown to end by itself. The reward
  // has to come before the close, and the refused finish must not have added a second one.
  s.Seconds(5);
  EXPECT_FALSE(s.ads.Presenting());
  EXPECT_EQ(s.rec.Take(), (std::vector<std::string>{"reward Reward 1", "closed"}));
  EXPECT_EQ(rewards, 1);

  // `loaded` still points at the ad just watched, and its callbacks are still attached, so the
  // refusal arrives through onFailedToOpen.
  s.ads.Show(s.loaded, [&](const std::string&, double) { ++rewards; });  // shown once only
  s.Seconds(0.1);
  EXPECT_EQ(s.rec.Take(), std::vector<std::string>{"failed to open: The ad was already shown or is not loaded"});
  EXPECT_EQ(rewards, 1);
}

TEST(AdsServiceTest, AnAdClosedBeforeItsEndEarnsNothingAndASecondAdCannotOpenOverIt) {
  AdsSim s;
  s.Seconds(0.6);
  s.Request(AdFormat::Rewarded);
  s.Seconds(0.6);
  // The next successful load replaces `loaded`, so the first ad is kept in a pointer of its own.
  AdPtr first = s.loaded;
  s.Request(AdFormat::Interstitial);
  s.Seconds(0.6);
  AdPtr second = s.loaded;
  s.rec.Take();
  int rewards = 0;
  s.ads.Show(first, [&](const std::string&, double) { ++rewards; });
  // The first ad is already presenting, although its "opened" has not been recorded yet; that is
  // why the refusal heads the expected list.
  s.ads.Show(second);
  s.Seconds(1);
  s.ads.DismissPresentation();
  // Seven seconds in all, longer than the 5.2 s in which a full view earns its reward, so a reward
  // that was only late would show up here.
  s.Seconds(6);
  EXPECT_EQ(s.rec.Take(), (std::vector<std::string>{"failed to open: Another full-screen ad is showing", "opened",
                                                     "impression", "paid 1500 USD", "closed"}));
  EXPECT_EQ(rewards, 0);
}

TEST(AdsServiceTest, WhatTheCallbacksPostRunsInTheFrameTheyAreDue) {
  AdsSim s;
  Engine& engine = s.sim.engine();
  std::vector<uint64_t> ranAt;
  // The result is ignored. The 0.6 s that follow let initialisation finish before the request that
  // is timed.
  s.ads.Load(AdFormat::Interstitial, "x", [&](AdPtr, const std::string&) {});
  s.Seconds(0.6);
  const uint64_t requested = engine.GetTime().FrameCount();
  s.ads.Load(AdFormat::Interstitial, "x", [&](AdPtr, const std::string&) {
    // The load callback runs on the worker, so it posts the recording to the engine. The frame
    // number is read when the posted function runs, not when the callback does.
    engine.Post([&] { ranAt.push_back(engine.GetTime().FrameCount()); });
  });
  s.Seconds(1);
  ASSERT_EQ(ranAt.size(), 1u);
  // 0.5 s at 60 frames a second: due in the 30th frame after the request.
  EXPECT_EQ(ranAt[0] - requested, 30u);
}

TEST(AdsServiceTest, BannersLoadShowAndHide) {
  AdsSim s;
  s.Seconds(0.6);
  s.rec.Take();
  auto banner = std::make_shared<BannerAd>(AdFormat::Banner, "banner-1", BannerAd::Position::TopRight, 320, 50);
  // Set before Load so the result cannot be missed. A banner reports through its own callback, not
  // through those that Request attaches.
  banner->onLoaded = [&](const std::string& r) { s.rec.Add("loaded " + r); };
  s.ads.Load(banner);
  s.Seconds(0.6);
  EXPECT_EQ(s.rec.Take(), std::vector<std::string>{"loaded house banner for unit banner-1"});
  EXPECT_TRUE(banner->Loaded());
  banner->Hide();
  EXPECT_FALSE(banner->Visible());
  banner->Show();
  EXPECT_TRUE(banner->Visible());
  // The banner was made visible again just before, so the false below is the work of Destroy and
  // not of the earlier Hide.
  banner->Destroy();
  EXPECT_FALSE(banner->Visible());
}

}  // namespace
}  // namespace sky
