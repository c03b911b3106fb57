// The save under hostile conditions: every way a write can fail is logged with the live state kept and the next
// save retried; a save that cannot be read is kept aside before anything is written over it (and when even that
// fails, nothing is written this run); temporaries of killed writes are cleaned up; and the repair pass bounds
// the selections by what the game can fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/DataHandler.h"
#include "core/GameDataRepair.h"
#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"
#include "core/save/SaveLoadManager.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "save/TempFolder.h"
#include "save/TestFiles.h"
#include "support/FileFaults.h"
#include "support/Sim.h"

namespace sky {
namespace {

constexpr const char* kBaseScene = R"({"nodes": [{"name": "Base", "components": [{"type": "DataHandler"}]}]})";

// One run of the game over `folder`: a base scene with the handler, woken.
std::unique_ptr<Sim> Start(const std::filesystem::path& folder) {
  // The frame run after the load matters: callers look at the DataHandler and at the save file as
  // soon as this returns, so the handler's start-up has to be over by then. Faults meant for
  // start-up must therefore be injected before the call.
  SimOptions o;
  o.registerTypes = [](TypeRegistry& r) { RegisterCoreTypes(r); };
  o.dataDir = folder;
  auto sim = std::make_unique<Sim>(o);
  sim->LoadJson(kBaseScene, "Base");
  sim->Frames(1);
  return sim;
}

// A decode error is reported with EXPECT because gtest's ASSERT macros need a function that
// returns void. After such a failure the caller still goes on with whatever data the result holds.
GameData Decode(const std::filesystem::path& file) {
  GameDataDecodeResult r = DecodeGameData(test::ReadBytes(file.string()));
  EXPECT_TRUE(r) << file << ": " << r.error.ToString();
  return std::move(r.data);
}
// The result of Find is dereferenced unchecked, so the currency must exist in the decoded save, as
// must the player and its playerData.
int Currency(const GameData& d, const char* id) { return *d.player->playerData->Find(id); }

// Matches ".tmp." anywhere in a file name, for example HeliData_1.tmp.999999999.4, while
// HeliData_1 and HeliData_1.bad do not count. Only the folder itself is listed, not folders below
// it.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().find(".tmp.") != std::string::npos) out.push_back(e.path().filename().string());
  }
  return out;
}

// Binary mode keeps the bytes as given on every platform. The stream closes when the function
// returns, so the file is complete before the handler opens it.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SaveFaults, EachFailingWriteIsLoggedKeepsTheLiveStateAndTheNextSaveRetries) {
  for (const test::FileFaultCase& c : test::FailingWrites()) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    auto sim = Start(folder.Path());
    DataHandler* h = DataHandler::Instance();
    // Taken after Start, so this is the file as start-up left it, before the change to cash that
    // must not reach it.
    const auto before = test::ReadBytes((folder.Path() / "HeliData_1").string());
    // Created after Start, so messages from start-up cannot satisfy the checks below.
    LogCapture log;
    {
      // The faults are bound to this block. They have to be gone before the checks read the folder
      // and before the second save, which must succeed.
      test::InjectedFaults faults(c);
      h->IncreamentData("cash", 100);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Save file not written")) << "the failure is logged";
    EXPECT_TRUE(log.Contains(LogLevel::Warn, c.reason)) << "with its reason";
    EXPECT_TRUE(h->LastWriteFailed());
    EXPECT_EQ(h->GetData("cash"), 4100) << "the live state is kept";
    EXPECT_EQ(test::ReadBytes((folder.Path() / "HeliData_1").string()), before) << "the old file stays whole";
    EXPECT_TRUE(Temporaries(folder.Path()).empty());

    h->IncreamentData("gold", 5);  // the next save writes everything
    EXPECT_FALSE(h->LastWriteFailed());
    // Reading the disk back shows that a save writes the whole state and not just the latest
    // change: cash is 4000 + 100 from the write that failed, and gold is 10 + 5 from the one that
    // worked.
    const GameData disk = Decode(folder.Path() / "HeliData_1");
    EXPECT_EQ(Currency(disk, "cash"), 4100);
    EXPECT_EQ(Currency(disk, "gold"), 15);
  }
}

