// The sounds of the rescue line and of water, heard in the real gameplay scene with catalogue helicopters flown
// by the autopilot: the winch runs while the rescue line pays out and reels in and stops when it rests; water
// sprayed on the sea, a crate dropped into it (which then floats) and the helicopter going in make a splash, the spray over land
// none.
#include <cmath>
#include <algorithm>
#include <vector>

#include "GameplayFlight.h"
#include "objectives/CargoAttachment.h"
#include "objectives/Civillian.h"
#include "objectives/SlingLoad.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/WaterSurface.h"

namespace sky::test {
namespace {

constexpr int kObjectivesChapter = 1;
constexpr int kRescueLevel = 4;

int Playing(GameplayFlight& g, const char* clip) { return g.sim.engine().System<AudioSystem>().PlayingCount(clip); }

// What the winch did over one stretch of flight, frame by frame.
struct WinchLog {
  int starts = 0;                  // times it started playing
  bool heardPayingOut = false;     // playing while the line grew
  bool heardReelingIn = false;     // playing while the line shortened
  bool heardWithLineStill = false; // playing after the line had held its length for half a second
  float longest = 0;               // the longest the line was, metres
};

TEST(SoundsInPlay, TheWinchRunsWhileTheRescueLinePaysOutAndReelsInAndStopsWhenItRests) {
  GameplayFlight g;
  g.Start(kObjectivesChapter, kRescueLevel, 3);
  Node* level = g.gm().theLevel.Get();
  ASSERT_NE(level, nullptr);
  auto civilians = level->GetAllInChildren<Civillian>(false);
  ASSERT_FALSE(civilians.empty());
  Node* top = g.heli().attachmentPoint_2.Get();
  Node* hook = g.heli().attachmentPoint.Get();
  ASSERT_TRUE(top && hook);
  auto lineLength = [&] { return glm::length(hook->GetTransform().Position() - top->GetTransform().Position()); };
  const float rest = lineLength();

  g.pilot->TakeOff();
  ASSERT_TRUE(g.Fly(60));
  EXPECT_EQ(Playing(g, "winch"), 0) << "no pull yet";

  // In the column over the first civilian: 5 s in the volume, then the hook goes down and comes back up.
  const Vec3 over = civilians.front()->GetNode().GetTransform().Position();
  g.pilot->HoverOver(over, over.y + 14, 16);
  WinchLog log;
  float before = lineLength();
  double stillSince = g.sim.time().GameTime();
  bool wasPlaying = false;
  while (!g.pilot->Idle() && g.Playing()) {
    g.sim.Frames(1);
    const float now = lineLength();
    const float rate = (now - before) / g.sim.time().DeltaTime();
    before = now;
    const bool playing = Playing(g, "winch") > 0;
    if (std::abs(rate) > 0.05f) stillSince = g.sim.time().GameTime();
    log.starts += playing && !wasPlaying;
    wasPlaying = playing;
    log.heardPayingOut |= playing && rate > 0.5f;
    log.heardReelingIn |= playing && rate < -0.5f;
    log.heardWithLineStill |= playing && g.sim.time().GameTime() - stillSince > 0.5;
    log.longest = std::max(log.longest, now);
  }
  EXPECT_GT(log.longest, rest + 3.0f) << "the hook went down to the civilian";
  EXPECT_NEAR(lineLength(), rest, 0.05f) << "and came back up";
  EXPECT_TRUE(log.heardPayingOut);
  EXPECT_TRUE(log.heardReelingIn);
  EXPECT_EQ(log.starts, 1) << "one run of the winch: down and straight back up";
  EXPECT_FALSE(log.heardWithLineStill);
  EXPECT_EQ(Playing(g, "winch"), 0);
}


// Splash sounds started since the last call: one-shot sources come and go (a new one may take a gone one's
// memory, so they are told apart by reference), and each is counted once.
struct SplashCounter {
  std::vector<Ref<AudioSource>> seen;
  int Count(GameplayFlight& g) {
    std::erase_if(seen, [](const Ref<AudioSource>& r) { return r.IsNull(); });
    int fresh = 0;
    for (AudioSource* s : g.sim.engine().FindObjectsOfType<AudioSource>()) {
      if (s->clip.name != "splash" || !s->IsPlaying()) continue;
      if (std::find(seen.begin(), seen.end(), Ref<AudioSource>(s)) != seen.end()) continue;
      seen.emplace_back(s);
      ++fresh;
    }
    return fresh;
  }
};

// Runs `seconds` of game time and counts the splashes started meanwhile.
int SplashesOver(GameplayFlight& g, SplashCounter& counter, double seconds, double* firstAt = nullptr) {
  const double start = g.sim.time().GameTime();
  int n = 0;
  while (g.sim.time().GameTime() < start + seconds) {
    g.sim.Frames(1);
    const int fresh = counter.Count(g);
    if (fresh && n == 0 && firstAt) *firstAt = g.sim.time().GameTime() - start;
    n += fresh;
  }
  return n;
}

TEST(SoundsInPlay, SprayOnTheSeaACrateDroppedInAndTheHelicopterGoingInSplashButSprayOnLandDoesNot) {
  GameplayFlight g;
  g.Start(0, 0, 4);  // the cargo lifter
  auto* sea = g.sim.engine().FindObjectOfType<WaterSurface>();
  ASSERT_NE(sea, nullptr);
  const float waterLevel = sea->GetTransform().Position().y;
  Node* spray = g.heli().water.Get();
  ASSERT_NE(spray, nullptr);
  SplashCounter splashes;

  // A crate on the sling, and the spray tried over the level plain first: water on grass makes no splash.
  Node* crate = g.sim.engine().Spawn(g.sim.engine().GetTemplate("objectives/CargoCrate"));
  ASSERT_NE(crate, nullptr);
  const Vec3 pick(40, 0, 0);
  const float ground = g.Surface({pick.x, 200, pick.z});
  ASSERT_GT(ground, waterLevel + 2);
  crate->GetTransform().SetPosition({pick.x, ground, pick.z});
  auto* sling = g.gm().playerHeli->GetInChildren<CargoAttachment>();
  ASSERT_NE(sling, nullptr);
  sling->cargo = Ref<Node>(crate);
  g.pilot->TakeOff(ground + 20);
  g.pilot->HoverOver(pick, ground + 6, 3);
  ASSERT_TRUE(g.Fly(120)) << "still " << g.pilot->Current();
  spray->SetActive(true);  // as a fire's fill area switches it on
  EXPECT_EQ(SplashesOver(g, splashes, 4), 0);
  spray->SetActive(false);
  g.hud().OnCargoButton();
  ASSERT_TRUE(sling->IsCargoAttached());

  // Out over the sea with the crate.
  const Vec3 target = g.NearestSea(g.At(), waterLevel, 4);
  ASSERT_GT(glm::length(target), 1.0f) << "no sea found";
  const float hoverHeight = waterLevel + 22;
  g.pilot->HoverOver(pick, ground + 18, 3);  // lift it clear
  g.pilot->FlyTo(target, hoverHeight);
  g.pilot->HoverOver(target, hoverHeight, 20);
  ASSERT_TRUE(g.Fly(400)) << "still " << g.pilot->Current();
  ASSERT_FALSE(g.heli().hasCrashed);
  EXPECT_EQ(SplashesOver(g, splashes, 0.5), 0) << "flying over the sea is silent";

  // The spray on: the first drops land after their fall, then a splash at a steady beat, until it is off.
  g.pilot->Hover(8, hoverHeight);
  spray->SetActive(true);
  double first = -1;
  const int sprayed = SplashesOver(g, splashes, 6, &first);
  spray->SetActive(false);
  EXPECT_GE(first, 1.0) << "the water falls for a while before it splashes";
  EXPECT_LE(first, 3.0);
  EXPECT_GE(sprayed, 4);
  EXPECT_LE(sprayed, 8) << "a beat, not a splash every frame";
  EXPECT_EQ(SplashesOver(g, splashes, 2), 0) << "spray off, no more splashes";

  // The crate let go from the sling: one splash as it goes in, none while it sinks.
  const float crateBefore = crate->GetTransform().Position().y;
  ASSERT_GT(crateBefore, waterLevel + 3);
  g.hud().OnCargoButton();
  ASSERT_FALSE(sling->IsCargoAttached());
  EXPECT_EQ(SplashesOver(g, splashes, 5), 1);
  // It floats where it went in, its base just under the surface, far above the sea floor.
  const Vec3 afloat = crate->GetTransform().Position();
  EXPECT_NEAR(afloat.y, waterLevel - SlingLoad::kDraft, 0.3f);
  EXPECT_LT(glm::length(crate->Get<RigidBody>()->Velocity()), 0.5f);
  EXPECT_LT(g.Surface(afloat), waterLevel - 4);
  EXPECT_EQ(SplashesOver(g, splashes, 3), 0) << "bobbing at the surface is silent";
  EXPECT_NEAR(crate->GetTransform().Position().y, waterLevel - SlingLoad::kDraft, 0.3f);

  // The engine off over the sea: the helicopter drops in with one splash, as it reaches the water.
  g.hud().SetEngineToggle(false);
  ASSERT_FALSE(g.heli().isEngine);
  int heliSplashes = 0;
  float heightAtSplash = 1e9f;
  for (int i = 0; i < 60 * 8; ++i) {
    g.sim.Frames(1);
    if (splashes.Count(g) > 0 && heliSplashes++ == 0) heightAtSplash = g.At().y;
  }
  EXPECT_EQ(heliSplashes, 1);
  EXPECT_LT(heightAtSplash, waterLevel + 1.5f);
  EXPECT_GT(heightAtSplash, waterLevel - 1.0f);
}

}  // namespace
}  // namespace sky::test
