// The game's economy over the real content: a player who flies every level in order, from a first start, must be
// able to buy the helicopter each next level asks for when they reach it, and the hangar stays something to save
// up for. Cash comes in as the game credits it: the start cash of the default saved state, each completed level's
// `earnedCash` when the player continues from its completion screen, and the bonus of every balloon reached in it.
// Stars pay nothing and the chapters' own rewards are not credited, so neither is counted; nor is the optional
// double-cash video. The walk is made twice: a player who flies only what the level needs (1 star each, no bonus),
// and one who collects everything (3 stars each, every balloon of the level).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/RuntimeResources.h"
#include "core/save/GameDataJson.h"
#include "level/Chapter.h"
#include "level/Mission.h"
#include "level/MissionManager.h"
#include "menu/JetSelectionButton.h"
#include "objectives/CheckPoints.h"
#include "platform/content/ContentLoader.h"
#include "support/Sim.h"

namespace sky::test {
namespace {

const std::filesystem::path kContent = SKYHOOK_CONTENT_DIR;

const char* TypeName(JetType t) { return EnumNames<JetType>::names[static_cast<int>(t)]; }

struct Purchase {
  std::string level;  // "2.3"
  std::string helicopter;
  int price = 0;
  int cashBefore = 0;
};

struct Walk {
  std::vector<Purchase> purchases;
  std::vector<std::string> shortfalls;  // what a player could not buy when they needed it
  std::vector<int> chapterPay;          // cash each chapter credits over all its levels
  int cashAtEnd = 0;
};

class Economy : public ::testing::Test {
 protected:
  Sim sim{RegisterAllTypes};
  std::shared_ptr<const RuntimeResources> catalogue = RuntimeResources::Instance();
  GameData fresh;
  MissionManager* missions = nullptr;

