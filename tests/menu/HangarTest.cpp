// The hangar on the real menu scene: the catalogue's models, filtering by the level's type, the snapping
// carousel, buying with cash and the video counter; the carousel clear of its arrows, its cut cards faded and
// every helicopter framed whole between the widgets on every screen shape.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include <fmt/format.h>

#include "MenuGame.h"
#include "menu/HangarFraming.h"
#include "menu/HangarModel.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/base/Prefs.h"
#include "platform/input/PointerRouter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/OpacityGroup.h"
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
    // the drawn parts are the template's own meshes, with no flight model or collider copied along, and
    // without the rescue hook, which hangs metres under the skids on a line drawn only in flight
    const Template& tmpl = g.sim->engine().GetTemplate("heli/" + hm->jetName);
    const Node* hookRest = tmpl.Root().FindChild("HookRest");
    ASSERT_NE(hookRest, nullptr) << hm->jetName;
    auto want = tmpl.Root().GetAllInChildren<MeshRenderer>(true);
    std::erase_if(want, [&](const MeshRenderer* r) {
      for (const Node* n = &r->GetNode(); n; n = n->Parent())
        if (n == hookRest) return true;
      return false;
    });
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

// A box on the screen, in pixels.
struct Box {
  Vec2 lo, hi;
  bool Empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
  Vec2 Centre() const { return (lo + hi) * 0.5f; }
};

Box ScreenBox(const Node& node) {
  const auto c = node.Get<UiRect>()->ScreenCorners();
  Box b{c[0], c[0]};
  for (const Vec2& p : c) b = {glm::min(b.lo, p), glm::max(b.hi, p)};
  return b;
}

Box Cut(const Box& a, const Box& b) { return {glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)}; }

// A finger's tap at a point of the screen, through the pointer routing.
void TapAt(MenuGame& g, Vec2 at) {
  Touch t;
  t.fingerId = 7;
  t.position = t.pressPosition = at;
  t.phase = TouchPhase::Began;
  PointerRouter& router = g.sim->engine().System<InputSystem>().Router();
  router.Route(std::span<const Touch>(&t, 1));
  t.phase = TouchPhase::Ended;
  router.Route(std::span<const Touch>(&t, 1));
}

bool Under(const Node* hit, const Node& card) {
  for (; hit; hit = hit->Parent())
    if (hit == &card) return true;
  return false;
}

// A 16:9 phone, a 20:9 one and a 4:3 tablet.
struct ScreenShape {
  const char* name;
  int width, height;
};
constexpr ScreenShape kScreenShapes[] = {{"16:9", 1280, 720}, {"20:9", 2400, 1080}, {"4:3", 1024, 768}};

// On a 4:3 tablet, a 16:9 phone and a 20:9 one, with the carousel at rest on each card in turn: the arrows
// (at the size they pulse to when pressed) cover no part of a card the player can see, the centred card is seen
// whole, and every card seen in part takes a tap on what is seen of it, which turns the carousel to it.
TEST(Hangar, TheArrowsCoverNoCardAndEveryCardSeenTakesATapAtEveryScreenShape) {
  for (const ScreenShape& screen : kScreenShapes) {
    SCOPED_TRACE(screen.name);
    DataFolder folder;
    MenuGame g(folder.path, screen.width, screen.height);
    OpenFromMenu(g);
    UiSystem& ui = g.sim->engine().System<UiSystem>();
    SwipeJets& carousel = *g.hangar().carousel.Get();
    const std::vector<Node*> cards = carousel.ShownCards();
    ASSERT_EQ(cards.size(), 6u);
    const Box shown = Cut(ScreenBox(carousel.GetNode()),
                          Box{{0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}});
    std::vector<Box> arrows;
    for (const char* arrow : {"Menu/Hangar/Previous", "Menu/Hangar/Next"}) {
      const Box b = ScreenBox(*g.sim->Find(arrow));
      const Vec2 half = (b.hi - b.lo) * 0.5f * 1.1f;  // ButtonAnimation's pulse
      arrows.push_back({b.Centre() - half, b.Centre() + half});
    }
    for (int at = 0; at < static_cast<int>(cards.size()); ++at) {
      SCOPED_TRACE(cards[static_cast<size_t>(at)]->Name() + " centred");
      if (at > 0) g.Tap("Menu/Hangar/Next");
      g.sim->GameSeconds(1.5);
      ASSERT_EQ(g.hangar().currentSelected, at);
      ui.LayOut();
      for (size_t i = 0; i < cards.size(); ++i) {
        const Box frame = ScreenBox(*cards[i]);
        const Box seen = Cut(frame, shown);
        if (static_cast<int>(i) == at) {
          EXPECT_TRUE(seen.lo == frame.lo && seen.hi == frame.hi) << "the centred card is cut off";
        }
        if (seen.Empty()) continue;
        for (const Box& arrow : arrows) EXPECT_TRUE(Cut(seen, arrow).Empty()) << "an arrow covers " << cards[i]->Name();
        EXPECT_TRUE(Under(ui.NodeAt(seen.Centre()), *cards[i])) << cards[i]->Name() << " takes no tap where it is seen";
      }
    }
    // at rest on the last card, a finger's tap on what is seen of the farthest card it shows turns it there
    ui.LayOut();
    size_t farthest = 0;
    while (Cut(ScreenBox(*cards[farthest]), shown).Empty()) ++farthest;
    ASSERT_LT(farthest, cards.size() - 2);  // more than the next card is seen
    TapAt(g, Cut(ScreenBox(*cards[farthest]), shown).Centre());
    g.sim->GameSeconds(1.5);
    EXPECT_EQ(g.hangar().currentSelected, static_cast<int>(farthest));
  }
}

