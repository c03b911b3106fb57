// Crashes a player can fly into, in the real gameplay scene with a catalogue helicopter: the engine switched off
// at cruise height, and a full-speed flight into the hospital's wall. Both end the level through the crash rule,
// with the explosions (particles and sound) at the rotors and the wreck on fire. Going down into the sea ditches
// the helicopter: a crash at any speed, with its splash and no fire; hovering low over the water does not. A crash
// onto a level's landing pad fails the level like any other.
#include "GameplayFlight.h"
#include "heli/BladeController.h"
#include "core/DataHandler.h"
#include "level/Mission.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WaterSurface.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

// Live crash explosions spawned by the crash sequence, with their burst and their sound.
int LiveExplosions(GameplayFlight& g) {
  int n = 0;
  for (AudioSource* sound : g.sim.engine().FindObjectsOfType<AudioSource>()) {
    Node& node = sound->GetNode();
    if (node.Name() == "CrashExplosion" && sound->clip.name == "crash" && sound->clip && node.Get<ParticleSystem>()) ++n;
  }
  return n;
}

// The rotors a crash tore off, as they fall: never under the ground (or the sea floor) below them.
struct TornRotors {
  GameplayFlight& g;
  float deepestUnder = -1e9f;  // metres the lower of the two went under the ground, at worst
  void Watch() {
    for (BladeController* rotor : {g.heli().MainBlade.Get(), g.heli().SubBlade.Get()}) {
      const Vec3 at = rotor->GetTransform().Position();
      deepestUnder = std::max(deepestUnder, g.Surface(Vec3(at.x, 1000, at.z)) - at.y);
    }
  }
  // Both at rest by now.
  void ExpectResting() {
    for (BladeController* rotor : {g.heli().MainBlade.Get(), g.heli().SubBlade.Get()}) {
      auto* body = rotor->GetNode().Get<RigidBody>();
      ASSERT_NE(body, nullptr);
      auto* box = rotor->GetNode().Get<BoxCollider>();
      EXPECT_LT(glm::length(body->Velocity()), 0.5f) << rotor->GetNode().Name() << " at " << rotor->GetTransform().Position().x << " " << rotor->GetTransform().Position().y << " " << rotor->GetTransform().Position().z << " box " << (box ? box->size.x : -1) << " " << (box ? box->size.y : -1) << " " << (box ? box->size.z : -1) << " body " << (box ? (void*)box->AttachedRigidBody() : nullptr) << " vs " << (void*)body << " reg " << (box && box->IsRegistered())  << " v " << body->Velocity().x << " " << body->Velocity().y << " " << body->Velocity().z << " heli " << g.At().x << " " << g.At().y << " " << g.At().z << " parent " << (rotor->GetNode().Parent() ? rotor->GetNode().Parent()->Name() : "none");
    }
    EXPECT_LT(deepestUnder, 0.5f) << "a rotor fell through the ground";
  }
};

// The farthest live particle of the effects named `effect` (their roots' name) from the helicopter, metres:
// a burst goes off where the crash is, not where the effect's template stood.
float FarthestParticle(GameplayFlight& g, const std::string& effect) {
  float farthest = 0;
  for (ParticleSystem* p : g.sim.engine().FindObjectsOfType<ParticleSystem>()) {
    Node* root = &p->GetNode();
    while (root->Parent()) root = root->Parent();
    if (root->Name() != effect || !p->Simulation()) continue;
    for (const auto& particle : p->Simulation()->Particles())
      farthest = std::max(farthest, glm::length(particle.position - g.At()));
  }
  return farthest;
}

void ExpectCrashEndsTheLevel(GameplayFlight& g) {
  ASSERT_TRUE(g.heli().hasCrashed) << "at " << g.At().x << " " << g.At().y << " " << g.At().z << ", speed "
                                   << g.heli().currentSpeed;
  EXPECT_EQ(LiveExplosions(g), 2);  // one at each rotor
  g.sim.Frames(1);
  EXPECT_LT(FarthestParticle(g, "CrashExplosion"), 30.0f);
  Node* fire = g.heli().fire.Get();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->ActiveInHierarchy());
  ASSERT_NE(fire->Get<ParticleSystem>(), nullptr);
  TornRotors rotors{g};
  for (int i = 0; i < 60 * 5 && g.Playing(); ++i) {
    g.sim.Frames(1);
    rotors.Watch();
  }
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
  // the failure's slow motion, until its screen is up
  for (int i = 0; i < 60 * 4; ++i) {
    g.sim.Frames(1);
    rotors.Watch();
  }
  rotors.ExpectResting();
}

