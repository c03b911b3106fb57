// The fuel value on the virtual clock: spending and refusing, refilling one unit a minute up to the maximum,
// the notifications a menu shows, and the amount across a restart (the gap counted, a clock set back ignored).
#include "platform/services/RegeneratingValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "platform/base/Log.h"
#include "ServiceTestSupport.h"
#include "support/Sim.h"

namespace sky {
namespace {

constexpr std::string_view kFuel = RegeneratingValues::kFuel;

// Real seconds on the headless clock (60 frames a second, whatever the time scale).
void RealSeconds(Sim& sim, int seconds) { sim.Frames(seconds * 60); }

TEST(RegeneratingValuesTest, FuelStartsEmptyAndUseRefusesWhenShort) {
  Sim sim;
  RegeneratingValues& regen = sim.engine().System<RegeneratingValues>();
  EXPECT_EQ(regen.GetAmount(kFuel), 0);
  EXPECT_EQ(regen.GetMaxAmount(kFuel), 10);
  std::vector<int> amounts;
  EventToken token = regen.OnAmountChanged.Subscribe([&](int a, const RegeneratingValue&) { amounts.push_back(a); });

  EXPECT_FALSE(regen.Use(kFuel, 1));   // nothing held
  EXPECT_TRUE(regen.Add(kFuel, 10));   // the first-launch gift
  EXPECT_TRUE(regen.Use(kFuel, 1));
  EXPECT_FALSE(regen.Use(kFuel, 10));  // 9 held: refused, nothing taken
  EXPECT_FALSE(regen.Add(kFuel, -3));
  EXPECT_FALSE(regen.Use(kFuel, -3));  // a negative use would be a free add
  EXPECT_EQ(regen.GetAmount(kFuel), 9);
  EXPECT_EQ(amounts, (std::vector<int>{10, 9}));
}

TEST(RegeneratingValuesTest, RefillsOneUnitAMinuteUpToTheMaximumEvenWhilePaused) {
  Sim sim;
  RegeneratingValues& regen = sim.engine().System<RegeneratingValues>();
  ASSERT_TRUE(regen.Add(kFuel, 10));
  ASSERT_TRUE(regen.Use(kFuel, 3));
  sim.time().SetTimeScale(0);  // the pause screen stops game time, not the refill
  const struct {
    int seconds;  // since the use
    int amount;
    double left;
  } rows[] = {
      {0, 7, 60},
      {1, 7, 59},
      {59, 7, 1},
      {60, 8, 60},   // the unit arrives and the next minute starts
      {150, 9, 30},
      {180, 10, 0},  // full: no more refill, nothing left to wait for
      {600, 10, 0},
  };
  int at = 0;
  for (const auto& r : rows) {
    RealSeconds(sim, r.seconds - at);
    at = r.seconds;
    EXPECT_EQ(regen.GetAmount(kFuel), r.amount) << "after " << r.seconds << " s";
    EXPECT_EQ(regen.GetTimeLeft(kFuel), r.left) << "after " << r.seconds << " s";
  }
  // a use from full starts a fresh minute at that moment
  RealSeconds(sim, 25);
  ASSERT_TRUE(regen.Use(kFuel, 1));
  RealSeconds(sim, 59);
  EXPECT_EQ(regen.GetAmount(kFuel), 9);
  RealSeconds(sim, 1);
  EXPECT_EQ(regen.GetAmount(kFuel), 10);
}

TEST(RegeneratingValuesTest, RewardsMayGoOverTheMaximumWhichThenDoesNotRefill) {
  Sim sim;
  RegeneratingValues& regen = sim.engine().System<RegeneratingValues>();
  ASSERT_TRUE(regen.Add(kFuel, 9));
  ASSERT_TRUE(regen.Add(kFuel, 3));  // a rewarded video at 9 keeps all three units
  EXPECT_EQ(regen.GetAmount(kFuel), 12);
  RealSeconds(sim, 120);
  EXPECT_EQ(regen.GetAmount(kFuel), 12);
  ASSERT_TRUE(regen.Use(kFuel, 2));  // back at the maximum: still no clock running
  EXPECT_EQ(regen.GetTimeLeft(kFuel), 0);
  ASSERT_TRUE(regen.Use(kFuel, 1));
  RealSeconds(sim, 60);
  EXPECT_EQ(regen.GetAmount(kFuel), 10);
}

TEST(RegeneratingValuesTest, NotifiesTheTimeLeftOncePerWholeSecondWithTheValueRecord) {
  Sim sim;
  RegeneratingValues& regen = sim.engine().System<RegeneratingValues>();
  ASSERT_TRUE(regen.Add(kFuel, 5));
  std::vector<double> lefts;
  std::vector<int> amounts;
  EventToken t1 = regen.OnTimeLeftChanged.Subscribe([&](double left, const RegeneratingValue& v) {
    EXPECT_EQ(v.Type, "fule");
    EXPECT_EQ(v.MaxAmount, 10);
    lefts.push_back(left);
  });
  EventToken t2 = regen.OnAmountChanged.Subscribe([&](int a, const RegeneratingValue&) { amounts.push_back(a); });
  sim.Frames(1);  // still a whole minute to go: the 60 was told when the fuel was added
  RealSeconds(sim, 3);
  EXPECT_EQ(lefts, (std::vector<double>{59, 58, 57}));
  EXPECT_TRUE(amounts.empty());
  RealSeconds(sim, 57);
  EXPECT_EQ(amounts, (std::vector<int>{6}));
  EXPECT_EQ(lefts.back(), 60);
}

TEST(RegeneratingValuesTest, ABadConfigurationIsRefusedAndAnUnknownValueReadsZero) {
  Sim sim;
  RegeneratingValues& regen = sim.engine().System<RegeneratingValues>();
  LogCapture log;
  EXPECT_FALSE(regen.Configure("shield", 0, 30));
  EXPECT_FALSE(regen.Configure("shield", 5, 0));
  EXPECT_FALSE(regen.Configure("shield", 5, std::nan("")));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_FALSE(regen.Has("shield"));
  EXPECT_EQ(regen.GetAmount("shield"), 0);
  EXPECT_FALSE(regen.Add("shield", 1));
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "no value named 'shield'"));
  EXPECT_TRUE(regen.Configure("shield", 3, 30, 2));
  EXPECT_EQ(regen.GetAmount("shield"), 2);
}

