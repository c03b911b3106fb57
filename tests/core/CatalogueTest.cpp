// The content catalogue, the constants and the default state: loaded by name, parallel to each other, and
// bounds-checked lookups.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "core/save/GameDataJson.h"
#include "platform/base/Log.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Reads the default state straight from the content folder, without a data handler, so no repair
// pass can hide a mismatch with the catalogue.
GameData ContentDefault() {
  std::ifstream in(std::string(SKYHOOK_CONTENT_DIR) + "/assets/DefaultGameData.json");
  GameDataJsonResult r = GameDataFromJson(std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_TRUE(r) << r.error;
  return std::move(r.data);
}

TEST(Catalogue, DefaultStateIsParallelToTheCatalogue) {
  Sim sim;
  auto catalogue = RuntimeResources::Instance();
  ASSERT_NE(catalogue, nullptr);
  const GameData d = ContentDefault();
  ASSERT_TRUE(d.jets && d.chapters);
  ASSERT_EQ(d.jets->size(), catalogue->jets.size());
  // Jets are paired by position as well as by name: a saved index must mean the same helicopter in
  // both lists, so reordering one of them fails here.
  for (std::size_t i = 0; i < d.jets->size(); ++i) {
    EXPECT_EQ(*(*d.jets)[i]->jetName, catalogue->jets[i].jetName) << i;
    EXPECT_NE(catalogue->GetJetById(*(*d.jets)[i]->jetName), nullptr);
  }
  ASSERT_EQ(d.chapters->size(), catalogue->chapters.size());
  for (std::size_t c = 0; c < d.chapters->size(); ++c) {
    EXPECT_EQ((*d.chapters)[c]->c_levels->size(), catalogue->chapters[c].chapterLevels.size()) << c;
  }
  // what the other screens rely on
  EXPECT_TRUE((*d.jets)[0]->bought);
  EXPECT_TRUE((*d.chapters)[0]->c_unlocked);
  EXPECT_TRUE((*(*d.chapters)[0]->c_levels)[0]->l_unlocked);
  // These ids are looked up by exact spelling, so the odd one has to match the catalogue's as it
  // stands.
  for (const char* bundle : {"FreeCash", "FreeGold", "FreeFule"}) EXPECT_NE(catalogue->GetRewardByID(bundle), nullptr) << bundle;
}

TEST(Catalogue, ConstantsHoldTheCurrencyIds) {
  Sim sim;
  auto ids = Statics::Instance();
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->cash, "cash");
  EXPECT_EQ(ids->gold, "gold");
  EXPECT_EQ(ids->spins, "spins");
}

TEST(Catalogue, LookupsMissSafely) {
  Sim sim;
  auto catalogue = RuntimeResources::Instance();
  ASSERT_NE(catalogue, nullptr);
  LogCapture log;
  EXPECT_EQ(catalogue->GetJetById("NoSuchHeli"), nullptr);
  EXPECT_EQ(catalogue->GetRewardByID("NoSuchBundle"), nullptr);
  EXPECT_GT(catalogue->LevelCash(0, 0), 0);
  const int pastLastLevel = static_cast<int>(catalogue->chapters[0].chapterLevels.size());
  // The pairs cover a negative chapter, a negative level, the first index past each end, and both
  // far out. The level limit is read from the catalogue, but the 3 is fixed: a fourth chapter
  // would turn that pair into a hit and fail the test.
  const std::pair<int, int> misses[] = {{-1, 0}, {0, -1}, {3, 0}, {0, pastLastLevel}, {99, 99}};
  for (auto [c, l] : misses) {
    EXPECT_EQ(catalogue->LevelCash(c, l), 0) << c << "," << l;
    EXPECT_EQ(catalogue->LevelCoins(c, l), 0) << c << "," << l;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The catalogue has no level 99 in chapter 99"));
}

TEST(Catalogue, ReleasedCatalogueLoadsAgainAndAHeldCopyStaysValid) {
  Sim sim;
  auto held = RuntimeResources::Instance();
  ASSERT_NE(held, nullptr);
  const std::string first = held->jets[0].jetName;
  RuntimeResources::Release();
  // Release lets go of the shared copy, while the pointer held here keeps its own catalogue alive.
  // The next Instance call loads a new one.
  EXPECT_EQ(held->jets[0].jetName, first);  // not dangling
  auto again = RuntimeResources::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->jets.size(), held->jets.size());
}

TEST(Catalogue, MissingAssetsLogTheirErrors) {
  SimOptions o;
  o.useContent = false;
  Sim sim(o);
  // The capture starts before the first Instance calls, since the errors are logged while those
  // calls look for the assets.
  LogCapture log;
  EXPECT_EQ(RuntimeResources::Instance(), nullptr);
  EXPECT_EQ(Statics::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no resources Instance in the Resources"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no statics Instance in the Resources"));
}

}  // namespace
}  // namespace sky
