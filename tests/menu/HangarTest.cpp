// The hangar on the real menu scene: the catalogue's models, filtering by the level's type, the snapping
// carousel, buying with cash and the video counter.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "MenuGame.h"
#include "menu/HangarModel.h"
#include "platform/base/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"

namespace sky::menutest {
namespace {

const char* const kCards = "Menu/Hangar/Carousel/Cards/";

std::vector<std::string> ShownCards(MenuGame& g) {
  std::vector<std::string> out;
  for (Node* n : g.hangar().carousel->ShownCards()) out.push_back(n->Name());
  return out;
}

void OpenFromMenu(MenuGame& g) {
  g.Tap("Menu/Main/HangarButton");
  g.Settle();
}

TEST(Hangar, ShowsEachCatalogueHelicopterAsItsOwnModelFromItsTemplate) {
  DataFolder folder;
  MenuGame g(folder.path);
  auto catalogue = RuntimeResources::Instance();
  ASSERT_EQ(g.hangar().jets.size(), catalogue->jets.size());
  for (size_t i = 0; i < catalogue->jets.size(); ++i) {
    Node* model = g.hangar().jets[i].Get();
    ASSERT_NE(model, nullptr);
    const bool wasShown = model->ActiveSelf();
    model->SetActive(true);  // a model is built when it is first shown
    HangarModel* hm = model->Get<HangarModel>();
    ASSERT_NE(hm, nullptr);
    EXPECT_EQ(hm->jetName, catalogue->jets[i].jetName);
    EXPECT_GE(hm->PartCount(), 3) << hm->jetName;  // body and two rotors at least
    // the drawn parts are the template's own meshes, with no flight model or collider copied along
    const Template& tmpl = g.sim->engine().GetTemplate("heli/" + hm->jetName);
    const auto want = tmpl.Root().GetAllInChildren<MeshRenderer>(true);
    const auto got = model->GetAllInChildren<MeshRenderer>(true);
    ASSERT_EQ(got.size(), want.size()) << hm->jetName;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k]->mesh, want[k]->mesh);
    EXPECT_EQ(model->GetAllInChildren<Component>(true).size(), got.size() + 1) << hm->jetName;
    model->SetActive(wasShown);
  }
  // the chosen helicopter alone stands on the platform, and the platform turns slowly
  EXPECT_TRUE(g.Shown("Hangar3D/Platform/Heli01"));
  EXPECT_FALSE(g.Shown("Hangar3D/Platform/Heli02"));
  const float yaw0 = g.sim->Find("Hangar3D/Platform")->GetTransform().EulerAngles().y;
  g.sim->GameSeconds(1);
  const float turned = std::fmod(g.sim->Find("Hangar3D/Platform")->GetTransform().EulerAngles().y - yaw0 + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 12.0f, 0.5f);
}

TEST(Hangar, TheLevelLineNamesChapterLevelAndType) {
  EXPECT_EQ(JetSelection::LevelLine(0, 1, JetType::Fighter), "CHAPTER 1  \xC2\xB7  LEVEL 2  \xC2\xB7  FIGHTER");
  EXPECT_EQ(JetSelection::LevelLine(2, 0, JetType::All), "CHAPTER 3  \xC2\xB7  LEVEL 1  \xC2\xB7  ANY HELICOPTER");
}

TEST(Hangar, TheMenuOpensWithTheSavedHelicopterOnThePlatform) {
  DataFolder folder;
  {
    MenuGame g(folder.path);
    g.handler().GetJetByID("Heli03")->bought = true;
    g.handler().data.selectedHeliIndex = 2;
    g.handler().Save();
  }
  MenuGame g(folder.path);
  EXPECT_TRUE(g.Shown("Hangar3D/Platform/Heli03"));
  EXPECT_FALSE(g.Shown("Hangar3D/Platform/Heli01"));
  OpenFromMenu(g);
  EXPECT_EQ(g.hangar().currentSelected, 2);
  EXPECT_TRUE(g.Shown("Hangar3D/Platform/Heli03"));
}

