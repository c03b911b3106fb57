/*
 * Flies the helicopter in a small simulated scene and checks its power, ground check, events,
 * lift, crash, ditching and engine ramps. Tests load a scene from HeliSceneJson, push input in as
 * axis overrides or set state directly, step the simulation, and read the component's public state
 * back. Most table tests build a fresh Sim for each row, so nothing carries over from the row
 * before. Ground state is measured during a frame, so a test that moves the helicopter has to run
 * frames before it relies on that state.
 */
#include "heli/HeliMainEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "HeliTestScene.h"
#include "platform/input/InputSystem.h"
#include "heli/RegisterHeliTypes.h"
#include "platform/base/Log.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterHeliTypes(r);
  // The scene's Level node asks for its component by this string, so the two names must stay the
  // same.
  r.Register<FakeLevel>("FakeLevel");
}

class HeliTest : public ::testing::Test {
 protected:
  // gtest makes a new fixture object for each test, so each starts with its own simulation; heli
  // and body stay null until Load has run.
  Sim sim{RegisterAll};
  HeliMainEngine* heli = nullptr;
  RigidBody* body = nullptr;

  // A failed ASSERT here only returns from Load, not from the test. A caller that must stop as
  // well wraps the call in ASSERT_NO_FATAL_FAILURE, as FallHardFrom8m does.
  void Load(const HeliSetup& setup) {
    sim.LoadJson(HeliSceneJson(setup));
    heli = sim.Get<HeliMainEngine>("Heli");
    body = sim.Get<RigidBody>("Heli");
    ASSERT_NE(heli, nullptr);
  }
  // Airborne and weightless, so only the flight model moves the helicopter.
  void LoadFloating(float height) {
    Load(At(height));
    body->SetUseGravity(false);
  }
  // A value set here holds over the following frames until it is set again or ClearOverrides drops
  // it.
  InputSystem& Axes() { return sim.engine().System<InputSystem>(); }
  // Also puts x and z back to 0. The ground state still describes the old place until frames have
  // run.
  void Teleport(float height) { heli->GetTransform().SetPosition({0, height, 0}); }
  BladeController& Main() { return *heli->MainBlade.Get(); }
  BladeController& Tail() { return *heli->SubBlade.Get(); }
  // Weightless 8 m over the slab, thrown down at 40 m/s: it hits hard and crashes.
  void FallHardFrom8m() {
    // The box reaches 1 m below the origin, so there are 7 m to fall. The scene's drag of 1 takes
    // about 1 m/s per metre, which leaves roughly 33 m/s at the slab, well over the crash limit of
    // 20. The fall lasts about 0.2 s, so the 0.5 s below includes the hit.
    ASSERT_NO_FATAL_FAILURE(Load(At(8)));
    body->SetUseGravity(false);
    sim.Frames(1);
    body->SetVelocity({0, -40, 0});
    sim.GameSeconds(0.5);
    ASSERT_TRUE(heli->hasCrashed);
  }
};

// The rows pin three clamped lines: main rotor 300 x power and tail rotor 250 x power, both within
// 1200 to 3000, and pitch power / 100 within 0.3 to 0.9. Power 5 gives 1500 and 1250, and its
// pitch of 0.05 is raised to 0.3. Only the outputs are clamped; the power is kept as given.
TEST_F(HeliTest, EnginePowerSetsPitchAndBladeSpeedsThenThePowerUnclamped) {
  Load(At(1));
  // the rotors stand still until the first write
  EXPECT_EQ(Main().BladeSpeed(), 0);
  struct Row {
    float power, main, tail, pitch;
  };
  const Row rows[] = {
      {4, 1200, 1200, 0.3f},    // both at the floor
      {10, 3000, 2500, 0.3f},   // main at the ceiling, tail 10 x 250
      {90, 3000, 3000, 0.9f},
      {5, 1500, 1250, 0.3f},
      {50, 3000, 3000, 0.5f},
      {0, 1200, 1200, 0.3f},    // stopped: never slower than 1200
      {-3, 1200, 1200, 0.3f},   // the power itself may go negative
      {150, 3000, 3000, 0.9f},  // or above 100
  };
  // No frame runs between the write and the checks, so SetEnginePower itself has to update both
  // rotors and the pitch.
  for (const Row& r : rows) {
    heli->SetEnginePower(r.power);
    EXPECT_FLOAT_EQ(Main().BladeSpeed(), r.main) << r.power;
    EXPECT_FLOAT_EQ(Tail().BladeSpeed(), r.tail) << r.power;
    EXPECT_FLOAT_EQ(heli->SoundPitch(), r.pitch) << r.power;
    EXPECT_FLOAT_EQ(heli->EnginePower(), r.power);
  }
}

