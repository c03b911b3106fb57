// The save file on disk: versioned name, first start, unreadable files kept aside, and writes that fail or are
// killed half way leaving the previous file whole.
#include "core/save/SaveLoadManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <locale>

#include "TempFolder.h"
#include "TestFiles.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"
#include "core/nrbf/NrbfWriter.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"

namespace sky {
namespace {

// SaveLoadManager keeps its folder and file name in static state, so each test points it at a
// fresh folder and starts from the reference default state, which is version 1 with 4000 cash.
class SaveFile : public testing::Test {
 protected:
  void SetUp() override {
    SaveLoadManager::SetFolder(folder_.Path());
    // Back to the bare prefix, because a save leaves the versioned name here, such as HeliData_1.5
    // from an earlier test.
    SaveLoadManager::fileName = "HeliData_";
    GameDataDecodeResult r = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin")));
    ASSERT_TRUE(r);
    defaults_ = std::move(r.data);
  }
  void TearDown() override {
    // The fault hook outlives a test, and a failed ASSERT leaves the body early, so it is cleared
    // here as well.
    SetAtomicWriteFaultForTests(nullptr);
  }
  // Fixed to the name of version 1, also in tests that save another version.
  std::filesystem::path SavePath() const { return folder_.Path() / "HeliData_1"; }
  static std::string Json(const GameData& d) { return GameDataToJson(d); }
  // Needs a player, a filled-in table and a "cash" entry; nothing is checked before the
  // dereferences.
  static std::int32_t Cash(const GameData& d) { return *d.player->playerData->Find("cash"); }

  test::TempFolder folder_;
  GameData defaults_;
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& l : log_.Lines()) {
      if (l.level == level) out.push_back(l.text);
    }
    return out;
  }

  LogCapture log_;
};

TEST(SaveFileName, VersionIsWrittenWithAPointWhateverTheLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale owns the facet and deletes it. The global locale affects the whole process, so the
  // checks below use EXPECT, which carries on to the line that restores it.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // The shortest form is expected: 1.0 loses its fraction and 0.1f does not show its binary
  // rounding.
  const std::pair<float, const char*> cases[] = {
      {1.0f, "HeliData_1"}, {1.5f, "HeliData_1.5"}, {0.1f, "HeliData_0.1"}, {2.25f, "HeliData_2.25"},
      {10.0f, "HeliData_10"}};
  for (auto [version, name] : cases) EXPECT_EQ(SaveLoadManager::VersionedName(version), name) << version;
  std::locale::global(previous);
}

TEST_F(SaveFile, FirstStartWritesTheDefaultAndALaterStartReadsIt) {
  GameData live = CloneGameData(defaults_);
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(live));
  EXPECT_EQ(SaveLoadManager::fileName, "HeliData_1");
  EXPECT_EQ(test::ReadBytes(SavePath().string()), test::ReadBytes(test::NrbfFixture("default.bin")));

  live.player->playerData->Set("cash", 5500);
  ASSERT_TRUE(SaveLoadManager::SaveDate(live));
  // In memory this copy has 4000 cash, so the 5500 below can only come from the file.
  GameData restarted = CloneGameData(defaults_);
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(restarted));
  EXPECT_EQ(Cash(restarted), 5500);
  EXPECT_EQ(log_.Count(LogLevel::Warn), 0);
}

TEST_F(SaveFile, NewVersionStartsAFreshFileAndLeavesTheOldOne) {
  GameData v1 = CloneGameData(defaults_);
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(v1));
  v1.player->playerData->Set("cash", 1);
  ASSERT_TRUE(SaveLoadManager::SaveDate(v1));
  const auto old = test::ReadBytes(SavePath().string());

  GameData v15 = CloneGameData(defaults_);
  v15.version = 1.5f;
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(v15));
  EXPECT_EQ(SaveLoadManager::fileName, "HeliData_1.5");
  // The version 1 file holds 1 by now, so 4000 shows that nothing was carried over from it.
  EXPECT_EQ(Cash(v15), 4000);
  EXPECT_EQ(test::ReadBytes(SavePath().string()), old);
}

