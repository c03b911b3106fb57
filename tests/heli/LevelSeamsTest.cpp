// The flight model's seams to the rest of the game: the engine toggle and its sound, what the level flow
// reads through LevelHelicopter, and the crash reaching a level controller known only by its reflected
// field and operation.
#include <gtest/gtest.h>

#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "heli/RegisterHeliTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/InputSystem.h"
#include "platform/content/Template.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Stands in for the level module's controller under its content name, with the same field and operation.
class StandInController : public Component {
 public:
  Ref<Template> crashExplosion;
  int failures = 0;
  static void Reflect(auto& r) {
    r.Field("crashExplosion", &StandInController::crashExplosion);
    r.Op("LevelFailedSequence", &StandInController::Fail);
  }
  void Fail() { ++failures; }
};

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterAudioTypes(r);
  RegisterHeliTypes(r);
  r.Register<StandInController>("GameManager");
}

constexpr const char* kScene = R"({"nodes": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [400, 1, 400], "center": [0, -0.5, 0]}]},
  {"name": "Heli", "template": "TestHeli", "transform": {"position": [0, 1.3, 0]}},
  {"name": "Level", "components": [{"type": "GameManager", "crashExplosion": "TestHeliCrashExplosion"}]}
]})";

TEST(LevelSeams, EngineToggleSwitchesTheRampAndTheSoundWhosePitchFollowsThePower) {
  Sim sim(RegisterAll);
  sim.LoadJson(kScene);
  auto* heli = sim.Get<HeliMainEngine>("Heli");
  auto* sound = sim.Get<AudioSource>("Heli/EngineSound");
  ASSERT_EQ(heli->HelicopterSound.Get(), sound);
  LevelHelicopter& seen = *heli;  // what the level flow and the HUD hold
  EXPECT_TRUE(seen.IsGrounded());
  EXPECT_EQ(seen.RopeTop(), sim.Find("Heli/LineTop"));
  EXPECT_EQ(seen.RopeHook(), sim.Find("Heli/HookRest/LineHook"));
  sim.Frames(1);
  seen.SwitchEngine(true);
  EXPECT_TRUE(heli->isEngine);
  EXPECT_TRUE(sound->IsPlaying());
  sim.GameSeconds(20);
  EXPECT_FALSE(seen.IsGrounded());
  heli->SetEnginePower(60);
  EXPECT_FLOAT_EQ(sound->pitch, 0.6f);
  seen.SwitchEngine(false);
  EXPECT_FALSE(heli->isEngine);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST(LevelSeams, CrashSpawnsTheControllersExplosionAtBothRotorsHeardOnceAndFailsTheLevelAfterThreeSeconds) {
  Sim sim(RegisterAll);
  sim.LoadJson(kScene);
  auto* heli = sim.Get<HeliMainEngine>("Heli");
  auto* level = sim.Get<StandInController>("Level");
  sim.Frames(1);
  Vec3 mainRotor = heli->MainBlade.Get()->GetTransform().Position();
  heli->currentSpeed = 25;
  heli->OnContact(Contact{});
  int explosions = 0, heard = 0;
  bool atMain = false, heardAtMain = false;
  sim.engine().ForEachNode(
      [&](Node& n) {
        if (n.Name() == "CrashExplosion") {
          ++explosions;
          const bool here = glm::length(n.GetTransform().Position() - mainRotor) < 1e-3f;
          const auto* sound = n.Get<AudioSource>();
          const bool playing = sound && sound->IsPlaying();
          atMain = atMain || here;
          heard += playing;
          heardAtMain = heardAtMain || (here && playing);
        }
        return true;
      },
      false);
  EXPECT_EQ(explosions, 2);
  EXPECT_TRUE(atMain);
  EXPECT_EQ(heard, 1) << "one crash, one bang";
  EXPECT_TRUE(heardAtMain);
  sim.GameSeconds(2.9);
  EXPECT_EQ(level->failures, 0);
  sim.GameSeconds(0.2);
  EXPECT_EQ(level->failures, 1);
}

TEST(LevelSeams, AutopilotHandsTheAxesBackWhenDone) {
  Sim sim(RegisterAll);
  sim.LoadJson(kScene);
  auto* heli = sim.Get<HeliMainEngine>("Heli");
  auto* pilot = heli->GetNode().Add<Autopilot>();
  auto& input = sim.engine().System<InputSystem>();
  pilot->TurnTo(30);
  sim.Frames(2);
  EXPECT_NE(input.State().GetAxis("Horizontal"), 0);
  pilot->Clear();
  sim.Frames(2);
  EXPECT_EQ(input.State().GetAxis("Horizontal"), 0);
  input.SetAxis("Vertical", 0.5f);  // the player's (or a test's) own values are left alone afterwards
  sim.Frames(2);
  EXPECT_EQ(input.State().GetAxis("Vertical"), 0.5f);
}

}  // namespace
}  // namespace sky