TEST(Hangar, FreeBrowsingShowsEveryCardAndTheArrowsTurnTheCarouselToTheNextCard) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenFromMenu(g);
  EXPECT_EQ(ShownCards(g), (std::vector<std::string>{"Heli01", "Heli02", "Heli03", "Heli04", "Heli05", "Heli06"}));
  EXPECT_EQ(g.TextAt("Menu/Hangar/ForLevel"), "");  // free browsing names no level
  EXPECT_EQ(g.hangar().currentSelected, 0);
  EXPECT_TRUE(g.Shown("Menu/Hangar/Actions/PlayButton"));
  EXPECT_FALSE(g.Shown("Menu/Hangar/Actions/BuyButton"));
  g.Tap("Menu/Hangar/Next");
  g.sim->GameSeconds(1.5);
  // the carousel came to rest on card 1: it is chosen, its model shown, and it is not owned
  EXPECT_NEAR(g.hangar().carousel->Value(), 0.2f, 0.003f);
  EXPECT_EQ(g.hangar().currentSelected, 1);
  EXPECT_TRUE(g.Shown("Hangar3D/Platform/Heli02"));
  EXPECT_FALSE(g.Shown("Hangar3D/Platform/Heli01"));
  EXPECT_FALSE(g.Shown("Menu/Hangar/Actions/PlayButton"));
  EXPECT_TRUE(g.Shown("Menu/Hangar/Actions/BuyButton"));
  EXPECT_EQ(g.TextAt("Menu/Hangar/Actions/BuyButton/Price"),
            std::to_string(RuntimeResources::Instance()->GetJetById("Heli02")->jetPrice));
  // choosing one not bought changes neither the saved selection nor the file
  EXPECT_EQ(g.handler().data.selectedHeliIndex, 0);
}

TEST(Hangar, EachCardIsTitledWithItsHelicoptersWholeDisplayNameClearOfItsLock) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenFromMenu(g);
  const auto catalogue = RuntimeResources::Instance();
  const auto cards = ShownCards(g);
  ASSERT_EQ(cards.size(), catalogue->jets.size());
  for (const JetInfo& jet : catalogue->jets) {
    SCOPED_TRACE(jet.jetName);
    EXPECT_FALSE(jet.displayName.empty());
    EXPECT_EQ(g.TextAt(std::string(kCards) + jet.jetName + "/Title"), jet.displayName);
    // the whole name, and clear of the lock in the card's corner
    const std::string card = std::string(kCards) + jet.jetName;
    Text* title = g.sim->Get<Text>(card + "/Title");
    if (UiFonts& fonts = g.sim->engine().System<UiSystem>().Fonts(); fonts.Face(true)) {
      EXPECT_TRUE(title->Layout(fonts).fits);
    }
    const auto a = g.sim->Get<UiRect>(card + "/Title")->ScreenCorners();
    const auto b = g.sim->Get<UiRect>(card + "/Lock")->ScreenCorners();
    const Vec2 aLo = glm::min(a[0], a[2]), aHi = glm::max(a[0], a[2]), bLo = glm::min(b[0], b[2]), bHi = glm::max(b[0], b[2]);
    EXPECT_FALSE(aLo.x < bHi.x && bLo.x < aHi.x && aLo.y < bHi.y && bLo.y < aHi.y) << "the title runs under the lock";
  }
}

TEST(Hangar, LetGoBetweenTwoCardsItEasesToTheNearerAndScalesTheCentredCard) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenFromMenu(g);
  SwipeJets& c = *g.hangar().carousel.Get();
  // left at 0.27: card 1's window is (0.1, 0.3)
  c.scrollBar->SetValueWithoutNotify(0.27f);
  c.scroll_pos = 0.27f;
  g.sim->Frames(90);
  EXPECT_NEAR(c.Value(), 0.2f, 0.003f);
  const auto cards = c.ShownCards();
  for (size_t i = 0; i < cards.size(); ++i)
    EXPECT_NEAR(cards[i]->GetTransform().LocalScale().x, i == 1 ? 1.0f : 0.8f, 0.01f) << i;
  // the mouse wheel turns it a card at a time
  g.sim->engine().System<InputSystem>().State().MouseWheel(-1);
  g.sim->Frames(90);
  EXPECT_NEAR(c.Value(), 0.4f, 0.003f);
  EXPECT_EQ(g.hangar().currentSelected, 2);
}

