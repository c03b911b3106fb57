// Preferences: values survive a save and reopen, a crash at any step of a write leaves the old or the new
// file (never a torn one), and a damaged file is kept aside and replaced by empty preferences.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "support/FileFaults.h"

namespace sky {
namespace {

// Runs Prefs against real files in a scratch folder that is made anew for each test and deleted
// afterwards. Tests mostly save through one Prefs, then open a second one on the same path,
// because the first would answer from memory and prove nothing about the file. Write failures come
// from hooks set outside the fixture, so they have to be cleared before any step that is meant to
// succeed. LogCapture objects are created just before the step whose messages matter. The last
// test leaves Prefs aside and checks how the data folder is chosen.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("skyhook-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached TearDown, so a folder of the same name may still hold
    // its files.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "prefs.txt";
  }
  void TearDown() override {
    // The hook is not part of the fixture and would otherwise carry over into the next test when
    // this one leaves early.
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
    // The file is line-based text, so blanks in a key and a newline or backslash in a value
    // survive only if they are escaped.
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
  // The fallback "x" tells a stored empty string from a missing key.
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
      // The hook returns true to let a step go ahead and false to stop the write there. With
      // crashAt at Rename, the temporary is opened, written and flushed, but prefs.txt still holds
      // coins 1.
      SetAtomicWriteFaultForTests([crashAt](AtomicWriteStep s) { return s != crashAt; });
      p.Save();
      SetAtomicWriteFaultForTests(nullptr);
    }
    LogCapture log;
    Prefs reopened;
    reopened.Open(file_);
    // The fallback -1 shows a lost key as different from both the old value 1 and the new value 2.
    int coins = reopened.GetInt("coins", -1);
    // Before the rename the old file stands; from the rename on, the new one.
    int expected = crashAt == AtomicWriteStep::FlushFolder ? 2 : 1;
    EXPECT_EQ(coins, expected);
    EXPECT_EQ(log.Count(LogLevel::Warn), 0) << "no torn file to set aside";
    std::filesystem::remove(file_);
  }
}

TEST_F(PrefsTest, ATornOrUnreadableFileIsKeptAsideLoggedAndReplacedByEmptyPreferences) {
  // A whole file with this one entry closes with "end 1", the number being the count of entries.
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
    // The first two texts contain a well-formed coins line, yet nothing is salvaged from a damaged
    // file.
    EXPECT_FALSE(p.Has("coins"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "prefs.txt"));
    auto aside = file_;
    // Appending with += adds no separator, giving prefs.txt.broken in the same folder.
    aside += ".broken";
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(file_));
    p.SetInt("coins", 1);
    EXPECT_TRUE(p.Save());
    // Left in place, this file would satisfy the next round's exists check by itself.
    std::filesystem::remove(aside);
  }
}

