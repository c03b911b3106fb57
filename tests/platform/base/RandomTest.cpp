// Seeded random numbers: the same seed gives the same sequence on every build, streams are independent,
// and the distributions stay inside their ranges.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Random.h"

#include <glm/geometric.hpp>

namespace sky {
namespace {

TEST(Random, SameSeedSameSequenceAndKnownFirstValues) {
  Random a(42, 1), b(42, 1), c(42, 2);
  std::vector<uint32_t> first;
  for (int i = 0; i < 4; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    first.push_back(x);
  }
  EXPECT_NE(first[0], c.NextU32()) << "another stream";
  // Pinned so a change of generator shows up as a determinism break.
  Random pinned(1, 1);
  EXPECT_EQ(pinned.NextU32(), 3380776849u);
  EXPECT_EQ(pinned.NextU32(), 361947764u);
}

TEST(Random, RangesStayInside) {
  Random r(7);
  int hits[5] = {};
  for (int i = 0; i < 10000; ++i) {
    int k = r.Range(0, 5);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 5);
    ++hits[k];
    float f = r.Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0001f);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-4);
  }
  for (int h : hits) EXPECT_GT(h, 1700);
  EXPECT_EQ(r.Range(3, 3), 3);
}

TEST(Log, CapturesLinesByLevel) {
  LogCapture log;
  Log::SetPrinting(false);
  Log::Info("hello {}", 1);
  Log::Warn("careful");
  Log::Error("broken {}", "thing");
  Log::SetPrinting(true);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "hello 1"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken thing"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "careful"));
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
}

}  // namespace
}  // namespace sky