TEST_F(SaveFile, ASaveOnlyUnderTheCommaLocaleNameIsReadAndWrittenUnderTheInvariantName) {
  GameData old = CloneGameData(defaults_);
  old.version = 1.5f;
  old.player->playerData->Set("cash", 777);
  const auto commaFile = folder_.Path() / "HeliData_1,5";
  {
    const std::vector<std::uint8_t> bytes = EncodeGameData(old);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manager looks for it.
    std::ofstream(commaFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
  }
  GameData live = CloneGameData(defaults_);
  live.version = 1.5f;
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(live));
  EXPECT_EQ(Cash(live), 777);
  EXPECT_EQ(SaveLoadManager::fileName, "HeliData_1.5");
  // LoadData goes by fileName, now the name with a point, so finding 777 there means the start
  // above also wrote the state out again.
  EXPECT_EQ(Cash(*SaveLoadManager::LoadData()), 777) << "the invariant name holds it now";

  // Once the invariant name exists it is the one read; the old file is left as it was.
  live.player->playerData->Set("cash", 900);
  ASSERT_TRUE(SaveLoadManager::SaveDate(live));
  GameData restarted = CloneGameData(defaults_);
  restarted.version = 1.5f;
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(restarted));
  // The comma file still says 777; 900 shows which of the two wins when both exist.
  EXPECT_EQ(Cash(restarted), 900);
  EXPECT_TRUE(std::filesystem::exists(commaFile));
  EXPECT_EQ(SaveLoadManager::CommaLocaleName(1.0f), "") << "a whole version has one name only";
}

TEST_F(SaveFile, MissingFileOnALaterReadIsAnErrorLine) {
  // Set by hand, since SaveDefualtData, which would work out the name, would also create the file.
  SaveLoadManager::fileName = "HeliData_1";
  EXPECT_FALSE(SaveLoadManager::LoadData());
  EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"No Data File Saved"});
}

TEST_F(SaveFile, UnreadableFileIsKeptAsideNotOverwritten) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // A well-formed stream whose root is moved to the GameSettings object: the stream reader accepts
  // it, and the refusal has to come from mapping the graph to a GameData.
  auto notGameData = [&] {
    nrbf::Graph g = GameDataToGraph(defaults_);
    for (std::uint32_t i = 0; i < g.objects.size(); ++i) {
      if (const auto* c = g.AsClass(i); c && g.LayoutOf(*c).name == "GameSettings") g.root = i;
    }
    return nrbf::Write(g).bytes;
  };
  auto truncated = test::ReadBytes(test::NrbfFixture("shared_ref.bin"));
  truncated.resize(truncated.size() / 2);
  const Case cases[] = {
      {"truncated", truncated},
      {"not a stream", {'h', 'e', 'l', 'l', 'o'}},
      {"root is not a GameData", notGameData()},
  };
  for (const Case& c : cases) {
    // Emptied for each case, because a .bad file from the case before would be shifted to .bad.1
    // and blur what this case left.
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    log_.Clear();
    {
      // The inner block closes the stream, so all bytes are on disk before the manager reads them.
      std::ofstream out(SavePath(), std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    GameData live = CloneGameData(defaults_);
    ASSERT_TRUE(SaveLoadManager::SaveDefualtData(live)) << c.name;
    // the live state is the default, the damaged file is kept, and a fresh default file is in place
    EXPECT_EQ(Json(live), Json(defaults_)) << c.name;
    EXPECT_EQ(test::ReadBytes(SavePath().string() + ".bad"), c.bytes) << c.name;
    EXPECT_EQ(test::ReadBytes(SavePath().string()), EncodeGameData(defaults_)) << c.name;
    // ASSERT, because the next line indexes the first warning.
    ASSERT_EQ(Lines(LogLevel::Warn).size(), 1u) << c.name;
    EXPECT_NE(Lines(LogLevel::Warn)[0].find("HeliData_1.bad"), std::string::npos) << Lines(LogLevel::Warn)[0];
  }
}

// Each round overwrites the default file left by the last one and makes the manager set it aside
// again. After "bad 3" the kept files hold 3, 2 and 1; "bad 4" then takes .bad, the others move up
// one number and "bad 1" drops out.
TEST_F(SaveFile, OnlyTheLastFewUnreadableFilesAreKept) {
  for (int i = 0; i < 5; ++i) {
    {
      std::ofstream out(SavePath(), std::ios::binary);
      out << "bad " << i;
    }
    GameData live = CloneGameData(defaults_);
    SaveLoadManager::SaveDefualtData(live);
  }
  EXPECT_EQ(test::ReadText(SavePath().string() + ".bad"), "bad 4");
  EXPECT_EQ(test::ReadText(SavePath().string() + ".bad.1"), "bad 3");
  EXPECT_EQ(test::ReadText(SavePath().string() + ".bad.2"), "bad 2");
  EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".bad.3"));
}