TEST(CrashInPlay, SwitchingTheEngineOffAtCruiseHeightFallsIntoACrash) {
  GameplayFlight g;
  g.Start(0, 0);
  float ground = g.Surface(g.At());
  g.pilot->TakeOff(ground + 60);
  ASSERT_TRUE(g.Fly(60));
  g.hud().SetEngineToggle(false);  // as the player taps the engine toggle
  ASSERT_FALSE(g.heli().isEngine);
  for (int i = 0; i < 60 * 15 && !g.heli().hasCrashed; ++i) g.sim.Frames(1);
  ExpectCrashEndsTheLevel(g);
}

TEST(CrashInPlay, FlyingIntoABuildingAtFullSpeedCrashes) {
  GameplayFlight g;
  g.Start(0, 0);
  Node* hospital = g.sim.Find("World/Places/Town/Hospital");
  ASSERT_NE(hospital, nullptr);
  Vec3 wall = hospital->GetTransform().Position() + Vec3(0, 7, 0);  // half way up its side
  g.pilot->TakeOff();
  ASSERT_TRUE(g.Fly(60));
  // 250 m out, facing the wall, then full speed at the wall's height with no clearance kept
  g.heli().GetTransform().SetPosition(wall + Vec3(0, 0, 250));
  g.heli().Body()->SetVelocity(Vec3(0));
  g.pilot->TurnTo(180);
  ASSERT_TRUE(g.Fly(20));
  g.pilot->minClearance = 0;
  g.pilot->cruiseSpeed = 60;  // more than it can reach: the stick stays fully forward
  g.pilot->FlyThrough(wall);
  for (int i = 0; i < 60 * 40 && !g.heli().hasCrashed && g.Playing(); ++i) g.sim.Frames(1);
  ExpectCrashEndsTheLevel(g);
}

// Level 1.3 ("Touchdown"): through both flags, so the runway's landing pad is live, then over the pad at `height`
// metres above it, `aside` metres off its centre along the runway; the pad's centre.
Vec3 OverTheRunwayPad(GameplayFlight& g, float height, float aside) {
  Node* level = g.gm().theLevel.Get();
  EXPECT_TRUE(level && level->Name() == "Level2_Touchdown");
  Node* flag1 = g.sim.Find("Missions/Chapter0/Level2_Touchdown/Flag1");
  Node* flag2 = g.sim.Find("Missions/Chapter0/Level2_Touchdown/Flag2");
  Node* pad = g.sim.Find("Missions/Chapter0/Level2_Touchdown/RunwayPad");
  EXPECT_TRUE(flag1 && flag2 && pad);
  if (!flag1 || !flag2 || !pad) return Vec3(0);
  // The lesson opens with a shot of the runway; its briefing comes again after it.
  Mission* mission = g.gm().TheMission();
  Node* cutscene = mission && mission->_director.Get() ? mission->_director->GetNode().Parent() : nullptr;
  for (int i = 0; i < 60 * 20 && cutscene && cutscene->ActiveInHierarchy(); ++i) g.sim.Frames(1);
  EXPECT_FALSE(cutscene && cutscene->ActiveInHierarchy());
  g.hud().OnConfirmBreafing();
  g.sim.Frames(1);
  g.pilot->TakeOff();
  g.pilot->FlyThrough(flag1->GetTransform().Position());
  g.pilot->FlyThrough(flag2->GetTransform().Position());
  EXPECT_TRUE(g.Fly(120)) << "still " << g.pilot->Current();
  EXPECT_TRUE(pad->ActiveInHierarchy()) << "the flags lead to the pad";
  const Vec3 centre = pad->GetTransform().Position();
  const Vec3 over = centre + Vec3(0, 0, aside);
  g.pilot->minClearance = 0;
  g.pilot->HoverOver(over, g.Surface(over) + height, 3);
  EXPECT_TRUE(g.Fly(120)) << "still " << g.pilot->Current();
  EXPECT_FALSE(g.heli().hasCrashed);
  return centre;
}

// A wreck that comes to rest on the level's landing pad is still a crash: the level fails, nothing is saved or
// credited as completed. Dropped with the engine off from a hover over the pad, and over its edge.
struct PadCrash {
  const char* name;
  float aside;  // metres off the pad's centre
};

class CrashOntoThePad : public ::testing::TestWithParam<PadCrash> {};

