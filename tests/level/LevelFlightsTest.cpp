// Each kind of level flown by a catalogue helicopter in the real gameplay scene: the autopilot reads the live
// checkpoint chain of the running level (what is switched on now) and flies it as a player would, through the
// four axes and the HUD's buttons, until the level completes. Rings and the race, stars with the balloons and the
// landing pad, the fire and the rescue are levels of the second chapter (its chase follows a moving aircraft,
// which takes the level QA's pilot: tests/qa); the sling carries a crate across the level plain.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "GameplayFlight.h"
#include "level/Mission.h"
#include "objectives/CargoAttachment.h"
#include "objectives/CheckPoints.h"
#include "objectives/Civillian.h"
#include "objectives/HookOnGround.h"
#include "platform/render/LineRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "platform/render/ParticleSystem.h"

namespace sky::test {
namespace {

constexpr int kObjectivesChapter = 1;

// The centre of a checkpoint's volume, in the world.
Vec3 Centre(Node& node) {
  Vec3 c = node.GetTransform().Position();
  if (auto* box = node.Get<BoxCollider>()) c += node.GetTransform().Rotation() * box->center;
  return c;
}

// The lowest and highest points, in the world, of a node's drawn model (its bounds' corners as the node is posed).
std::pair<float, float> DrawnSpanY(const Node& node, const render::Model& model) {
  const auto bounds = model.meshes.at(0)->LocalBounds();
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                      (i & 4) ? bounds.max.z : bounds.min.z);
    const float y = (node.GetTransform().Position() + node.GetTransform().Rotation() * corner).y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return {low, high};
}

const render::Model& ContentModel(const char* file) {
  static std::map<std::string, render::Model> loaded;
  render::Model& m = loaded[file];
  if (m.meshes.empty()) {
    std::string error;
    EXPECT_TRUE(render::LoadModel(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "models" / file, m, &error)) << error;
  }
  return m;
}

// A lifted person hangs under the drawn hook as a winched person does: on the line's end, their head below the
// hook's lowest point and close under it, not standing on the hook nor dropped far below it.
bool HangsUnderTheHook(const Node& person, const Node& lineEnd) {
  const Node* hook = nullptr;
  for (const Node* child : lineEnd.Children())
    if (const auto* drawn = child->Get<MeshRenderer>(); drawn && drawn->mesh == "rescue_hook.glb") hook = child;
  if (!hook || person.Parent() != &lineEnd || !person.ActiveInHierarchy()) return false;
  const float hookLow = DrawnSpanY(*hook, ContentModel("rescue_hook.glb")).first;
  const auto [feet, top] = DrawnSpanY(person, ContentModel("civilian.glb"));
  const Vec3 p = person.GetTransform().Position(), h = hook->GetTransform().Position();
  return top < hookLow && top > hookLow - 0.5f && feet < top - 1.5f &&
         glm::length(glm::vec2(p.x - h.x, p.z - h.z)) < 0.8f;
}

struct Visit {
  std::vector<std::string> passed;  // checkpoint kinds in the order flown
  int rescued = 0;
  float hookOffRest = 0;  // furthest the hook was from its rest point after a pull
  int hungOnHook = 0;     // people seen hanging under the drawn hook, under the helicopter, through their pull
  bool sprayed = false;   // the water spray ran over the fire
};

// Flies whatever the level has switched on, one target at a time, until it ends or `seconds` pass.
Visit FlyTheLevel(GameplayFlight& g, double seconds) {
  Visit visit;
  std::set<const Node*> done;
  Node* level = g.gm().theLevel.Get();
  const double end = g.sim.time().GameTime() + seconds;
  g.pilot->TakeOff();
  g.Fly(60);
  while (g.Playing() && g.sim.time().GameTime() < end && !g.heli().hasCrashed) {
    // civilians first: hover in the column over them until they are on the rope
    Civillian* stranded = nullptr;
    for (Civillian* c : level->GetAllInChildren<Civillian>(false))
      if (!done.count(&c->GetNode())) {
        stranded = c;
        break;
      }
    if (stranded) {
      done.insert(&stranded->GetNode());
      Node* person = stranded->person.Get();  // outlives the civilian: it stays, hidden, on the hook
      Vec3 over = stranded->GetNode().GetTransform().Position();
      g.pilot->HoverOver(over, over.y + 14, 14);  // 5 s in the column, then the pull
      bool hung = false, offHook = false;
      double hangingSince = -1;
      const double until = g.sim.time().GameTime() + 90;
      while (!g.pilot->Idle() && g.sim.time().GameTime() < until && g.Playing()) {
        g.sim.Frames(1);
        const Node* hook = g.heli().attachmentPoint.Get();
        const bool on = hook && person && person->Parent() == hook && person->ActiveInHierarchy();
        // once hooked on (a second into it), the person hangs under the hook every frame until hidden
        if (on && hangingSince < 0) hangingSince = g.sim.time().GameTime();
        if (on && g.sim.time().GameTime() > hangingSince + 1.05) {
          hung = hung || HangsUnderTheHook(*person, *hook);
          if (!HangsUnderTheHook(*person, *hook) || hook->GetTransform().Position().y > g.At().y - 2) offHook = true;
        }
      }
      visit.hungOnHook += hung && !offHook ? 1 : 0;
      ++visit.rescued;
      if (Node* hook = g.heli().attachmentPoint.Get())
        visit.hookOffRest = std::max(visit.hookOffRest, glm::length(hook->GetTransform().LocalPosition()));
      continue;
    }
    CheckPoints* next = nullptr;
    for (CheckPoints* cp : level->GetAllInChildren<CheckPoints>(false))
      if (!done.count(&cp->GetNode()) && cp->setCheckPoint != CheckPointType::SpecialMission) {
        next = cp;
        break;
      }
    if (!next) {
      g.sim.Frames(1);
      continue;
    }
    done.insert(&next->GetNode());
    visit.passed.push_back(std::string(kCheckPointTypeNames[static_cast<size_t>(next->setCheckPoint)]));
    const Vec3 at = Centre(next->GetNode());
    switch (next->setCheckPoint) {
      case CheckPointType::FinalLanded:
        g.pilot->FlyTo(at);
        g.pilot->Land(at);
        break;
      case CheckPointType::FillAeria:
      case CheckPointType::theChase:
        g.pilot->HoverOver(at, at.y, 30);  // inside the volume while the bar fills
        if (next->setCheckPoint == CheckPointType::FillAeria) {
          // over the fire the spray runs: water particles falling, with its sound
          while (g.Playing() && !g.pilot->Idle() && !(g.heli().water.Get() && g.heli().water->ActiveInHierarchy()))
            g.sim.Frames(1);
          Node* water = g.heli().water.Get();
          visit.sprayed = water && water->ActiveInHierarchy() && water->GetInChildren<ParticleSystem>() &&
                          water->Get<AudioSource>() && water->Get<AudioSource>()->IsPlaying();
        }
        break;
      default: g.pilot->FlyThrough(at);
    }
    g.Fly(end - g.sim.time().GameTime());
  }
  return visit;
}

struct LevelCase {
  const char* name;
  int level;
  int heli;
  std::vector<std::string> kinds;  // the checkpoint kinds it must fly through, in order
  int rescues = 0;
  bool fire = false;  // the water sprays over a fire on the way
};

class LevelFlights : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelFlights, TheCatalogueHelicopterFliesTheLevelToCompletion) {
  const LevelCase& c = GetParam();
  GameplayFlight g;
  g.Start(kObjectivesChapter, c.level, c.heli);
  // This pilot takes its time over each objective; whether the countdown leaves room is the level QA's check.
  if (Mission* mission = g.gm().TheMission()) mission->StopMissionTimer();
  const Visit visit = FlyTheLevel(g, 300);
  EXPECT_FALSE(g.heli().hasCrashed) << "at " << g.At().x << " " << g.At().y << " " << g.At().z;
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed)
      << "still " << g.pilot->Current() << " at " << g.At().x << " " << g.At().y << " " << g.At().z;
  EXPECT_EQ(visit.passed, c.kinds);
  EXPECT_LE(g.pilot->EngineSwitches(), 1);  // the take-off's only
  EXPECT_EQ(visit.rescued, c.rescues);
  EXPECT_EQ(visit.hungOnHook, c.rescues);
  EXPECT_EQ(g.hud().PickUpCount(), c.rescues);
  EXPECT_LT(visit.hookOffRest, 0.05f);  // back at its rest point between pulls
  EXPECT_EQ(visit.sprayed, c.fire);
  EXPECT_EQ(g.hud().isEngine->IsOn(), g.heli().isEngine);  // switched through the HUD's toggle
}

