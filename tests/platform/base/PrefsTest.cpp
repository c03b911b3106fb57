// Preferences: values survive a save and reopen, a crash at any step of a write leaves the old or the new
// file (never a torn one), and a damaged file is kept aside and replaced by empty preferences.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"

namespace sky {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("skyhook-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "prefs.txt";
  }
  void TearDown() override {
    SetAtomicWriteFaultForTests(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, file_;
};

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
  {
    Prefs p;
    p.Open(file_);
    p.SetInt("stars_1_2", 3);
    p.SetFloat("volume", 0.25f);
    p.SetString("odd key with spaces", "line one\nline two \\ end");
    p.SetString("empty", "");
    EXPECT_TRUE(p.Save());
  }
  Prefs p;
  p.Open(file_);
  EXPECT_EQ(p.GetInt("stars_1_2"), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
  EXPECT_EQ(p.GetString("odd key with spaces"), "line one\nline two \\ end");
  EXPECT_TRUE(p.Has("empty"));
  EXPECT_EQ(p.GetString("empty", "x"), "");
  EXPECT_EQ(p.GetInt("missing", 7), 7);
  EXPECT_EQ(p.GetInt("volume", 9), 9) << "a float is not read as an int";
  p.Delete("volume");
  EXPECT_FALSE(p.Has("volume"));
  EXPECT_TRUE(p.Dirty());
}

TEST_F(PrefsTest, ACrashAtAnyStepOfAWriteKeepsTheOldOrTheNewValues) {
  const AtomicWriteStep steps[] = {AtomicWriteStep::OpenTemporary, AtomicWriteStep::WriteData,
                                   AtomicWriteStep::FlushData, AtomicWriteStep::Rename, AtomicWriteStep::FlushFolder};
  for (AtomicWriteStep crashAt : steps) {
    SCOPED_TRACE(static_cast<int>(crashAt));
    {
      Prefs p;
      p.Open(file_);
      p.SetInt("coins", 1);
      ASSERT_TRUE(p.Save());
      p.SetInt("coins", 2);
      SetAtomicWriteFaultForTests([crashAt](AtomicWriteStep s) { return s != crashAt; });
      p.Save();
      SetAtomicWriteFaultForTests(nullptr);
    }
    LogCapture log;
    Prefs reopened;
    reopened.Open(file_);
    int coins = reopened.GetInt("coins", -1);
    // Before the rename the old file stands; from the rename on, the new one.
    int expected = crashAt == AtomicWriteStep::FlushFolder ? 2 : 1;
    EXPECT_EQ(coins, expected);
    EXPECT_EQ(log.Count(LogLevel::Warn), 0) << "no torn file to set aside";
    std::filesystem::remove(file_);
  }
}

TEST_F(PrefsTest, ATornOrUnreadableFileIsKeptAsideLoggedAndReplacedByEmptyPreferences) {
  const char* damaged[] = {
      "skyhook-prefs 1\ni coins 5\n",                 // cut off before its end line
      "skyhook-prefs 1\ni coins 5\nend 2\n",          // wrong count
      "skyhook-prefs 1\ni coins five\nend 1\n",       // bad number
      "\x01\x02garbage",                              // not a preferences file at all
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    { std::ofstream(file_, std::ios::binary) << text; }
    LogCapture log;
    Prefs p;
    p.Open(file_);
    EXPECT_FALSE(p.Has("coins"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "prefs.txt"));
    auto aside = file_;
    aside += ".broken";
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(file_));
    p.SetInt("coins", 1);
    EXPECT_TRUE(p.Save());
    std::filesystem::remove(aside);
  }
}

TEST(DataFolder, FollowsXdgAndTheOverrideWins) {
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/somewhere/data/skyhook"));
  setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
  EXPECT_NE(DataFolder::Default(), std::filesystem::path("relative/not/allowed/skyhook"));
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  auto tmp = std::filesystem::temp_directory_path() / "skyhook-datadir-test" / "nested";
  std::string error;
  EXPECT_EQ(DataFolder::Resolve(tmp, &error), tmp);
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(tmp));
  std::filesystem::remove_all(tmp.parent_path());
}

}  // namespace
}  // namespace sky
