/*
 * Runs a table of level names through ParseLevelName, checking which are accepted and which
 * indexes those yield.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"

namespace sky::app {
namespace {

TEST(LevelOption, LevelNamesAreChapterDotLevelCountedFromOne) {
  const struct {
    const char* text;
    bool ok;
    // Counted from 0, so "12.10" expects 11 and 9; not compared in rows where ok is false.
    int chapter, level;
  } rows[] = {
      {"1.1", true, 0, 0},   {"3.8", true, 2, 7},  {"12.10", true, 11, 9}, {"0.1", false, 0, 0},
      {"1.0", false, 0, 0},  {"1", false, 0, 0},   {"1.", false, 0, 0},    {".1", false, 0, 0},
      {"1.2.3", false, 0, 0}, {"-1.2", false, 0, 0}, {"1.x", false, 0, 0},  {"", false, 0, 0},
      {" 1.1", false, 0, 0},
  };
  for (const auto& r : rows) {
    // No row expects -1, so an accepted name that leaves either output unwritten fails below.
    int c = -1, l = -1;
    EXPECT_EQ(ParseLevelName(r.text, c, l), r.ok) << "'" << r.text << "'";
    if (r.ok) {
      EXPECT_EQ(c, r.chapter) << r.text;
      EXPECT_EQ(l, r.level) << r.text;
    }
  }
}

}  // namespace
}  // namespace sky::app