  void SetUp() override {
    ASSERT_NE(catalogue, nullptr);
    std::ifstream in(kContent / "assets" / "DefaultGameData.json", std::ios::binary);
    auto read = GameDataFromJson(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(read) << "DefaultGameData.json: " << read.error;
    fresh = read.data;
    BaseScene::Load(sim.engine());
    const std::string file = "scenes/Envoirnment_b.json";
    sim.engine().LoadSceneJson(content::ReadFile(kContent / file, file), "Envoirnment_b", LoadMode::Additive, file);
    missions = sim.Get<MissionManager>("Missions");
    ASSERT_NE(missions, nullptr);
  }

  int StartCash() const {
    const int* cash = fresh.player && fresh.player->playerData ? fresh.player->playerData->Find("cash") : nullptr;
    return cash ? *cash : 0;
  }

  // Bonus cash of every balloon of the level's mission in the gameplay scene.
  int BalloonBonus(size_t c, size_t l) const {
    if (c >= missions->chapters.size() || !missions->chapters[c].Get()) return 0;
    const Chapter* chapter = missions->chapters[c]->Get<Chapter>();
    if (!chapter || l >= chapter->missions.size() || !chapter->missions[l].Get()) return 0;
    int bonus = 0;
    for (const CheckPoints* cp : chapter->missions[l]->GetAllInChildren<CheckPoints>(true))
      if (cp->setCheckPoint == CheckPointType::HotAirBalloon) bonus += CheckPoints::kBalloonCash;
    return bonus;
  }

  // The cheapest catalogue helicopter of a type, or null.
  const JetInfo* CheapestOf(JetType type) const {
    const JetInfo* best = nullptr;
    for (const auto& jet : catalogue->jets)
      if (jet.jetType == type && (!best || jet.jetPrice < best->jetPrice)) best = &jet;
    return best;
  }

  Walk PlayInOrder(bool collectEverything) const {
    Walk w;
    int cash = StartCash();
    std::set<JetType> owned;
    if (fresh.jets)
      for (const auto& jet : *fresh.jets)
        if (jet && jet->bought)
          if (const JetInfo* info = catalogue->GetJetById(jet->jetName.value_or(""))) owned.insert(info->jetType);
    for (size_t c = 0; c < catalogue->chapters.size(); ++c) {
      int pay = 0;
      const auto& levels = catalogue->chapters[c].chapterLevels;
      for (size_t l = 0; l < levels.size(); ++l) {
        const std::string name = std::to_string(c + 1) + "." + std::to_string(l + 1);
        const JetType need = levels[l].jetType;
        if (need != JetType::All && !owned.count(need)) {
          const JetInfo* jet = CheapestOf(need);
          if (!jet) {
            w.shortfalls.push_back("level " + name + " needs a " + TypeName(need) + " helicopter and none has the type");
          } else {
            w.purchases.push_back({name, jet->ShownName(), jet->jetPrice, cash});
            if (cash < jet->jetPrice)
              w.shortfalls.push_back("level " + name + " needs a " + TypeName(need) + " helicopter: the cheapest, " +
                                     jet->ShownName() + ", costs " + std::to_string(jet->jetPrice) + " but the player has " +
                                     std::to_string(cash) + " (lower the price, or raise the rewards before it)");
            cash -= jet->jetPrice;
          }
          owned.insert(need);
        }
        const int earned = levels[l].earnedCash + (collectEverything ? BalloonBonus(c, l) : 0);
        cash += earned;
        pay += earned;
      }
      w.chapterPay.push_back(pay);
    }
    w.cashAtEnd = cash;
    return w;
  }

  // Types some level asks for.
  std::set<JetType> RequiredTypes() const {
    std::set<JetType> out;
    for (const auto& chapter : catalogue->chapters)
      for (const auto& level : chapter.chapterLevels)
        if (level.jetType != JetType::All) out.insert(level.jetType);
    return out;
  }
};

TEST_F(Economy, APlayerFlyingTheLevelsInOrderCanBuyEachRequiredHelicopterWhenTheyReachIt) {
  for (bool everything : {false, true}) {
    SCOPED_TRACE(everything ? "3 stars, every balloon" : "1 star, no bonus");
    const Walk w = PlayInOrder(everything);
    for (const auto& s : w.shortfalls) ADD_FAILURE() << s;
    for (const auto& p : w.purchases)
      std::printf("%s: level %s buys %s for %d with %d in hand\n", everything ? "3 stars" : "1 star ", p.level.c_str(),
                  p.helicopter.c_str(), p.price, p.cashBefore);
    std::printf("%s: %d in hand after the last level\n", everything ? "3 stars" : "1 star ", w.cashAtEnd);
  }
}

TEST_F(Economy, HelicoptersNoLevelNeedsCostMoreThanAnyOneChaptersPay) {
  // The upgrades are saved up for over more than a chapter, even by a player who collects everything.
  const Walk w = PlayInOrder(true);
  const int mostPay = w.chapterPay.empty() ? 0 : *std::max_element(w.chapterPay.begin(), w.chapterPay.end());
  const std::set<JetType> required = RequiredTypes();
  int upgrades = 0;
  for (const auto& jet : catalogue->jets) {
    if (jet.jetPrice == 0) continue;  // the free starter
    const JetInfo* cheapest = CheapestOf(jet.jetType);
    if (required.count(jet.jetType) && cheapest == &jet) continue;  // the one bought to fly a level
    ++upgrades;
    EXPECT_GT(jet.jetPrice, mostPay) << jet.ShownName() << " (" << TypeName(jet.jetType) << ") costs " << jet.jetPrice
                                     << ", no more than the " << mostPay << " one chapter pays";
  }
  EXPECT_GT(upgrades, 0) << "the hangar has nothing to save up for";
}

TEST_F(Economy, TheHangarRisesInPriceAndInVideosAlongItsCards) {
  const auto& jets = catalogue->jets;
  ASSERT_FALSE(jets.empty());
  EXPECT_EQ(jets.front().jetPrice, 0) << "the first card is the free starter";
  for (size_t i = 1; i < jets.size(); ++i) {
    SCOPED_TRACE(jets[i].ShownName());
    EXPECT_GT(jets[i].jetPrice, jets[i - 1].jetPrice) << "cheaper than the card before it";
    EXPECT_GE(jets[i].adPrice, jets[i - 1].adPrice) << "fewer videos than the card before it";
    EXPECT_GT(jets[i].adPrice, 0) << "a helicopter for sale can also be earned by videos";
  }
}

TEST_F(Economy, TheHangarsCardsOfferEachHelicopterUnderTheTypeTheCatalogueGivesIt) {
  // The hangar filters a level's helicopters by the type on each card; the walks above go by the catalogue's.
  const std::string file = "scenes/MainMenue.json";
  sim.engine().LoadSceneJson(content::ReadFile(kContent / file, file), "MainMenue", LoadMode::Additive, file);
  std::set<std::string> carded;
  for (Scene* scene : sim.engine().Scenes())
    for (Node* root : scene->Roots())
      for (const JetSelectionButton* card : root->GetAllInChildren<JetSelectionButton>(true)) {
        const JetInfo* jet = catalogue->GetJetById(card->jetName);
        ASSERT_NE(jet, nullptr) << "a hangar card names " << card->jetName << ", which the catalogue lacks";
        EXPECT_EQ(card->jetType, jet->jetType) << card->jetName << "'s card says " << TypeName(card->jetType)
                                               << ", the catalogue " << TypeName(jet->jetType);
        carded.insert(card->jetName);
      }
  EXPECT_EQ(carded.size(), catalogue->jets.size()) << "a helicopter of the catalogue has no hangar card";
}

}  // namespace
}  // namespace sky::test