// The slab's top lies at y 0 and the helicopter is level, so the measured distance equals the
// height of its origin.
TEST_F(HeliTest, GroundCheckMeasuresAlongTheHelicoptersOwnDownAxis) {
  struct Row {
    float height;
    bool grounded;
  };
  // Grounded means strictly less than 5 m: 4.9 still counts, 5.0 does not.
  const Row rows[] = {{1.0f, true}, {4.9f, true}, {5.0f, false}, {60.0f, false}};
  for (const Row& r : rows) {
    Sim local{RegisterAll};
    local.LoadJson(HeliSceneJson(At(r.height)));
    local.Frames(1);
    auto* h = local.Get<HeliMainEngine>("Heli");
    EXPECT_NEAR(h->distanceToGround, r.height, 1e-3) << r.height;
    EXPECT_EQ(h->isGrounded, r.grounded) << r.height;
  }
}

TEST_F(HeliTest, ForwardForceDriftsWithHeightAndStopsAtItsBounds) {
  LoadFloating(400);
  sim.Frames(1);
  EXPECT_FLOAT_EQ(heli->ForwardForce, 10.5f);  // more than 300 over ground: one increment a frame
  sim.Frames(19);
  EXPECT_FLOAT_EQ(heli->ForwardForce, 20.0f);
  sim.Frames(3);
  EXPECT_FLOAT_EQ(heli->ForwardForce, 20.0f);  // held at the maximum
  Teleport(300);                               // 300 or less: back down
  sim.Frames(1);
  EXPECT_FLOAT_EQ(heli->ForwardForce, 19.5f);
  // From 19.5 it takes 19 frames to reach 10; the other 11 show that it holds at the minimum.
  sim.Frames(30);
  EXPECT_FLOAT_EQ(heli->ForwardForce, 10.0f);
}

// When nothing is found below, the fields keep their old values instead of reporting a great
// height. The distance stays 0, which is not above 300, so ForwardForce stays at its minimum too.
TEST_F(HeliTest, NoGroundBelowKeepsTheLastHeightState) {
  Sim local{RegisterAll};
  local.LoadJson(HeliSceneJson(At(50, 40, true, false)));
  local.Frames(3);
  auto* h = local.Get<HeliMainEngine>("Heli");
  EXPECT_TRUE(h->isGrounded);  // its starting value
  EXPECT_EQ(h->distanceToGround, 0);
  EXPECT_EQ(h->ForwardForce, 10);
}

TEST_F(HeliTest, LandAndTakeOffAreAnnouncedOncePerChange) {
  Load(At(1.5f));
  body->SetUseGravity(false);
  int lands = 0, takeOffs = 0;
  // The listeners must be in place before the first frame, because that frame already announces
  // the landing.
  heli->OnLand.AddListener([&] { ++lands; });
  heli->OnTakeOff.AddListener([&] { ++takeOffs; });
  sim.Frames(1);
  EXPECT_EQ(lands, 1);  // starts on the ground: announced in the first frame
  sim.Frames(5);
  EXPECT_EQ(lands, 1);
  Teleport(30);
  // Several frames pass after the change, so a count of 1 shows that the event belongs to the
  // change and is not repeated while the state lasts.
  sim.Frames(4);
  EXPECT_EQ(takeOffs, 1);
  Teleport(1.5f);
  sim.Frames(4);
  EXPECT_EQ(lands, 2);
  EXPECT_EQ(takeOffs, 1);
}