// The box on the screen (pixels, origin bottom-left) of the corners of every drawn part's bounds, over a whole
// turn of the platform.
Box SweptBox(Node& platform, const Node& model, const Camera& camera, Vec2 screen) {
  Box seen{Vec2(1e30f), Vec2(-1e30f)};
  const Quat rest = platform.GetTransform().Rotation();
  for (int step = 0; step < 45; ++step) {
    platform.GetTransform().SetEulerAngles({0, 8.0f * static_cast<float>(step) + 3.0f, 0});
    for (const MeshRenderer* r : model.GetAllInChildren<MeshRenderer>()) {
      for (const MeshRenderer::Part& part : r->Parts()) {
        const render::Bounds& b = part.mesh->LocalBounds();
        for (int c = 0; c < 8; ++c) {
          const Vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
          const Vec3 world = Vec3(r->GetTransform().LocalToWorld() * part.pose * glm::vec4(corner, 1.0f));
          const Vec3 p = camera.WorldToScreenPoint(world, screen.x, screen.y);
          EXPECT_GT(p.z, camera.nearClipPlane);
          const Vec2 at(p.x, screen.y - p.y);
          seen = {glm::min(seen.lo, at), glm::max(seen.hi, at)};
        }
      }
    }
  }
  platform.GetTransform().SetRotation(rest);
  return seen;
}

// The room the widgets leave on the screen: below those `above`, above those `below`, right of those `left`,
// left of those `right`.
Box RoomBetween(MenuGame& g, Vec2 screen, std::initializer_list<const char*> above, std::initializer_list<const char*> below,
                std::initializer_list<const char*> left, std::initializer_list<const char*> right) {
  g.sim->engine().System<UiSystem>().LayOut();
  Box room{{0, 0}, screen};
  for (const char* w : above) room.hi.y = std::min(room.hi.y, ScreenBox(*g.sim->Find(w)).lo.y);
  for (const char* w : below) room.lo.y = std::max(room.lo.y, ScreenBox(*g.sim->Find(w)).hi.y);
  for (const char* w : left) room.lo.x = std::max(room.lo.x, ScreenBox(*g.sim->Find(w)).hi.x);
  for (const char* w : right) room.hi.x = std::min(room.hi.x, ScreenBox(*g.sim->Find(w)).lo.x);
  return room;
}