TEST_F(PrefsTest, EachFailingWriteIsLoggedKeepsTheValuesAndIsRetried) {
  for (const test::FileFaultCase& c : test::FailingWrites()) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file_);
    Prefs p;
    p.Open(file_);
    p.SetInt("coins", 1);
    ASSERT_TRUE(p.Save());
    p.SetInt("coins", 2);
    LogCapture log;
    {
      // The faults last only for this scope, so the reads and the retry below run without them.
      test::InjectedFaults faults(c);
      EXPECT_FALSE(p.Save());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << "the reason is logged";
    EXPECT_EQ(p.GetInt("coins"), 2) << "the live value stays";
    EXPECT_TRUE(p.Dirty()) << "still to be written";
    Prefs onDisk;
    onDisk.Open(file_);
    EXPECT_EQ(onDisk.GetInt("coins"), 1) << "the file is the old one, whole";
    // No value is set again before this call: the change kept from the failed save is what gets
    // written.
    EXPECT_TRUE(p.Save()) << "the next save goes through";
    Prefs after;
    after.Open(file_);
    EXPECT_EQ(after.GetInt("coins"), 2);
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path().filename();
    }
  }
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftInPlaceAndNothingIsWrittenOverIt) {
  struct Case {
    const char* name;
    bool folder;
    FileFault fault;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder where the file should be", true, {}, "is a folder"},
      {"no permission to open", false, {FileCall::OpenRead, EACCES}, "Permission denied"},
      {"an I/O error while reading", false, {FileCall::Read, EIO}, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous round may have left a folder at this path, hence remove_all.
    std::filesystem::remove_all(file_);
    if (c.folder) {
      std::filesystem::create_directories(file_);
    } else {
      std::ofstream(file_, std::ios::binary) << "skyhook-prefs 1\ni coins 5\nend 1\n";
      InjectFileFaultForTests(c.fault);
    }
    LogCapture log;
    Prefs p;
    p.Open(file_);
    // Cleared before Save, so that the file staying at 5 is due to Prefs holding back after the
    // failed read and not to a fault still in force.
    ClearFileFaultsForTests();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
    EXPECT_FALSE(log.Contains(LogLevel::Warn, "no preferences header"));
    p.SetInt("coins", 9);
    // Save reports success although the 9 never reaches the file, as the reopened value shows.
    EXPECT_TRUE(p.Save());
    if (!c.folder) {
      Prefs again;
      again.Open(file_);
      EXPECT_EQ(again.GetInt("coins"), 5) << "the player's file is untouched";
    }
    std::filesystem::remove_all(file_);
  }
}

TEST_F(PrefsTest, TemporariesOfKilledWritersAreRemovedWhenOpened) {
  // A writer killed mid-write leaves "<name>.tmp.<pid>.<n>"; pids of processes long gone and this one's own.
  const std::string mine = std::to_string(::getpid());
  const std::vector<std::string> stale = {"prefs.txt.tmp.999999999.0", "prefs.txt.tmp." + mine + ".0",
                                          "prefs.txt.tmp." + mine + ".7"};
  for (const std::string& name : stale) std::ofstream(dir_ / name) << "half";
  std::ofstream(dir_ / "prefs.txt.tmp.1.0") << "pid 1 is alive: not ours to remove";
  // The pid is as dead as the one above, but the name does not begin with prefs.txt, so the
  // cleanup must match the file name as well as the pid.
  std::ofstream(dir_ / "other.tmp.999999999.0") << "another file's temporary";
  Prefs p;
  p.Open(file_);
  for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(dir_ / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.txt.tmp.1.0"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "other.tmp.999999999.0"));
}

TEST_F(PrefsTest, ALeftoverTemporaryWithTheNextNameDoesNotFailTheWrite) {
  // Learn the name the next write takes by stopping one before its rename, then block the next few names.
  Prefs p;
  p.Open(file_);
  p.SetInt("coins", 1);
  SetAtomicWriteFaultForTests([](AtomicWriteStep s) { return s != AtomicWriteStep::Rename; });
  EXPECT_FALSE(p.Save());
  SetAtomicWriteFaultForTests(nullptr);
  std::string left;
  // No save has finished yet, so the stopped write's temporary is the only entry in the folder.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) left = e.path().filename().string();
  ASSERT_NE(left.find(".tmp."), std::string::npos);
  // For "prefs.txt.tmp.4242.3" the prefix is "prefs.txt.tmp.4242." and n is 3, so the loop below
  // creates the names ending in 4 to 23.
  const std::string prefix = left.substr(0, left.rfind('.') + 1);
  const int n = std::stoi(left.substr(left.rfind('.') + 1));
  for (int i = 1; i <= 20; ++i) std::ofstream(dir_ / (prefix + std::to_string(n + i))) << "left by a process with our pid";
  // The blocking files were made after Open, so its cleanup has not removed them and the write
  // itself must get past the taken names.
  EXPECT_TRUE(p.Save());
  Prefs back;
  back.Open(file_);
  EXPECT_EQ(back.GetInt("coins"), 1);
}

TEST(DataFolder, FollowsXdgAndTheOverrideWins) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the text that getenv pointed to; afterwards old serves
  // only to tell whether the variable was set.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/somewhere/data/skyhook"));
  // The XDG rules require an absolute path and have a relative one ignored.
  setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
  EXPECT_NE(DataFolder::Default(), std::filesystem::path("relative/not/allowed/skyhook"));
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  // Two levels deep, so Resolve has to create the missing parent too; the cleanup therefore
  // deletes from the parent down.
  auto tmp = std::filesystem::temp_directory_path() / "skyhook-datadir-test" / "nested";
  std::string error;
  EXPECT_EQ(DataFolder::Resolve(tmp, &error), tmp);
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(tmp));
  std::filesystem::remove_all(tmp.parent_path());
}

}  // namespace
}  // namespace sky