TEST(SaveFaults, ASaveThatCannotBeReadIsKeptAsideBeforeTheDefaultIsWritten) {
  struct Case {
    const char* name;
    FileFault fault;
    const char* reason;
  };
  const Case cases[] = {
      {"no permission to open", {FileCall::OpenRead, EACCES}, "Permission denied"},
      {"an I/O error while reading", {FileCall::Read, EIO}, "Input/output error"},
  };
  // A valid save whose cash differs from the default's 4000, so the checks can tell whether the
  // stored file or a fresh default ended up in the live state.
  const GameData stored = [] {
    GameData d = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
    d.player->playerData->Set("cash", 123456);
    return d;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const auto file = folder.Path() / "HeliData_1";
    // The content itself decodes, so the injected fault alone makes this save unreadable.
    WriteBytes(file, EncodeGameData(stored));
    const auto bytes = test::ReadBytes(file.string());
    LogCapture log;
    // The handler reads its save during Start, so the fault must be in place first. It is cleared
    // straight after, because the test then reads files itself.
    InjectFileFaultForTests(c.fault);
    auto sim = Start(folder.Path());
    ClearFileFaultsForTests();
    EXPECT_EQ(test::ReadBytes(file.string() + ".bad"), bytes) << "the player's file is kept, byte for byte";
    EXPECT_TRUE(log.Contains(LogLevel::Warn, c.reason));
    EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4000);
    EXPECT_EQ(Currency(Decode(file), "cash"), 4000) << "a fresh default in its place";
  }
}

TEST(SaveFaults, WhenAnUnreadableSaveCannotBeMovedAsideNothingIsWrittenThisRun) {
  test::TempFolder folder;
  const auto file = folder.Path() / "HeliData_1";
  WriteBytes(file, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
  LogCapture log;
  // The rename fault stays injected through start-up and both save attempts below, and is cleared
  // only when the file is to be checked.
  InjectFileFaultForTests({FileCall::Rename, EACCES, 0, -1});
  auto sim = Start(folder.Path());
  DataHandler* h = DataHandler::Instance();
  EXPECT_TRUE(h->MemoryOnly());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be moved aside"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "progress will not be saved"));
  // Changing a currency saves by itself, and Save asks for it directly. Both routes must leave the
  // file alone while the handler is memory-only.
  h->IncreamentData("cash", 100);
  h->Save();
  ClearFileFaultsForTests();
  EXPECT_EQ(h->GetData("cash"), 4100) << "the game plays on in memory";
  EXPECT_EQ(test::ReadText(file.string()), "not a save") << "and never writes over the file";
  EXPECT_TRUE(Temporaries(folder.Path()).empty());
}

TEST(SaveFaults, TemporariesOfKilledSavesAreRemovedAtStart) {
  test::TempFolder folder;
  const std::string mine = std::to_string(::getpid());
  // One name carries a process number that is not ours and the other carries our own id, so a
  // leftover is removed even when its number matches the running process.
  const std::vector<std::string> stale = {"HeliData_1.tmp.999999999.4", "HeliData_1.tmp." + mine + ".0"};
  // Each stream is a temporary object that closes at the end of the statement, so the files are on
  // disk before Start looks for them.
  for (const std::string& name : stale) std::ofstream(folder.Path() / name) << "half a save";
  auto sim = Start(folder.Path());
  EXPECT_TRUE(Temporaries(folder.Path()).empty());
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4000);
}

// ---- the repair pass -------------------------------------------------------------------------------------