TEST(RegeneratingValuesTest, TheAmountAndTheRunningMinuteSurviveARestart) {
  TempDir dir("regen");
  {
    auto sim = SimIn(dir.Path());
    RegeneratingValues& regen = sim->engine().System<RegeneratingValues>();
    ASSERT_TRUE(regen.Add(kFuel, 10));
    ASSERT_TRUE(regen.Use(kFuel, 3));
    RealSeconds(*sim, 20);
  }
  // The next run's virtual clock starts at the same wall time, so no time has passed in between.
  auto sim = SimIn(dir.Path());
  RegeneratingValues& regen = sim->engine().System<RegeneratingValues>();
  EXPECT_EQ(regen.GetAmount(kFuel), 7);
  EXPECT_EQ(regen.GetTimeLeft(kFuel), 60);
}

TEST(RegeneratingValuesTest, TheGapBetweenRunsRefillsAndAClockSetBackGivesNothing) {
  const struct {
    const char* what;
    double storedAgo;  // how long before this run's start the running minute began
    int amount;
    double left;
  } rows[] = {
      {"two minutes and five seconds away", 125, 9, 55},
      {"a long holiday", 1e6, 10, 0},
      {"clock set back an hour", -3600, 7, 60},
  };
  for (const auto& r : rows) {
    TempDir dir("regen");
    {
      auto sim = SimIn(dir.Path());
      Prefs& prefs = sim->engine().GetPrefs();
      prefs.SetInt("regen.fule.amount", 7);
      prefs.SetString("regen.fule.periodStartWall",
                      fmt::format("{:.3f}", sim->engine().GetClock().WallSeconds() - r.storedAgo));
      ASSERT_TRUE(prefs.Save());
    }
    auto sim = SimIn(dir.Path());
    RegeneratingValues& regen = sim->engine().System<RegeneratingValues>();
    EXPECT_EQ(regen.GetAmount(kFuel), r.amount) << r.what;
    EXPECT_EQ(regen.GetTimeLeft(kFuel), r.left) << r.what;
  }
}

TEST(RegeneratingValuesTest, DamagedStoredValuesFallBackSafely) {
  TempDir dir("regen");
  {
    auto sim = SimIn(dir.Path());
    Prefs& prefs = sim->engine().GetPrefs();
    prefs.SetInt("regen.fule.amount", -40);
    prefs.SetString("regen.fule.periodStartWall", "soon");
    ASSERT_TRUE(prefs.Save());
  }
  LogCapture log;
  auto sim = SimIn(dir.Path());
  RegeneratingValues& regen = sim->engine().System<RegeneratingValues>();
  EXPECT_EQ(regen.GetAmount(kFuel), 0);
  EXPECT_EQ(regen.GetTimeLeft(kFuel), 60);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "unreadable"));
}

}  // namespace
}  // namespace sky
