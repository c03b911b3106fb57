// The data handler in the base scene: first start, currency changes on disk and after a restart, writes that
// fail or are killed, the repair pass after a load, and the per-level accumulator.
#include "core/DataHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "core/GameDataRepair.h"
#include "core/PlayerRunTimeData.h"
#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "platform/services/DeviceFacts.h"
#include "save/TempFolder.h"
#include "save/TestFiles.h"
#include "support/Sim.h"

namespace sky {
namespace {

constexpr const char* kBaseScene = R"({"nodes": [{"name": "Base", "components": [{"type": "DataHandler"}]}]})";

// Each test gets its own folder. Calling Start again on the same folder, once the earlier Sim is
// gone, plays a restart of the game, with the save file as the link between the runs.
class DataHandlerTest : public testing::Test {
 protected:
  // The write fault is set for the whole process, so it is cleared here even when a failed
  // assertion ends a test early; otherwise later tests would fail to save.
  void TearDown() override { SetAtomicWriteFaultForTests(nullptr); }

  // One run of the game: a base scene with the handler, woken.
  std::unique_ptr<Sim> Start() {
    SimOptions o;
    // Just the core types are registered, so the scenes in these tests can hold core components
    // but none of the level or ad ones.
    o.registerTypes = [](TypeRegistry& r) { RegisterCoreTypes(r); };
    o.dataDir = folder_.Path();
    auto sim = std::make_unique<Sim>(o);
    sim->LoadJson(kBaseScene, "Base");
    sim->Frames(1);
    return sim;
  }
  std::filesystem::path SavePath() const { return folder_.Path() / "HeliData_1"; }
  // Decodes the file itself rather than asking the handler, so a test can tell what was written
  // from what is merely held in memory.
  GameData OnDisk() const {
    GameDataDecodeResult r = DecodeGameData(test::ReadBytes(SavePath().string()));
    EXPECT_TRUE(r) << r.error.ToString();
    return std::move(r.data);
  }
  // The result of Find is dereferenced unchecked, so the state passed in must have a cash entry.
  static int Cash(const GameData& d) { return *d.player->playerData->Find("cash"); }
  // Writes a prepared state directly, past the handler. It has to run before Start, because the
  // handler loads the file when it wakes.
  void WriteSave(const GameData& d) {
    const std::vector<std::uint8_t> bytes = EncodeGameData(d);
    std::ofstream out(SavePath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  test::TempFolder folder_;
};

TEST_F(DataHandlerTest, FirstStartWritesTheDefaultStateFile) {
  auto sim = Start();
  DataHandler* h = DataHandler::Instance();
  ASSERT_NE(h, nullptr);
  // The content's default state with the game's currency table is byte for byte the reference default, grown
  // by the repair pass to the catalogue's chapters and levels (the reference holds 3 chapters of 5 levels; an
  // equal catalogue leaves it untouched).
  GameData reference = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
  // The repair changes its first argument in place, so the defaults it fills from must be a
  // separate copy taken beforehand.
  const GameData referenceDefaults = CloneGameData(reference);
  RepairGameData(reference, referenceDefaults, RuntimeResources::Instance().get(), *Statics::Instance());
  EXPECT_EQ(test::ReadBytes(SavePath().string()), EncodeGameData(reference));
  EXPECT_EQ(h->GetData("cash"), 4000);
  EXPECT_EQ(h->GetData("gold"), 10);
  EXPECT_EQ(h->GetData("spins"), 1);
  EXPECT_EQ(h->currentSession, GameSession::Loading);
  EXPECT_FALSE(h->comingFromLevels);
  EXPECT_EQ(h->interstitialCount, 0);
}

TEST_F(DataHandlerTest, CurrencyChangesReachTheFileAtOnceAndSurviveARestart) {
  struct Step {
    const char* what;
    bool increase;
    const char* id;
    int amount;
    int expected;
  };
  // The steps run in order and build on each other. Cash goes from 4000 to 5500, and taking 6000
  // stops at 0. Gold starts at 10, so adding the largest int would overflow and stays at the
  // maximum instead. Adding -3 spins to 0 stays at 0. Taking the smallest int from 0 cash would
  // give 2147483648, one more than an int holds, so it too ends at the maximum.
  const Step steps[] = {
      {"free cash", true, "cash", 1500, 5500},
      {"a purchase", false, "cash", 6000, 0},                        // never below 0
      {"a spin", false, "spins", 5, 0},                              // 1 spin left gives 0, not -4
      {"huge gold", true, "gold", std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},  // saturates
      {"negative increase", true, "spins", -3, 0},
      {"negative decrease", false, "cash", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
  };
  {
    auto sim = Start();
    DataHandler* h = DataHandler::Instance();
    for (const Step& s : steps) {
      if (s.increase) {
        h->IncreamentData(s.id, s.amount);
      } else {
        h->DecreamentData(s.id, s.amount);
      }
      EXPECT_EQ(h->GetData(s.id), s.expected) << s.what;
      // The file is read after each step, so a change that was held back for a later save would
      // fail here.
      EXPECT_EQ(*OnDisk().player->playerData->Find(s.id), s.expected) << s.what;
    }
  }
  auto restarted = Start();
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), std::numeric_limits<int>::max());
  EXPECT_EQ(DataHandler::Instance()->GetData("gold"), std::numeric_limits<int>::max());
}

TEST_F(DataHandlerTest, IdOutsideTheTableChangesAndWritesNothing) {
  auto sim = Start();
  DataHandler* h = DataHandler::Instance();
  // The file from the first start is removed so that a write of any kind would show up as a new
  // file.
  std::filesystem::remove(SavePath());
  h->IncreamentData("fule", 3);
  h->DecreamentData("fule", 3);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));  // nothing was written
  EXPECT_EQ(h->GetData("fule"), 0);
}

TEST_F(DataHandlerTest, RecordFetchedBeforeACurrencyChangeIsDetachedAfterIt) {
  auto sim = Start();
  DataHandler* h = DataHandler::Instance();
  std::shared_ptr<JetData> jet = h->GetJetByID("Heli02");
  ASSERT_NE(jet, nullptr);
  // A currency change replaces the whole state graph. The record fetched before it stays alive
  // through its shared pointer, but nothing saves it any more, so code that changes a record must
  // fetch it again after a currency change.
  h->IncreamentData("cash", 1);
  jet->bought = true;  // belongs to the replaced graph now
  h->Save();
  h->Load();
  EXPECT_FALSE(h->GetJetByID("Heli02")->bought);
  EXPECT_EQ(h->GetJetByID("Heli09"), nullptr);
}

TEST_F(DataHandlerTest, SelectedJetStaysTheSameRecordAsItsJetsEntryAcrossSaves) {
  auto sim = Start();
  DataHandler* h = DataHandler::Instance();
  h->data.selectedJet = (*h->data.jets)[0];
  h->data.selectedHeliIndex = 0;
  h->Save();
  h->Load();
  // This compares pointers, not contents. If the load made two equal records, a change through
  // selectedJet would not show in the jets list.
  EXPECT_EQ(h->data.selectedJet, (*h->data.jets)[0]);
}

TEST_F(DataHandlerTest, FailedWriteKeepsTheLiveStateAndIsRetriedAtTheNextSave) {
  auto sim = Start();
  DataHandler* h = DataHandler::Instance();
  LogCapture log;
  test::MakeUnwritable(folder_.Path());
  h->IncreamentData("cash", 100);
  EXPECT_EQ(h->GetData("cash"), 4100);  // not replaced by the old file
  EXPECT_TRUE(h->LastWriteFailed());
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "Save file not written"));
  // After a failed write the memory is newer than the file, so Load has to leave the live state
  // alone until a save succeeds.
  h->Load();  // a caller's re-read must not bring the older file back
  EXPECT_EQ(h->GetData("cash"), 4100);

  // storage back: the next change writes everything
  std::error_code ec;
  // The folder may have been blocked by its permissions or by being moved aside to a name ending
  // in .moved, so both are undone. In the second case whatever took its place has to go before the
  // rename.
  std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_all, ec);
  if (std::filesystem::exists(folder_.Path().string() + ".moved")) {
    std::filesystem::remove(folder_.Path());
    std::filesystem::rename(folder_.Path().string() + ".moved", folder_.Path());
  }
  h->IncreamentData("gold", 5);
  EXPECT_FALSE(h->LastWriteFailed());
  // The 100 cash from the failed write reaches the disk together with the 5 gold, since a save
  // writes the whole state and not just the last change.
  EXPECT_EQ(Cash(OnDisk()), 4100);
  EXPECT_EQ(*OnDisk().player->playerData->Find("gold"), 15);
}