TEST(Hangar, DraggingTheCarouselFollowsTheFingerAndASwipeTurnsOneCard) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenFromMenu(g);
  SwipeJets& c = *g.hangar().carousel.Get();
  InputState& in = g.sim->engine().System<InputSystem>().State();
  const glm::vec2 at = c.GetNode().Get<UiRect>()->ScreenCenter() + glm::vec2(0, 60);
  in.MouseButtonDown(MouseButton::Left, at);
  g.sim->Frames(1);
  in.MouseMoved(at - glm::vec2(60, 0));
  g.sim->Frames(1);
  in.MouseMoved(at - glm::vec2(120, 0));
  g.sim->Frames(1);
  EXPECT_TRUE(c.Held());
  EXPECT_GT(c.Value(), 0.05f);  // follows the finger
  in.MouseButtonUp(MouseButton::Left, at - glm::vec2(120, 0));
  g.sim->Frames(120);
  // 120 pixels is short of the next card's window but past the swipe threshold (1280 / 15): one card on
  EXPECT_NEAR(c.Value(), 0.2f, 0.003f);
  EXPECT_EQ(g.hangar().currentSelected, 1);
}

TEST(Hangar, FromALevelOnlyHelicoptersOfItsTypeAreOfferedAndSnapsCountOnlyThem) {
  const struct {
    int level;  // in chapter 0
    std::vector<std::string> shown;
    int chosen;
  } rows[] = {
      {0, {"Heli01", "Heli02", "Heli03", "Heli04", "Heli05", "Heli06"}, 0},  // All
      {7, {"Heli02"}, 1},                                                 // Fighter
      {4, {"Heli01", "Heli05"}, 4},                                       // Fokker: the last of them is chosen
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    DataFolder folder;
    MenuGame g(folder.path);
    for (int l = 0; l <= r.level; ++l) (*(*g.handler().data.chapters)[0]->c_levels)[static_cast<size_t>(l)]->l_unlocked = true;
    g.Tap("Menu/Main/PlayButton");
    g.Settle();
    g.Tap("Menu/Levels/Window/Pages/Strip/Chapter1/Row/Level" + std::to_string(r.level + 1));
    g.Settle();
    EXPECT_EQ(g.nav().Top(), &g.hangar());
    EXPECT_EQ(ShownCards(g), r.shown);
    EXPECT_EQ(g.TextAt("Menu/Hangar/ForLevel"),
              JetSelection::LevelLine(0, r.level, RuntimeResources::Instance()->chapters[0].chapterLevels[static_cast<size_t>(r.level)].jetType));
    EXPECT_EQ(g.hangar().currentSelected, r.chosen);
    g.sim->Frames(60);
    SwipeJets& c = *g.hangar().carousel.Get();
    ASSERT_EQ(c.pos.size(), r.shown.size());
    if (r.shown.size() > 1) {
      EXPECT_FLOAT_EQ(c.pos.back(), 1.0f);
    }
    // the chosen card is the centred one
    const int centred = c.ShownIndexAt(c.Value());
    ASSERT_GE(centred, 0);
    EXPECT_EQ(c.ShownCards()[static_cast<size_t>(centred)]->Get<JetSelectionButton>()->cardIndex, r.chosen);
  }
}