class Repair : public testing::Test {
 protected:
  // Builds the limits the repair tests count on: six helicopters, Heli01 to Heli06, and three
  // chapters of five levels. Valid selections are therefore helicopter 0 to 5, chapter 0 to 2 and
  // level 0 to 4.
  void SetUp() override {
    defaults_ = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
    for (int i = 1; i <= 6; ++i) catalogue_.jets.push_back(JetInfo{.jetName = "Heli0" + std::to_string(i)});
    catalogue_.chapters.resize(3);
    for (ChapterInfo& c : catalogue_.chapters) c.chapterLevels.resize(5);
  }
  // Returns the lines describing what was repaired. With a null scene only the catalogue bounds
  // the selections.
  std::vector<std::string> Run(GameData& d, const LevelSceneLayout* scene = nullptr) {
    return RepairGameData(d, defaults_, &catalogue_, ids_, scene);
  }
  // GameData holds its records through shared pointers, so a plain copy would let a test that
  // damages its data damage defaults_ too. The clone keeps the two apart.
  GameData Fresh() const { return CloneGameData(defaults_); }
  // Dereferences the list and each jet in it, so it may be called only once the repair has filled
  // them.
  static std::string Names(const GameData& d) {
    std::string out;
    for (const auto& j : *d.jets) out += (out.empty() ? "" : ",") + *j->jetName;
    return out;
  }

  GameData defaults_;
  RuntimeResources catalogue_;
  Statics ids_;
};

TEST_F(Repair, AHelicopterMissingFromTheFileIsInsertedAtItsHangarPlace) {
  GameData d = Fresh();
  d.jets->erase(d.jets->begin() + 2);  // Heli03 gone
  // Without Heli03 the list is 01, 02, 04, 05, 06. Putting it back at index 2 pushes the later
  // entries up by one, so the selection must go from 3 to 4; left at 3 it would mean Heli04.
  d.selectedHeliIndex = 3;             // Heli05 now sits at 3
  Run(d);
  EXPECT_EQ(Names(d), "Heli01,Heli02,Heli03,Heli04,Heli05,Heli06");
  EXPECT_EQ(d.selectedHeliIndex, 4) << "the selection follows its helicopter";
  EXPECT_EQ(*(*d.jets)[static_cast<std::size_t>(d.selectedHeliIndex)]->jetName, "Heli05");
}

// Each null record or array the game walks is filled as its member table says: from the default state (as a
// copy the live state does not share with it) or new and empty; nulls that are fine values stay null.
TEST_F(Repair, NullMembersAreFilledFromTheDefaultOrEmpty) {
  // Set before the clone is taken, to give the default a nested record. The checks below use it to
  // see whether the repair copies below the top level.
  defaults_.player->playerLevel = std::make_shared<LevelSystem>(LevelSystem{2, 5, 10});
  GameData d = Fresh();
  d.player = nullptr;
  d.settings = nullptr;
  d.wheelPrizes.reset();
  d.selectedJet = nullptr;
  d.jets.reset();
  (*d.chapters)[1]->c_levels.reset();
  (*d.chapters)[2] = nullptr;
  const std::vector<std::string> fixed = Run(d);

  ASSERT_TRUE(d.player && d.player->playerData);
  EXPECT_EQ(d.player->playerData->Pairs(), defaults_.player->playerData->Pairs());
  ASSERT_TRUE(d.player->playerLevel);
  EXPECT_NE(d.player->playerLevel, defaults_.player->playerLevel) << "a copy, not the default's record";
  // Writing through the repaired record and then reading the default proves that they share no
  // storage at this depth.
  d.player->playerLevel->level = 9;
  EXPECT_EQ(defaults_.player->playerLevel->level, 2);
  ASSERT_TRUE(d.settings);
  EXPECT_NE(d.settings, defaults_.settings);
  EXPECT_EQ(d.wheelPrizes, defaults_.wheelPrizes);
  EXPECT_EQ(d.selectedJet, nullptr) << "null is a fine value there";
  EXPECT_EQ(Names(d), "Heli01,Heli02,Heli03,Heli04,Heli05,Heli06") << "an empty list, filled from the catalogue";
  EXPECT_EQ((*d.chapters)[1]->c_levels->size(), 5u) << "an empty list, filled to the catalogue's levels";
  ASSERT_TRUE((*d.chapters)[2] && (*d.chapters)[2]->c_levels);
  // Even the single level records inside a refilled chapter must be separate objects from the
  // default's.
  EXPECT_NE((*(*d.chapters)[2]->c_levels)[0], (*(*defaults_.chapters)[2]->c_levels)[0]);
  // Compares whole lines, so the wording and the path, index included, must match exactly.
  auto said = [&](std::string_view line) { return std::find(fixed.begin(), fixed.end(), line) != fixed.end(); };
  EXPECT_TRUE(said("player was null: the default is used"));
  EXPECT_TRUE(said("jets was null: a new empty one is used"));
  EXPECT_TRUE(said("chapters[1].c_levels was null: a new empty one is used"));

  // with no default to copy, a new record, whose own null members are filled in turn
  GameData none;
  GameData bare = Fresh();
  bare.player = nullptr;
  RepairGameData(bare, none, &catalogue_, ids_);
  ASSERT_TRUE(bare.player && bare.player->playerData);
  // The -1 stands for a missing currency, so that case fails as a wrong value instead of
  // dereferencing null.
  EXPECT_EQ(bare.player->playerData->Find("cash") ? *bare.player->playerData->Find("cash") : -1, 4000);
}