TEST_F(DataHandlerTest, KilledWriteLeavesTheOldFileForTheNextStart) {
  {
    auto sim = Start();
    DataHandler::Instance()->IncreamentData("cash", 500);  // 4500 on disk
    // Each pass breaks the write at a different step: the callback returns false for that step and
    // true for the others. The new content must not be seen under the save's name before the
    // rename has succeeded, so the file stays at 4500 in all three passes.
    for (AtomicWriteStep step : {AtomicWriteStep::WriteData, AtomicWriteStep::FlushData, AtomicWriteStep::Rename}) {
      SetAtomicWriteFaultForTests([step](AtomicWriteStep s) { return s != step; });
      DataHandler::Instance()->IncreamentData("cash", 1000);
      SetAtomicWriteFaultForTests(nullptr);
      EXPECT_EQ(Cash(OnDisk()), 4500) << static_cast<int>(step);
    }
  }
  auto restarted = Start();
  // The first run held more cash in memory when it ended. Finding 4500 shows that closing it did
  // not write that state after all.
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4500);
}

TEST_F(DataHandlerTest, UnreadableSaveIsKeptAsideAndTheDefaultIsUsed) {
  {
    std::ofstream out(SavePath(), std::ios::binary);
    out << "not a save";
  }
  LogCapture log;
  // The load happens while the handler wakes, so the damaged file and the log capture must both be
  // in place before this.
  auto sim = Start();
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4000);
  EXPECT_EQ(test::ReadText(SavePath().string() + ".bad"), "not a save");
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "kept as"));
}