// On a 4:3 tablet, a 16:9 phone and a 20:9 one, each catalogue helicopter reached through the arrows is seen
// whole over a whole turn of the platform in the room the hangar's widgets leave (under the top bar, the title
// and the level line, above the card strip and its arrows, left of the buttons) and fills a fair share of it;
// back on the main screen it is seen whole between the logo, the reward buttons, the lucky wheel and the
// buttons at the bottom. The camera stays inside the building.
TEST(Hangar, EveryHelicopterIsFramedWholeBetweenTheWidgetsAtEveryScreenShape) {
  for (const ScreenShape& screen : kScreenShapes) {
    SCOPED_TRACE(screen.name);
    DataFolder folder;
    MenuGame g(folder.path, screen.width, screen.height);
    const Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    Node& platform = *g.sim->Find("Hangar3D/Platform");
    Node& eye = *g.sim->Find("Hangar3D/MenuCamera");
    const Camera& camera = *eye.Get<Camera>();
    Box building{Vec2(1e30f), Vec2(-1e30f)};  // the floor plan, inside the walls' thickness
    const Node& hall = *g.sim->Find("Hangar3D/Building");
    for (const MeshRenderer::Part& part : hall.Get<MeshRenderer>()->Parts()) {
      const render::Bounds& b = part.mesh->LocalBounds();
      for (const Vec3& c : {b.min, b.max}) {
        const Vec3 w = hall.GetTransform().TransformPoint(Vec3(part.pose * glm::vec4(c, 1.0f)));
        building = {glm::min(building.lo, Vec2(w.x, w.z)), glm::max(building.hi, Vec2(w.x, w.z))};
      }
    }
    building = {building.lo + 2.0f, building.hi - 2.0f};
    auto expectFramed = [&](const Node& model, const Box& room, bool fills) {
      ASSERT_FALSE(room.Empty());
      ASSERT_TRUE(model.ActiveInHierarchy());
      const Box seen = SweptBox(platform, model, camera, size);
      EXPECT_GE(seen.lo.x, room.lo.x - 1) << "runs off on the left";
      EXPECT_LE(seen.hi.x, room.hi.x + 1) << "runs behind the buttons on the right";
      EXPECT_GE(seen.lo.y, room.lo.y - 1) << "runs behind the widgets below";
      EXPECT_LE(seen.hi.y, room.hi.y + 1) << "runs behind the widgets above";
      const Vec2 share = (seen.hi - seen.lo) / (room.hi - room.lo);
      if (fills) {
        EXPECT_GE(std::max(share.x, share.y), 0.6f) << "looks tiny: " << share.x << " across, " << share.y << " up";
      }
      const Vec3 at = eye.GetTransform().Position();
      EXPECT_TRUE(at.x > building.lo.x && at.x < building.hi.x && at.z > building.lo.y && at.z < building.hi.y)
          << "the camera left the building";
    };
    const auto catalogue = RuntimeResources::Instance();
    OpenFromMenu(g);
    for (size_t i = 0; i < catalogue->jets.size(); ++i) {
      const std::string& name = catalogue->jets[i].jetName;
      SCOPED_TRACE(name);
      const Node& model = *g.sim->Find("Hangar3D/Platform/" + name);
      // the hangar opens on the saved helicopter, the first
      for (size_t k = 0; k < i; ++k) g.Tap("Menu/Hangar/Next");
      g.sim->GameSeconds(1.5);
      ASSERT_EQ(g.hangar().currentSelected, static_cast<int>(i));
      expectFramed(model,
                   RoomBetween(g, size, {"Menu/TopBar", "Menu/Hangar/Title", "Menu/Hangar/ForLevel", "Menu/Hangar/Back"},
                               {"Menu/Hangar/Carousel", "Menu/Hangar/Previous", "Menu/Hangar/Next"}, {},
                               {"Menu/Hangar/Actions/PlayButton", "Menu/Hangar/Actions/SelectButton",
                                "Menu/Hangar/Actions/BuyButton", "Menu/Hangar/Actions/VideoButton"}),
                   true);
      g.Tap("Menu/Hangar/Back");
      g.sim->GameSeconds(1.5);
      expectFramed(model,
                   RoomBetween(g, size, {"Menu/TopBar", "Menu/Main/Logo", "Menu/Main/Subtitle"},
                               {"Menu/Main/PlayButton", "Menu/Main/HangarButton", "Menu/Main/MoreButton",
                                "Menu/Main/RateButton", "Menu/Main/PrivacyButton"},
                               {"Menu/Main/Rewards/FreeCash", "Menu/Main/Rewards/FreeGold", "Menu/Main/Rewards/FreeFuel",
                                "Menu/Main/Rewards/FreeSpin"},
                               {"Menu/Main/LuckyWheelButton", "Menu/Main/MoreButton"}),
                   false);
      OpenFromMenu(g);
    }
  }
}

// The strip's ends do not read as a cut: with the carousel at rest on each card in turn, a card seen whole is
// opaque, one cut by an end of the strip is faded, the more the less of it is seen, and a card half gone is faint.
TEST(Hangar, CardsCutByTheStripsEndsFadeOutAndWholeOnesStayOpaque) {
  for (const Vec2& size : {Vec2(1280, 720), Vec2(1024, 768)}) {
    SCOPED_TRACE(size.x);
    DataFolder folder;
    MenuGame g(folder.path, static_cast<int>(size.x), static_cast<int>(size.y));
    OpenFromMenu(g);
    SwipeJets& carousel = *g.hangar().carousel.Get();
    const std::vector<Node*> cards = carousel.ShownCards();
    const Box strip = ScreenBox(carousel.GetNode());
    int cut = 0;
    for (size_t at = 0; at < cards.size(); ++at) {
      if (at > 0) g.Tap("Menu/Hangar/Next");
      g.sim->GameSeconds(1.5);
      g.sim->engine().System<UiSystem>().LayOut();
      for (Node* card : cards) {
        const Box frame = ScreenBox(*card);
        const Box seen = Cut(frame, strip);
        if (seen.Empty()) continue;
        const float shown = (seen.hi.x - seen.lo.x) / (frame.hi.x - frame.lo.x);
        const float alpha = OpacityGroup::EffectiveAlpha(*card) / OpacityGroup::EffectiveAlpha(g.hangar().GetNode());
        SCOPED_TRACE(card->Name() + " with " + std::to_string(at) + " centred");
        if (shown > 0.999f) {
          EXPECT_NEAR(alpha, 1.0f, 1e-3f);
        } else {
          ++cut;
          EXPECT_LT(alpha, shown);
          if (shown < 0.5f) {
            EXPECT_LT(alpha, 0.2f);
          }
        }
      }
    }
    EXPECT_GT(cut, 0);  // the strip does cut cards on this screen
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