// isGrounded starts out true, so the first measurement at 30 m turns it false. That correction
// must not be announced as a take-off.
TEST_F(HeliTest, StartingInTheAirAnnouncesNothingUntilItLands) {
  LoadFloating(30);
  int events = 0;
  heli->OnLand.AddListener([&] { ++events; });
  heli->OnTakeOff.AddListener([&] { ++events; });
  sim.Frames(10);
  EXPECT_EQ(events, 0);
}

// Aloft, the power moves by 0.003 of its distance to a target each frame: 100 with the stick
// forward, 10 with nothing held. From 20 that gives 20.24 or 19.97. Throttle adds 0.0075 and
// suppresses the pull; de-throttle takes 0.0075 off and leaves the pull working, ending near
// 19.9625.
TEST_F(HeliTest, PowerStepsPerFrameFollowTheControls) {
  struct Row {
    const char* what;
    float height;
    bool engine;
    float vertical, throttle, deThrottle;
    float expected;  // power after one frame from 20
  };
  const Row rows[] = {
      {"stick forward aloft pulls towards 100", 30, true, 1, 0, 0, 20 + (100 - 20) * 0.003f},
      {"nothing held aloft pulls towards 10", 30, true, 0, 0, 0, 20 + (10 - 20) * 0.003f},
      {"throttle adds EngineLift and skips the pull", 30, true, 1, 1, 0, 20.0075f},
      {"throttle works on the ground too", 1.5f, true, 0, 1, 0, 20.0075f},
      {"no pull on the ground", 1.5f, true, 1, 0, 0, 20},
      {"de-throttle aloft, then the pull", 30, true, 0, 0, 1, 19.9925f + (10 - 19.9925f) * 0.003f},
      {"de-throttle does nothing on the ground", 1.5f, true, 0, 0, 1, 20},
      {"throttle needs the engine", 1.5f, false, 0, 1, 0, 20},
  };
  for (const Row& r : rows) {
    Sim local{RegisterAll};
    local.LoadJson(HeliSceneJson(At(r.height)));
    auto* h = local.Get<HeliMainEngine>("Heli");
    local.Get<RigidBody>("Heli")->SetUseGravity(false);
    // This frame replaces the starting ground state with the measured one. The power is set after
    // it, so the result holds exactly one frame's step.
    local.Frames(1);
    h->isEngine = r.engine;
    h->SetEnginePower(20);
    auto& axes = local.engine().System<InputSystem>();
    axes.SetAxis("Vertical", r.vertical);
    axes.SetAxis("throttle", r.throttle);
    axes.SetAxis("deThrottle", r.deThrottle);
    local.Frames(1);
    EXPECT_NEAR(h->EnginePower(), r.expected, 1e-4) << r.what;
  }
}

TEST_F(HeliTest, EngineOffAloftLowersThePowerToZeroAndTheHelicopterSinks) {
  // Load and not LoadFloating: gravity has to stay on for the helicopter to sink.
  Load(At(30));
  sim.Frames(1);
  heli->SetEnginePower(8);
  float start = heli->GetTransform().Position().y;
  float last = heli->EnginePower();
  for (int i = 0; i < 30; ++i) {
    sim.Frames(1);
    // The pull is largest at power 0, where it adds 10 x 0.003 = 0.03, so 0.05 leaves room for it
    // and for little else.
    EXPECT_LE(heli->EnginePower(), last + 0.05f);  // only the small pull towards 10 may add
    EXPECT_GE(heli->EnginePower(), 0.0f);
    last = heli->EnginePower();
  }
  EXPECT_LT(heli->EnginePower(), 0.1f);
  sim.GameSeconds(2);
  EXPECT_LT(heli->GetTransform().Position().y, start - 5);  // it does not climb away
}