TEST_F(SaveFile, KilledWriteLeavesTheOldFileWhole) {
  GameData live = CloneGameData(defaults_);
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(live));
  const auto before = test::ReadBytes(SavePath().string());
  const AtomicWriteStep steps[] = {AtomicWriteStep::OpenTemporary, AtomicWriteStep::WriteData,
                                   AtomicWriteStep::FlushData, AtomicWriteStep::Rename};
  for (AtomicWriteStep killedAt : steps) {
    // The hook returns false to make a step fail and true to let it go on, so the write runs
    // normally up to killedAt.
    SetAtomicWriteFaultForTests([killedAt](AtomicWriteStep s) { return s != killedAt; });
    live.player->playerData->Set("cash", 1);
    EXPECT_FALSE(SaveLoadManager::SaveDate(live));
    SetAtomicWriteFaultForTests(nullptr);
    EXPECT_EQ(test::ReadBytes(SavePath().string()), before) << static_cast<int>(killedAt);
    // Beyond equal bytes, the file must still load with the cash from before the change, while
    // live already holds 1.
    std::optional<GameData> reread = SaveLoadManager::LoadData();
    ASSERT_TRUE(reread);
    EXPECT_EQ(Cash(*reread), 4000);
  }
  // killed after the rename: the new file is already whole
  SetAtomicWriteFaultForTests([](AtomicWriteStep s) { return s != AtomicWriteStep::FlushFolder; });
  // Only flushing the folder fails here, after the rename has put the new file in place, so the
  // save counts as done.
  EXPECT_TRUE(SaveLoadManager::SaveDate(live));
  SetAtomicWriteFaultForTests(nullptr);
  EXPECT_EQ(Cash(*SaveLoadManager::LoadData()), 1);
}

TEST_F(SaveFile, FailedWriteIsReportedAndChangesNothingOnDisk) {
  GameData live = CloneGameData(defaults_);
  ASSERT_TRUE(SaveLoadManager::SaveDefualtData(live));
  // Depending on the user's rights, this either makes the folder read-only or moves it to .moved
  // and puts a plain file in its place.
  test::MakeUnwritable(folder_.Path());
  live.player->playerData->Set("cash", 1);
  EXPECT_FALSE(SaveLoadManager::SaveDate(live));
  ASSERT_EQ(Lines(LogLevel::Warn).size(), 1u);
  EXPECT_NE(Lines(LogLevel::Warn)[0].find("Save file not written"), std::string::npos) << Lines(LogLevel::Warn)[0];
  std::error_code ec;
  // Undoes the second form: the plain file goes and the real folder returns, so TempFolder can
  // delete it. In the read-only form both calls fail harmlessly into ec, as the folder is not
  // empty and there is no .moved.
  std::filesystem::remove(folder_.Path(), ec);
  std::filesystem::rename(folder_.Path().string() + ".moved", folder_.Path(), ec);
}

}  // namespace
}  // namespace sky