TEST_P(CrashOntoThePad, TheWreckOnTheLandingPadFailsTheLevel) {
  GameplayFlight g;
  g.Start(0, 2);
  const int cash = DataHandler::Instance()->GetData("cash");
  const Vec3 pad = OverTheRunwayPad(g, 90, GetParam().aside);
  g.hud().SetEngineToggle(false);
  bool everOnThePad = false;
  for (int i = 0; i < 60 * 8 && g.Playing(); ++i) {
    g.sim.Frames(1);
    everOnThePad = everOnThePad || (g.heli().hasCrashed && g.gm().wantedSpot && g.heli().isGrounded);
  }
  ASSERT_TRUE(g.heli().hasCrashed) << "at " << g.At().x << " " << g.At().y << " " << g.At().z << " outcome "
                                   << int(g.gm().GetOutcome());
  EXPECT_TRUE(everOnThePad) << "the wreck came to rest " << glm::length(Vec2(g.At().x - pad.x, g.At().z - pad.z))
                            << " m from the pad's centre, outside it";
  EXPECT_TRUE(g.UntilEnded(5));
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
  EXPECT_FALSE(g.gm().isCompleted);
  g.sim.GameSeconds(GameManager::kFailedScreenDelay + 0.5);
  const LevelData& saved = *(*(*DataHandler::Instance()->data.chapters)[0]->c_levels)[2];
  EXPECT_FALSE(saved.l_cleared) << "a wreck does not clear the level";
  EXPECT_EQ(saved.stars, 0);
  EXPECT_EQ(g.gm().lvlRewardCash, 0);
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), cash);
  Node* gameOver = g.hud().gameOver_UI.Get();
  ASSERT_TRUE(gameOver && gameOver->ChildCount() >= 2);
  EXPECT_TRUE(gameOver->Child(0)->ActiveInHierarchy()) << "the failure screen";
  EXPECT_FALSE(gameOver->Child(1)->ActiveInHierarchy()) << "not the completion screen";
  EXPECT_EQ(g.sim.Get<Text>("HUD/GameOver/Failed/Panel/Text")->text, GameManager::kCrashedText);
}