TEST(Hangar, PurchaseChecksTheCashTheDataHandlerHolds) {
  // Amounts relative to the helicopter's price.
  const struct {
    const char* what;
    int held;
    int displayed;  // the menu's last shown total, possibly a second old 
    bool bought;
    int after;
  } rows[] = {
      {"exactly the price", 0, 0, true, 0},
      {"one short", -1, -1, false, -1},
      {"display says rich, the balance is short", -1000, 100000, false, -1000},
      {"display says poor, the balance pays", 1000, -100000, true, 1000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    DataFolder folder;
    MenuGame g(folder.path);
    const int price = RuntimeResources::Instance()->GetJetById("Heli02")->jetPrice;
    ASSERT_GT(price, 1000);
    const int held = price + r.held;
    const int after = r.bought ? r.after : price + r.after;
    g.handler().DecreamentData("cash", g.handler().GetData("cash"));
    g.handler().IncreamentData("cash", held);
    OpenFromMenu(g);
    g.Tap("Menu/Hangar/Next");
    g.sim->GameSeconds(1.5);
    ASSERT_EQ(g.hangar().currentSelected, 1);
    g.menu().totalCash = std::max(0, price + r.displayed);
    g.Tap("Menu/Hangar/Actions/BuyButton");
    EXPECT_EQ(g.handler().GetData("cash"), after);
    EXPECT_EQ(g.handler().GetJetByID("Heli02")->bought, r.bought);
    EXPECT_EQ(g.Shown("Menu/NotEnoughCash"), !r.bought);
    EXPECT_EQ(g.handler().data.selectedHeliIndex, r.bought ? 1 : 0);
    EXPECT_EQ(g.Shown("Menu/Hangar/Actions/PlayButton"), r.bought);
    if (r.bought) {
      EXPECT_EQ(g.TextAt("Menu/TopBar/Cash/Value"), std::to_string(after));
      EXPECT_TRUE(g.Shown(std::string(kCards) + "Heli02/Owned"));
      g.handler().Load();  // and the file holds it
      EXPECT_TRUE(g.handler().GetJetByID("Heli02")->bought);
      EXPECT_EQ(g.handler().data.selectedHeliIndex, 1);
    }
  }
}

TEST(Hangar, TheVideoButtonCountsUnderTheHelicoptersOwnKeyAndUnlocksIt) {
  DataFolder folder;
  MenuGame g(folder.path);
  g.sim->engine().GetPrefs().SetInt("jet", 9);  // a bare key is nobody's
  auto catalogue = RuntimeResources::Instance();
  const int needed = catalogue->GetJetById("Heli02")->adPrice;
  ASSERT_GE(needed, 1);
  g.sim->engine().GetPrefs().SetInt("jet_Heli02", needed - 1);
  OpenFromMenu(g);
  g.Tap("Menu/Hangar/Next");
  g.sim->GameSeconds(1.5);
  RewardedButton& video = *g.hangar().buyWithAdBtn.Get();
  EXPECT_EQ(video.rewardString, "jet_Heli02");
  EXPECT_EQ(g.TextAt("Menu/Hangar/Actions/VideoButton/Counter"), fmt::format("{}/{}", needed - 1, needed));
  // one more video: the counter reaches the price and the helicopter is granted, owned on its card
  g.Tap("Menu/Hangar/Actions/VideoButton");
  EXPECT_EQ(g.ads().rewardType, RewardType::jet);
  EXPECT_EQ(g.ads().currentRewarded.Get(), &video);
  g.sim->GameSeconds(7);
  EXPECT_TRUE(g.handler().GetJetByID("Heli02")->bought);
  EXPECT_TRUE(g.Shown(std::string(kCards) + "Heli02/Owned"));
  EXPECT_TRUE(g.Shown("Menu/Hangar/Actions/PlayButton"));
  EXPECT_FALSE(g.Shown("Menu/Hangar/Actions/VideoButton"));
  EXPECT_EQ(g.handler().data.selectedHeliIndex, 1);
  EXPECT_EQ(g.sim->engine().GetPrefs().GetInt("jet"), 9);  // untouched
}

}  // namespace
}  // namespace sky::menutest
