/*
 * Pins the text of the key built from a star's name, chapter and level, and how many problems a
 * list of star names yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/StarFlags.h"

namespace sky {
namespace {

TEST(StarFlags, KeyIsNameChapterDashLevel) {
  EXPECT_EQ(StarFlagKey("Star", 0, 3), "Star0-3");
  EXPECT_EQ(StarFlagKey("StarHill", 12, 0), "StarHill12-0");
}

TEST(StarFlags, NameCheckFlagsDuplicatesAndTrailingDigits) {
  struct Case { std::vector<std::string> names; std::size_t problems; };
  const Case cases[] = {
      {{"StarA", "StarB", "StarHill"}, 0},
      {{"Star1", "StarB"}, 1},          // "Star1" + "0-2" reads like "Star" in chapter 10
      {{"StarA", "StarA", "StarA"}, 1}, // one message per duplicated name
      {{"StarA", "StarA", "Star2"}, 2},
      {{""}, 1},
  };
  // Just the number of messages is compared, so their wording can change freely.
  for (const Case& c : cases) EXPECT_EQ(CheckStarNames(c.names).size(), c.problems);
}

}  // namespace
}  // namespace sky