const std::vector<LevelCase> kLevels = {
    {"RingsAndRace", 2, 1, {"AirRace", "Flag", "Flag", "Flag", "Star", "Flag", "Flag", "Flag", "Final"}},
    {"StarsBalloonsAndPad",
     3,
     2,
     {"Star", "HotAirBalloon", "Star", "HotAirBalloon", "Star", "HotAirBalloon", "Action", "FinalLanded"}},
    {"Fire", 1, 0, {"Flag", "Flag", "FireAeria", "FillAeria"}, 0, true},
    {"Rescue", 4, 3, {"CrashSite", "FinalLanded"}, 3},
};

std::string LevelName(const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(ObjectivesChapter, LevelFlights, ::testing::ValuesIn(kLevels), LevelName);

// Parked on the start pad, each catalogue helicopter's winch hook (which hangs metres under the skids) lies on
// the pad with the line drawn down to it, not inside the ground; in flight it hangs at the line's end again.
// Only the drawing moves: the line's end, which the pulls move, stays at its rest point throughout.
TEST(RescueHook, LiesOnTheGroundParkedAndHangsAtTheLineEndInFlight) {
  for (int heli = 0; heli < 6; ++heli) {
    SCOPED_TRACE(heli);
    GameplayFlight g;
    g.Start(kObjectivesChapter, 4, heli);
    Node* end = g.heli().attachmentPoint.Get();
    ASSERT_NE(end, nullptr);
    auto* hook = end->GetInChildren<HookOnGround>();
    ASSERT_NE(hook, nullptr);
    auto* line = g.gm().line.Get() ? g.gm().line->Get<LineRenderer>() : nullptr;
    ASSERT_NE(line, nullptr);
    const Node& drawn = hook->GetNode();
    g.sim.Frames(2);
    ASSERT_TRUE(g.heli().isGrounded);
    const Vec3 at = drawn.GetTransform().Position();
    const float ground = g.Surface({at.x, at.y + 10, at.z});
    EXPECT_LT(end->GetTransform().Position().y, ground - 1);  // the line's end itself is down in the ground
    EXPECT_TRUE(hook->Resting());
    EXPECT_GT(DrawnSpanY(drawn, ContentModel("rescue_hook.glb")).first, ground - 0.06f);
    EXPECT_LT(DrawnSpanY(drawn, ContentModel("rescue_hook.glb")).first, ground + 0.3f);  // on it, not floating
    ASSERT_EQ(line->positions.size(), 2u);
    EXPECT_LT(glm::distance(line->positions[1], at), 0.05f);
    EXPECT_EQ(end->GetTransform().LocalPosition(), Vec3(0));

    g.pilot->TakeOff();
    g.Fly(30);
    ASSERT_GT(g.At().y - g.Surface(g.At()), 12);
    EXPECT_FALSE(hook->Resting());
    EXPECT_EQ(drawn.GetTransform().LocalPosition(), Vec3(0));
    EXPECT_LT(glm::distance(line->positions[1], end->GetTransform().Position()), 0.5f);
    EXPECT_EQ(end->GetTransform().LocalPosition(), Vec3(0));
  }
}

// The cargo lifter slings a crate from one spot of the level plain to another through the HUD's cargo button.
TEST(CargoFlight, TheSlingLiftsACrateCarriesItAndSetsItDownWhereReleased) {
  GameplayFlight g;
  g.Start(0, 1, 4);  // the flight school's open plain
  Node* crate = g.sim.engine().Spawn(g.sim.engine().GetTemplate("objectives/CargoCrate"));
  ASSERT_NE(crate, nullptr);
  const Vec3 start = g.At();
  const Vec3 pick = start + Vec3(40, 0, 0), drop = start + Vec3(40, 0, 110);
  const float ground = g.Surface({pick.x, 200, pick.z});
  crate->GetTransform().SetPosition({pick.x, ground, pick.z});
  auto* sling = g.gm().playerHeli->GetInChildren<CargoAttachment>();
  ASSERT_NE(sling, nullptr);
  sling->cargo = Ref<Node>(crate);

  g.pilot->TakeOff(ground + 20);
  g.pilot->HoverOver(pick, ground + 6, 3);
  ASSERT_TRUE(g.Fly(120)) << "still " << g.pilot->Current();
  g.hud().OnCargoButton();
  ASSERT_TRUE(sling->IsCargoAttached());
  g.pilot->HoverOver(pick, ground + 18, 4);  // lift it clear
  g.pilot->FlyTo(drop, ground + 18);
  g.pilot->HoverOver(drop, ground + 8, 4);
  ASSERT_TRUE(g.Fly(180)) << "still " << g.pilot->Current();
  EXPECT_LT(glm::length(crate->GetTransform().Position() - g.At()), 12.0f);  // it came along
  g.hud().OnCargoButton();
  EXPECT_FALSE(sling->IsCargoAttached());
  g.pilot->Hover(4);
  g.Fly(10);
  const Vec3 down = crate->GetTransform().Position();
  EXPECT_LT(glm::length(Vec2(down.x - drop.x, down.z - drop.z)), 8.0f);
  EXPECT_NEAR(down.y, g.Surface(down + Vec3(3, 0, 0)), 1.0f);  // on the ground beside it
  EXPECT_LT(glm::length(crate->Get<RigidBody>()->Velocity()), 0.2f);
  EXPECT_FALSE(g.heli().hasCrashed);
}

}  // namespace
}  // namespace sky::test