TEST_F(HeliTest, PausedGameLeavesThePowerAlone) {
  LoadFloating(30);
  sim.Frames(1);
  heli->isEngine = true;
  heli->SetEnginePower(5);
  Axes().SetAxis("throttle", 1);
  sim.time().SetTimeScale(0);
  // Frames still run at time scale 0. Throttle steps taken in them would add 20 x 0.0075 = 0.15,
  // which the exact comparison would catch.
  sim.Frames(20);
  EXPECT_FLOAT_EQ(heli->EnginePower(), 5);
  heli->isEngine = false;
  Axes().SetAxis("throttle", 0);
  sim.Frames(20);
  EXPECT_FLOAT_EQ(heli->EnginePower(), 5);  // the engine-off drop waits too
  // The engine is still off, so once time runs again a single frame must lower the power.
  sim.time().SetTimeScale(1);
  sim.Frames(1);
  EXPECT_LT(heli->EnginePower(), 5);
}

// A bad setup has to be reported with both the field and the node, and then stay harmless while
// frames run with the engine on.
TEST_F(HeliTest, ModelWithoutPositiveHeightOrRotorIsRejectedAtLoad) {
  struct Row {
    HeliSetup setup;
    const char* field;
  };
  const Row rows[] = {
      {At(30, 0), "effectiveHeight"},
      {At(30, -5), "effectiveHeight"},
      {At(30, 40, false), "MainBlade"},
  };
  for (const Row& r : rows) {
    // The capture must exist before LoadJson, since the errors are logged during loading.
    LogCapture log;
    Sim local{RegisterAll};
    local.LoadJson(HeliSceneJson(r.setup));
    auto* h = local.Get<HeliMainEngine>("Heli");
    h->isEngine = true;
    // The last row has no main rotor, so the setter must also cope with an empty MainBlade.
    h->SetEnginePower(10);
    local.Frames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, r.field)) << r.field;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Heli")) << r.field;
    EXPECT_FALSE(h->Valid());
    Vec3 p = h->GetTransform().Position();
    // Lift depends on height / effectiveHeight, which has no finite value at 0. If a rejected
    // model were still flown, the position could turn into NaN or infinity.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

TEST_F(HeliTest, StickIsHeldWhileGrounded) {
  LoadFloating(30);
  Axes().SetAxis("Horizontal", 0.5f);
  Axes().SetAxis("Vertical", 0.8f);
  sim.Frames(2);
  EXPECT_EQ(heli->GetMovement(), Vec2(0.5f, 0.8f));
  Teleport(1.5f);
  // Released before the next frame runs, so no airborne frame sees the centred stick. One that did
  // would overwrite the movement this test expects to be kept.
  Axes().ClearOverrides();
  sim.Frames(3);
  EXPECT_TRUE(heli->isGrounded);
  EXPECT_EQ(heli->GetMovement(), Vec2(0.5f, 0.8f));  // kept from the last airborne frame
}

// The rotor is not driven with the engine off: a parked helicopter with the stick held (and the values kept
// from touchdown) neither moves nor turns, and settles level on its skids.
TEST_F(HeliTest, EngineOffOnTheGroundTheStickDrivesNoThrustYawOrLean) {
  LoadFloating(30);
  Axes().SetAxis("Horizontal", 1.0f);
  Axes().SetAxis("Vertical", 1.0f);
  sim.Frames(2);
  body->SetUseGravity(true);
  // The box is 2 m tall, so at 1.05 its underside is 5 cm above the slab and gravity sets it down.
  Teleport(1.05f);  // on the slab
  sim.Frames(2);
  ASSERT_TRUE(heli->isGrounded);
  ASSERT_FALSE(heli->isEngine);
  sim.GameSeconds(2);  // levelling out from the lean it landed with
  const Vec3 start = heli->GetTransform().Position();
  const float yaw = heli->GetTransform().EulerAngles().y;
  sim.GameSeconds(5);  // stick still held
  EXPECT_EQ(heli->GetMovement(), Vec2(1.0f, 1.0f));
  const Vec3 end = heli->GetTransform().Position();
  EXPECT_LT(glm::length(Vec2(end.x - start.x, end.z - start.z)), 0.1f);  // driven, it slid ~10 m/s
  // remainder folds the difference into -180 to 180: a turn from 359.9 to 0.1 counts as 0.2
  // degrees and not as -359.8.
  EXPECT_NEAR(std::remainder(heli->GetTransform().EulerAngles().y - yaw, 360.0f), 0.0f, 0.5f);
  EXPECT_NEAR(heli->GetTilting().x, 0.0f, 0.2f);
  EXPECT_NEAR(heli->GetTilting().y, 0.0f, 0.2f);
}