TEST_F(DataHandlerTest, LoadedStateIsRepairedAgainstTheCatalogue) {
  GameData d = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
  // All three selections are out of range, above or below, and each must come back as 0 rather
  // than as the nearest valid index. Stars are treated differently: 7 is lowered to the maximum of
  // 3.
  d.selectedHeliIndex = 40;
  d.selectedChapterIndex = -1;
  d.selectedLevelIndex = 9;
  (*(*d.chapters)[1]->c_levels)[2]->stars = 7;
  d.chapters->pop_back();             // one chapter fewer than the catalogue
  (*d.jets)[3] = nullptr;             // a null entry
  d.player->playerData = StringIntTable({{"cash", 900}, {"spins", -4}}, 2);  // gold missing, spins negative
  WriteSave(d);

  LogCapture log;
  auto sim = Start();
  const GameData& live = DataHandler::Instance()->data;
  EXPECT_EQ(live.selectedHeliIndex, 0);
  EXPECT_EQ(live.selectedChapterIndex, 0);
  EXPECT_EQ(live.selectedLevelIndex, 0);
  EXPECT_EQ((*(*live.chapters)[1]->c_levels)[2]->stars, 3);
  ASSERT_EQ(live.chapters->size(), 3u);
  EXPECT_EQ((*live.chapters)[2]->c_levels->size(), RuntimeResources::Instance()->chapters[2].chapterLevels.size());
  ASSERT_NE((*live.jets)[3], nullptr);
  // The null entry is filled in its own place, so index 3 is Heli04 again and the list keeps its
  // order. Dropping the entry instead would shift every later helicopter against the catalogue.
  EXPECT_EQ(*(*live.jets)[3]->jetName, "Heli04");
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 900);   // what the player has is kept
  EXPECT_EQ(DataHandler::Instance()->GetData("gold"), 10);    // restored with its start value
  // A negative amount is raised to 0, not reset to the start value of 1; start values are for
  // currencies missing from the table.
  EXPECT_EQ(DataHandler::Instance()->GetData("spins"), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "currency \"gold\" was missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "selectedHeliIndex 40 is out of range"));
}

