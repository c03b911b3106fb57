// Crashes a player can fly into, in the real gameplay scene with a catalogue helicopter: the engine switched off
// at cruise height, and a full-speed flight into the hospital's wall. Both end the level through the crash rule,
// with the explosions (particles and sound) at the rotors and the wreck on fire.
#include "GameplayFlight.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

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

void ExpectCrashEndsTheLevel(GameplayFlight& g) {
  ASSERT_TRUE(g.heli().hasCrashed) << "at " << g.At().x << " " << g.At().y << " " << g.At().z << ", speed "
                                   << g.heli().currentSpeed;
  EXPECT_EQ(LiveExplosions(g), 2);  // one at each rotor
  Node* fire = g.heli().fire.Get();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->ActiveInHierarchy());
  ASSERT_NE(fire->Get<ParticleSystem>(), nullptr);
  EXPECT_TRUE(g.UntilEnded(5));
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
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

}  // namespace
}  // namespace sky::test