INSTANTIATE_TEST_SUITE_P(Level1_3, CrashOntoThePad,
                         ::testing::Values(PadCrash{"OnItsCentre", 0}, PadCrash{"OnItsEdge", 5.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

// From the failure screen after a crash, a restart is one more flight: one unit of fuel however often the
// button is tapped, and the level comes back fresh (a whole helicopter, playing again).
TEST(CrashInPlay, RestartAfterACrashSpendsOneUnitOfFuelAndFliesAgain) {
  GameplayFlight g;
  g.Start(0, 0);
  g.pilot->TakeOff(g.Surface(g.At()) + 60);
  ASSERT_TRUE(g.Fly(60));
  g.hud().SetEngineToggle(false);
  for (int i = 0; i < 60 * 15 && !g.heli().hasCrashed; ++i) g.sim.Frames(1);
  ASSERT_TRUE(g.heli().hasCrashed);
  ASSERT_TRUE(g.UntilEnded(5));
  g.sim.GameSeconds(GameManager::kFailedScreenDelay + 0.2);
  auto& fuel = g.sim.engine().System<RegeneratingValues>();
  const int before = fuel.GetAmount(RegeneratingValues::kFuel);
  ASSERT_GT(before, 1);
  Button* restart = g.sim.Get<Button>("HUD/GameOver/Failed/Panel/Restart");
  ASSERT_TRUE(restart && restart->GetNode().ActiveInHierarchy());
  restart->onClick.Invoke();
  restart->onClick.Invoke();  // a double tap
  g.sim.GameSeconds(1);
  g.UntilLoaded();
  g.sim.Frames(3);
  EXPECT_EQ(fuel.GetAmount(RegeneratingValues::kFuel), before - 1);
  ASSERT_NE(GameManager::instance.Get(), nullptr);
  EXPECT_TRUE(g.Playing());
  EXPECT_FALSE(g.heli().hasCrashed);
  EXPECT_TRUE(g.heli().MainBlade->GetNode().Parent() == &g.heli().GetNode()) << "a whole helicopter again";
  EXPECT_FALSE(g.heli().fire->ActiveInHierarchy());
}

int PlayingSplashes(GameplayFlight& g) {
  int n = 0;
  for (AudioSource* s : g.sim.engine().FindObjectsOfType<AudioSource>()) n += s->clip.name == "splash" && s->IsPlaying();
  return n;
}

// Live splash bursts the ditching spawned on the water.
int LiveSplashBursts(GameplayFlight& g) {
  int n = 0;
  for (ParticleSystem* p : g.sim.engine().FindObjectsOfType<ParticleSystem>())
    if (Node* parent = p->GetNode().Parent(); parent && parent->Name() == "CrashSplash" && p->ParticleCount() > 0) ++n;
  return n;
}

void ExpectASplashNotAFire(GameplayFlight& g) {
  EXPECT_EQ(LiveExplosions(g), 0) << "no fireball in the sea";
  EXPECT_GE(LiveSplashBursts(g), 4) << "a column and sheets of spray";
  int whumps = 0;
  for (AudioSource* sound : g.sim.engine().FindObjectsOfType<AudioSource>())
    whumps += sound->clip.name == "ditch" && sound->clip && sound->IsPlaying();
  EXPECT_EQ(whumps, 1) << "the sea taking the helicopter, heard once";
  g.sim.Frames(1);
  EXPECT_LT(FarthestParticle(g, "CrashSplash"), 30.0f);
  ASSERT_NE(g.heli().fire.Get(), nullptr);
  EXPECT_FALSE(g.heli().fire->ActiveInHierarchy()) << "nothing burns in the sea";
}

TEST(CrashInPlay, LettingDownSlowlyIntoTheSeaDitchesAndFailsTheLevel) {
  GameplayFlight g;
  g.Start(0, 0);
  const int cash = DataHandler::Instance()->GetData("cash");
  const float waterLevel = g.HoverOverTheSea();
  // The autopilot lets down by the throttle buttons, as a player does, past the surface: far slower than the
  // speed a hard contact crashes at, and nothing solid there to touch. (Held half a metre up: a hover's
  // negative height means "where it is".)
  g.pilot->minClearance = 0;
  g.pilot->Hover(30, waterLevel + 0.5f);
  float speedIn = -1;
  int splashesIn = 0;
  for (int i = 0; i < 60 * 30 && !g.heli().hasCrashed; ++i) {
    g.sim.Frames(1);
    speedIn = g.heli().currentSpeed;
    splashesIn = PlayingSplashes(g);
  }
  ASSERT_TRUE(g.heli().hasCrashed) << "at height " << g.At().y << " over water at " << waterLevel;
  EXPECT_TRUE(g.heli().Ditched());
  EXPECT_LT(speedIn, HeliMainEngine::kCrashSpeed);
  EXPECT_LT(g.At().y, waterLevel + 1.3f + 0.5f) << "the skids went in";
  EXPECT_GT(g.At().y, waterLevel) << "ditched as the skids went in, not once the body was under";
  EXPECT_EQ(splashesIn, 1) << "one splash as it goes in";
  ExpectASplashNotAFire(g);
  EXPECT_TRUE(g.UntilEnded(5));
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
  g.sim.GameSeconds(GameManager::kFailedScreenDelay + 0.5);
  Node* gameOver = g.hud().gameOver_UI.Get();
  ASSERT_TRUE(gameOver && gameOver->ChildCount() >= 2);
  EXPECT_TRUE(gameOver->Child(0)->ActiveInHierarchy()) << "the failure screen";
  EXPECT_FALSE(gameOver->Child(1)->ActiveInHierarchy());
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), cash) << "nothing credited";
}

// However it goes in, the wreck floats low where it went in and stays in sight until the failure screen is up,
// and the rotors torn off sink no further than the sea floor.
struct Ditching {
  const char* name;
  bool engineOff;  // false: let down slowly on the throttle; true: the engine switched off 25 m up
};

class WreckInTheSea : public ::testing::TestWithParam<Ditching> {};

TEST_P(WreckInTheSea, FloatsLowInSightThroughTheFailure) {
  GameplayFlight g;
  g.Start(0, 0);
  const float waterLevel = g.HoverOverTheSea();
  if (GetParam().engineOff) {
    g.hud().SetEngineToggle(false);
  } else {
    g.pilot->minClearance = 0;
    g.pilot->Hover(30, waterLevel + 0.5f);
  }
  for (int i = 0; i < 60 * 30 && !g.heli().hasCrashed; ++i) g.sim.Frames(1);
  ASSERT_TRUE(g.heli().hasCrashed);
  ASSERT_TRUE(g.heli().Ditched());
  const Vec3 wentIn = g.At();
  const float speedIn = g.heli().currentSpeed;
  ExpectASplashNotAFire(g);
  g.sim.GameSeconds(0.5);
  g.hud().SetEngineToggle(false);  // a player tapping the engine off and on again, in vain
  g.hud().SetEngineToggle(true);
  EXPECT_FALSE(g.heli().isEngine);
  EXPECT_FALSE(g.heli().HelicopterSound->IsPlaying()) << "the wreck's engine is silent";
  TornRotors rotors{g};
  float lowestTop = 1e9f, lowest = 1e9f, highest = -1e9f;
  const double settled = g.sim.time().GameTime() + 2;  // after the plunge
  // the crash sequence, the failure's grey slow motion and the failure screen's first second
  for (int i = 0; i < 60 * 8; ++i) {
    g.sim.Frames(1);
    rotors.Watch();
    if (g.sim.time().GameTime() < settled) continue;
    float top = -1e9f;
    for (Vec3 c : g.Corners()) top = std::max(top, c.y);
    lowestTop = std::min(lowestTop, top);
    lowest = std::min(lowest, g.At().y);
    highest = std::max(highest, g.At().y);
  }
  SCOPED_TRACE("went in at " + std::to_string(speedIn) + " m/s");
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
  EXPECT_TRUE(g.hud().gameOver_UI->Child(0)->ActiveInHierarchy()) << "the failure screen";
  EXPECT_EQ(g.sim.Get<Text>("HUD/GameOver/Failed/Panel/Text")->text, GameManager::kDitchedText);
  EXPECT_GT(lowestTop, waterLevel + 0.3f) << "the cabin's roof stays out of the water";
  EXPECT_GT(lowest, waterLevel - 1.3f) << "low in the water, not sunk";
  EXPECT_LT(highest, waterLevel + 0.5f) << "not bobbing high";
  EXPECT_LT(glm::length(g.heli().Body()->Velocity()), 0.3f) << "settled";
  EXPECT_LT(glm::length(Vec2(g.At().x - wentIn.x, g.At().z - wentIn.z)), 6.0f) << "where it went in";
  EXPECT_LT(rotors.deepestUnder, 0.5f) << "a rotor sank through the sea floor";
}

INSTANTIATE_TEST_SUITE_P(Ditchings, WreckInTheSea,
                         ::testing::Values(Ditching{"LetDownSlowly", false}, Ditching{"EngineOffAbove", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A wreck burning ashore that ends up in the sea (here lifted there, as a slide off a quay would bring it) floats
// like a ditched one, and its fire goes out.
TEST(CrashInPlay, ABurningWreckThatReachesTheSeaFloatsAndStopsBurning) {
  GameplayFlight g;
  g.Start(0, 0);
  auto* sea = g.sim.engine().FindObjectOfType<WaterSurface>();
  ASSERT_NE(sea, nullptr);
  const float waterLevel = sea->GetTransform().Position().y;
  const Vec3 offshore = g.NearestSea(g.At(), waterLevel, 8);
  g.pilot->TakeOff(g.Surface(g.At()) + 60);
  ASSERT_TRUE(g.Fly(60));
  g.hud().SetEngineToggle(false);
  for (int i = 0; i < 60 * 15 && !g.heli().hasCrashed; ++i) g.sim.Frames(1);
  ASSERT_TRUE(g.heli().hasCrashed);
  g.sim.GameSeconds(0.5);
  ASSERT_TRUE(g.heli().fire->ActiveInHierarchy());
  g.heli().GetTransform().SetPosition(Vec3(offshore.x, waterLevel + 3, offshore.z));
  g.heli().Body()->SetVelocity(Vec3(0));
  g.sim.GameSeconds(3);
  EXPECT_FALSE(g.heli().fire->ActiveInHierarchy()) << "put out by the sea";
  EXPECT_NEAR(g.At().y, waterLevel, 1.3f) << "afloat";
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
}

TEST(CrashInPlay, HoveringAFewMetresOverTheSeaDoesNotDitch) {
  GameplayFlight g;
  g.Start(0, 0);
  const float waterLevel = g.HoverOverTheSea();
  g.pilot->minClearance = 0;
  g.pilot->Hover(20, waterLevel + 4);  // skids a few metres clear of the waves
  ASSERT_TRUE(g.Fly(40)) << "still " << g.pilot->Current();
  EXPECT_NEAR(g.At().y, waterLevel + 4, 1.5f);
  EXPECT_FALSE(g.heli().hasCrashed);
  EXPECT_TRUE(g.Playing());
}

}  // namespace
}  // namespace sky::test