TEST_F(DataHandlerTest, WakingKeepsTheScreenOnAndAsksForSixtyFramesASecond) {
  // before the handler wakes the device is left as the front end found it
  Sim bare(SimOptions{});
  // This Sim has no scene and so no handler, which shows that the two settings checked below come
  // from the handler's waking and not from the engine's own defaults.
  EXPECT_FALSE(bare.engine().System<DeviceFacts>().NeverSleep());
  EXPECT_EQ(bare.engine().System<DeviceFacts>().TargetFrameRate(), 0);
  auto sim = Start();
  const DeviceFacts& device = sim->engine().System<DeviceFacts>();
  EXPECT_TRUE(device.NeverSleep());
  EXPECT_EQ(device.TargetFrameRate(), 60);
}

TEST_F(DataHandlerTest, SecondHandlerDestroysItselfAndLeavesTheFirstAlone) {
  auto sim = Start();
  DataHandler* first = DataHandler::Instance();
  first->IncreamentData("cash", 7);
  sim->LoadJson(R"({"nodes": [{"name": "Base2", "components": [{"type": "DataHandler"}]}]})", "Again");
  // The extra frames let the second handler wake and its removal take effect. The whole node Base2
  // goes, not just the component.
  sim->Frames(2);
  EXPECT_EQ(DataHandler::Instance(), first);
  EXPECT_EQ(first->GetData("cash"), 4007);
  EXPECT_EQ(sim->Find("Base2"), nullptr);
}

TEST_F(DataHandlerTest, LevelBonusIsCreditedOnceAndTheTotalsCleared) {
  auto sim = Start();
  sim->LoadJson(R"({"nodes": [{"name": "Level", "components": [{"type": "PlayerRunTimeData"}]}]})", "Level");
  sim->Frames(1);
  PlayerRunTimeData* run = PlayerRunTimeData::instance.Get();
  ASSERT_NE(run, nullptr);
  // The totals are set by hand in place of a played level: 4000 + 30 cash and 10 + 2 gold are
  // expected after the save.
  run->coinGaned = 30;
  run->goldGained = 2;
  run->SavePlayerData();
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4030);
  EXPECT_EQ(DataHandler::Instance()->GetData("gold"), 12);
  EXPECT_EQ(run->coinGaned, 0);
  // The first call set the totals back to 0, so this one has nothing left to add.
  run->SavePlayerData();  // a second completion call credits nothing more
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4030);
  EXPECT_EQ(Cash(OnDisk()), 4030);
}

TEST(DataHandlerMemory, WithoutADataFolderTheStateLivesInMemory) {
  SimOptions o;
  o.registerTypes = [](TypeRegistry& r) { RegisterCoreTypes(r); };
  // No data folder is given, so there is no file to read back. The change must still hold, even
  // though a currency change normally goes through a save and a load.
  Sim sim(o);
  sim.LoadJson(kBaseScene, "Base");
  sim.Frames(1);
  DataHandler::Instance()->IncreamentData("cash", 1);
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), 4001);
}

}  // namespace
}  // namespace sky
