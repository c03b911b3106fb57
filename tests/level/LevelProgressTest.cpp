/*
 * Runs LevelProgress::ApplyCompletion on small in-memory states and checks both the result it
 * returns and the state it changes in place. The same call is made on two shapes, plain values in
 * vectors and optional arrays of shared pointers, so it has to compile and behave alike for both.
 * The tests cover the star count, which level and chapter open next, indices out of range and null
 * entries. Each test builds its own state, so they can run in any order.
 */
#include "level/LevelProgress.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace sky {
namespace {

// Just the members the completion touches: held by value, and in the saved state's shape (nullable arrays of
// shared records).
struct Level {
  bool l_unlocked = false;
  bool l_cleared = false;
  int stars = 0;
};
struct Chapter {
  bool c_unlocked = false;
  bool c_cleared = false;
  std::vector<Level> c_levels;
};
struct Data {
  std::vector<Chapter> chapters;
};
struct SharedChapter {
  bool c_unlocked = false;
  bool c_cleared = false;
  std::optional<std::vector<std::shared_ptr<Level>>> c_levels;
};
struct SharedData {
  std::optional<std::vector<std::shared_ptr<SharedChapter>>> chapters;
};

// Three levels are the fewest that keep the first, second-to-last and last level apart (0, 1 and
// 2). Only chapter 0 and its level 0 start unlocked.
Data TwoChaptersOfThree() {
  Data d;
  d.chapters.resize(2);
  for (auto& c : d.chapters) c.c_levels.resize(3);
  d.chapters[0].c_unlocked = true;
  d.chapters[0].c_levels[0].l_unlocked = true;
  return d;
}

TEST(LevelProgress, CompletionTable) {
  struct Row {
    const char* what;
    int chapter, level;
    bool alreadyCleared;
    int storedStars;
    int gainedStars;  // the mission's count at completion (it started from storedStars)
    // A first completion adds one star to gainedStars, capped at three: 2 gives 3, and 3 stays 3.
    // A repeat adds none, and gainedStars already includes the stored stars, so stored 1 with
    // gained 2 gives 2.
    int wantStars;
    // The next index, wrapping at the end: with three levels, 1 gives 2 and 2 gives 0.
    int wantUnlockedLevel;
    int wantUnlockedChapter;  // -1: none
    bool wantChapterCleared;
  };
  const Row rows[] = {
      {"first completion, no star collected", 0, 0, false, 0, 0, 1, 1, -1, false},
      {"first completion with two stars", 0, 0, false, 0, 2, 3, 1, -1, false},
      {"first completion with three stars stays at three", 0, 0, false, 0, 3, 3, 1, -1, false},
      {"repeat: stored plus the new stars, no first star", 0, 0, true, 1, 2, 2, 1, -1, false},
      {"repeat never passes three", 0, 0, true, 3, 3, 3, 1, -1, false},
      {"second-to-last opens the next chapter", 0, 1, false, 0, 0, 1, 2, 1, true},
      {"second-to-last of the last chapter opens chapter 0", 1, 1, false, 0, 0, 1, 2, 0, true},
      {"last level re-opens level 0 and no chapter", 0, 2, false, 0, 1, 2, 0, -1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Data d = TwoChaptersOfThree();
    d.chapters[0].c_unlocked = r.chapter != 1;  // chapter 0 is locked while chapter 1 is being played
    // A reference into d, so the checks after the call see the stars and flag it wrote.
    Level& played = d.chapters[r.chapter].c_levels[r.level];
    played.l_cleared = r.alreadyCleared;
    played.stars = r.storedStars;
    const int other = 1 - r.chapter;
    // Read before the call, so the last check can tell a newly opened chapter from one that was
    // already open.
    const bool otherWasUnlocked = d.chapters[other].c_unlocked;

    auto result = LevelProgress::ApplyCompletion(d, r.chapter, r.level, r.gainedStars);

    ASSERT_TRUE(result.applied);
    EXPECT_EQ(result.firstCompletion, !r.alreadyCleared);
    EXPECT_EQ(result.gainedStars, r.wantStars);
    EXPECT_EQ(played.stars, r.wantStars);
    EXPECT_TRUE(played.l_cleared);
    EXPECT_EQ(result.unlockedLevel, r.wantUnlockedLevel);
    EXPECT_TRUE(d.chapters[r.chapter].c_levels[r.wantUnlockedLevel].l_unlocked);
    EXPECT_EQ(result.unlockedChapter, r.wantUnlockedChapter);
    EXPECT_EQ(d.chapters[r.chapter].c_cleared, r.wantChapterCleared);
    // A wanted -1 never equals other, so in those rows the other chapter must keep the lock state
    // it had.
    EXPECT_EQ(d.chapters[other].c_unlocked, otherWasUnlocked || r.wantUnlockedChapter == other);
  }
}

// With one level the next index wraps to 0, and there is no second-to-last level to open a
// chapter.
TEST(LevelProgress, OneLevelChapterOpensItselfAndNoChapter) {
  Data d;
  d.chapters.resize(2);
  d.chapters[0].c_levels.resize(1);
  auto result = LevelProgress::ApplyCompletion(d, 0, 0, 0);
  ASSERT_TRUE(result.applied);
  EXPECT_EQ(result.unlockedLevel, 0);
  EXPECT_EQ(result.unlockedChapter, -1);
  EXPECT_FALSE(d.chapters[1].c_unlocked);
}

TEST(LevelProgress, BadIndicesChangeNothing) {
  struct Row {
    const char* what;
    int chapter, level;
  };
  const Row rows[] = {
      {"chapter past the end", 2, 0},
      {"negative chapter", -1, 0},
      {"level past the end", 0, 3},
      {"negative level", 0, -1},
      {"chapter without levels", 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Data d = TwoChaptersOfThree();
    d.chapters[1].c_levels.clear();
    // Data holds everything by value, so this is a deep copy that the call cannot reach.
    Data before = d;
    auto result = LevelProgress::ApplyCompletion(d, r.chapter, r.level, 1);
    EXPECT_FALSE(result.applied);
    EXPECT_FALSE(result.error.empty());
    // Level 1 is what completing level 0 would open, so it shows whether a rejected call still
    // unlocked something.
    EXPECT_EQ(d.chapters[0].c_levels[1].l_unlocked, before.chapters[0].c_levels[1].l_unlocked);
    EXPECT_EQ(d.chapters[1].c_unlocked, before.chapters[1].c_unlocked);
    EXPECT_EQ(d.chapters[0].c_levels[0].stars, 0);
  }
}

TEST(LevelProgress, SavedShapeWithNullsIsSafe) {
  SharedData d;
  d.chapters.emplace();
  for (int c = 0; c < 2; ++c) {
    auto chapter = std::make_shared<SharedChapter>();
    chapter->c_levels.emplace();
    for (int l = 0; l < 2; ++l) chapter->c_levels->push_back(std::make_shared<Level>());
    d.chapters->push_back(chapter);
  }
  // Refers to the vector inside chapter 0, so nulling an entry through it changes what the next
  // call sees. It must not be used once d.chapters is reset.
  auto& levels = *(*d.chapters)[0]->c_levels;
  auto result = LevelProgress::ApplyCompletion(d, 0, 0, 0);  // level 0 of 2 is the second-to-last
  ASSERT_TRUE(result.applied);
  EXPECT_TRUE((*d.chapters)[1]->c_unlocked);
  EXPECT_EQ(levels[0]->stars, 1);
  EXPECT_TRUE(levels[1]->l_unlocked);

  levels[1] = nullptr;  // a null entry in a stored file
  // Here the null entry is the completed level itself, so nothing can be applied.
  EXPECT_FALSE(LevelProgress::ApplyCompletion(d, 0, 1, 0).applied);
  result = LevelProgress::ApplyCompletion(d, 0, 0, 1);
  EXPECT_TRUE(result.applied);
  EXPECT_EQ(result.unlockedLevel, -1);  // the null next level is skipped, not dereferenced

  (*d.chapters)[1]->c_levels.reset();  // a null level array
  EXPECT_FALSE(LevelProgress::ApplyCompletion(d, 1, 0, 0).applied);
  d.chapters.reset();
  EXPECT_FALSE(LevelProgress::ApplyCompletion(d, 0, 0, 0).applied);
}

}  // namespace
}  // namespace sky