// The fraction is 1 - height / 40, never below 0: 20 m gives 0.5, 30 m gives 0.25, and from 40 m
// up there is none.
TEST_F(HeliTest, LiftFadesToZeroAtEffectiveHeight) {
  struct Row {
    float height;
    float lift;  // fraction of the engine power that becomes acceleration
  };
  const Row rows[] = {{20, 0.5f}, {30, 0.25f}, {40, 0}, {60, 0}};
  for (const Row& r : rows) {
    Sim local{RegisterAll};
    local.LoadJson(HeliSceneJson(At(r.height)));
    auto* h = local.Get<HeliMainEngine>("Heli");
    auto* rb = local.Get<RigidBody>("Heli");
    rb->SetUseGravity(false);
    // Without linear drag the speed after one second equals the acceleration: power 10 at 20 m
    // gives 5 m/s. The scene's drag of 1 would leave only about 63% of that.
    rb->SetDrag(0, 2);
    local.Frames(1);
    h->SetEnginePower(10);
    h->isEngine = true;
    local.engine().System<InputSystem>().SetAxis("throttle", 1);  // keeps the pull away
    local.GameSeconds(1);
    // The tolerance covers the 0.45 of power that the throttle adds over 60 frames and the lift
    // lost while climbing.
    EXPECT_NEAR(rb->Velocity().y, 10 * r.lift, 0.35f) << r.height;
  }
}

TEST_F(HeliTest, CrashNeedsMoreThanTwentyAndHappensOnce) {
  struct Row {
    float speed;
    bool crashes;
  };
  // The limit itself is still survivable; only a speed above 20 crashes.
  const Row rows[] = {{19.0f, false}, {20.0f, false}, {20.01f, true}};
  for (const Row& r : rows) {
    Sim local{RegisterAll};
    local.LoadJson(HeliSceneJson(At(30)));
    local.Get<RigidBody>("Heli")->SetUseGravity(false);
    local.Frames(1);
    auto* h = local.Get<HeliMainEngine>("Heli");
    h->currentSpeed = r.speed;  // the speed of the last frame decides
    // No frame may run between setting the speed and this call, or the measured speed would
    // replace it. The contact is empty, so currentSpeed alone decides.
    h->OnContact(Contact{});
    EXPECT_EQ(h->hasCrashed, r.crashes) << r.speed;
  }
}