TEST_F(Repair, SelectionsAreBoundByTheCatalogueAndTheLevelScene) {
  struct Case {
    const char* name;
    int heli, chapter, level;
    bool sceneGiven;
    int wantHeli, wantChapter, wantLevel;
  };
  // The file holds more than the game has: 8 helicopters, 4 chapters, 7 levels each.
  const Case cases[] = {
      {"all within the game", 5, 2, 4, false, 5, 2, 4},
      {"a helicopter the catalogue lacks", 7, 0, 0, false, 0, 0, 0},
      {"a chapter the catalogue lacks", 0, 3, 1, false, 0, 0, 1},
      {"a level the catalogue lacks", 0, 1, 6, false, 0, 1, 0},
      {"a level the scene lacks", 0, 1, 3, true, 0, 1, 0},
      {"a chapter the scene lacks", 0, 2, 1, true, 0, 0, 1},
      {"within the scene", 1, 0, 4, true, 1, 0, 4},
  };
  // Chapter 0 has five missions, chapter 1 has two and chapter 2 is absent. Chapter 1 with level 3
  // passes the catalogue's five but not the scene's two, so only the level falls to 0. Chapter 2
  // with level 1 falls to chapter 0 and keeps level 1, which exists there.
  const LevelSceneLayout scene{{5, 2}};  // the scene's chapters and missions
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData d = Fresh();
    // The extra helicopters make index 7 valid in the file's own list, so only a bound taken from
    // the catalogue can reject it. The added chapter and levels below do the same for chapter 3
    // and level 6.
    for (int i = 7; i <= 8; ++i) {
      auto jet = std::make_shared<JetData>();
      jet->ID = jet->jetName = "Heli0" + std::to_string(i);
      d.jets->push_back(jet);
    }
    d.chapters->push_back(std::make_shared<ChapterData>(*(*d.chapters)[0]));
    for (auto& ch : *d.chapters) {
      while (ch->c_levels->size() < 7) ch->c_levels->push_back(std::make_shared<LevelData>(*(*ch->c_levels)[0]));
    }
    d.selectedHeliIndex = c.heli;
    d.selectedChapterIndex = c.chapter;
    d.selectedLevelIndex = c.level;
    Run(d, c.sceneGiven ? &scene : nullptr);
    EXPECT_EQ(d.selectedHeliIndex, c.wantHeli);
    EXPECT_EQ(d.selectedChapterIndex, c.wantChapter);
    EXPECT_EQ(d.selectedLevelIndex, c.wantLevel);
  }
}

}  // namespace
}  // namespace sky