TEST_F(HeliTest, HardCollisionStartsTheCrashSequenceOnce) {
  ASSERT_NO_FATAL_FAILURE(FallHardFrom8m());
  Node* mainRotor = &Main().GetNode();
  EXPECT_EQ(mainRotor->Parent(), nullptr);                 // detached
  EXPECT_EQ(Tail().GetNode().Parent(), &heli->GetNode());  // the tail rotor stays
  // The scene gives the rotors no bodies of their own; the crash adds them.
  EXPECT_NE(mainRotor->Get<RigidBody>(), nullptr);
  EXPECT_NE(Tail().GetNode().Get<RigidBody>(), nullptr);
  EXPECT_TRUE(heli->fire.Get()->ActiveSelf());
  EXPECT_FALSE(heli->isEngine);
  EXPECT_TRUE(body->useGravity);  // StopEngine
  auto* level = sim.Get<FakeLevel>("Level");
  heli->currentSpeed = 50;
  heli->OnContact(Contact{});  // a second hard hit changes nothing
  // The failure follows about three seconds after the hit, of which some 0.3 s have already
  // passed. This wait ends near 2.3 s, the next near 3.3 s, and the last leaves time for a second
  // failure to show.
  sim.GameSeconds(2.0);
  EXPECT_EQ(level->failures, 0);
  sim.GameSeconds(1.0);
  EXPECT_EQ(level->failures, 1);
  sim.GameSeconds(4.0);
  EXPECT_EQ(level->failures, 1);
  EXPECT_TRUE(heli->hasCrashed);
}

// Going into the water crashes at any speed, hovering included: the same sequence and failure, but no fire;
// once crashed nothing more happens.
TEST_F(HeliTest, DitchingCrashesAtAnySpeedWithoutFireAndOnce) {
  Load(At(30));
  body->SetUseGravity(false);
  sim.Frames(1);
  // Far below the crash limit of 20, so a crash after this can only come from Ditch.
  ASSERT_LT(heli->currentSpeed, 1.0f);
  heli->Ditch();
  ASSERT_TRUE(heli->hasCrashed);
  EXPECT_TRUE(heli->Ditched());
  EXPECT_EQ(Main().GetNode().Parent(), nullptr);  // the rotor flies off as in any crash
  EXPECT_FALSE(heli->fire.Get()->ActiveSelf());
  heli->Ditch();
  heli->currentSpeed = 50;
  heli->OnContact(Contact{});
  auto* level = sim.Get<FakeLevel>("Level");
  // No time has passed since the first Ditch, so 3.1 s ends just after the three-second delay.
  sim.GameSeconds(3.1);
  EXPECT_EQ(level->failures, 1);
  sim.GameSeconds(4.0);
  EXPECT_EQ(level->failures, 1);
}

TEST_F(HeliTest, AWreckSlidingIntoTheWaterIsNotASecondCrash) {
  ASSERT_NO_FATAL_FAILURE(FallHardFrom8m());
  heli->Ditch();
  // Ditched tells how the crash happened, not where the wreck lies: the first crash decides, and a
  // later Ditch neither changes it nor puts the fire out.
  EXPECT_FALSE(heli->Ditched());
  EXPECT_TRUE(heli->fire.Get()->ActiveSelf());
}

TEST_F(HeliTest, SoftLandingDoesNotCrash) {
  Load(At(8));
  body->SetUseGravity(false);
  sim.Frames(1);
  // Drag takes about 7 of the 10 m/s over the 7 m down, so it touches at roughly 3 m/s after 1.2
  // s, within the two seconds below.
  body->SetVelocity({0, -10, 0});
  sim.GameSeconds(2);
  EXPECT_FALSE(heli->hasCrashed);
  EXPECT_TRUE(heli->isGrounded);
}

TEST_F(HeliTest, EngineRampsRunInGameTimeAndSwitchGravity) {
  Load(At(1.5f));
  sim.Frames(1);
  heli->isEngine = true;
  // StartEngine turns gravity off at once and StopEngine turns it back on at once, while the power
  // needs game time to reach 8 or 0. Both ramps must be finished within 2.1 s.
  heli->StartEngine();
  EXPECT_FALSE(body->useGravity);
  sim.GameSeconds(2.1);
  EXPECT_NEAR(heli->EnginePower(), 8, 0.3f);  // the ramp's end, plus what the frame steps added since
  heli->isEngine = false;
  heli->StopEngine();
  EXPECT_TRUE(body->useGravity);
  sim.GameSeconds(2.1);
  EXPECT_NEAR(heli->EnginePower(), 0, 0.05f);
}

}  // namespace
}  // namespace sky
