// The window losing focus pauses and mutes the game; focus back resumes only what the focus loss paused.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/audio/AudioSystem.h"
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/scene/Transform.h"

namespace sky::test {
namespace {

// Runs the real game in a simulator, flips the engine's focus flag or presses keys through the
// input state, and checks the clock's time scale and fixed step, the listener volume and which HUD
// screens are live. Each test builds its own Game on an emptied folder, so no saved setting
// carries over from another. The order is the same throughout: boot to the menu, enter a level if
// the test needs one, change focus or keys, then check. Most steps run frames before the check;
// where none run, the effect has to come from the call itself.
float Volume(Game& g) { return g.sim.engine().System<AudioSystem>().ListenerVolume(); }

TEST(FocusPause, FocusLossPausesAndMutesTheMenuAndFocusBackResumes) {
  Game g(FreshFolder("focus"));
  g.BootToMenu();
  ASSERT_FLOAT_EQ(g.sim.time().TimeScale(), 1);
  ASSERT_FLOAT_EQ(Volume(g), 1);
  g.sim.engine().SetFocus(false);
  g.sim.Frames(2);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0);
  EXPECT_FLOAT_EQ(Volume(g), 0);
  EXPECT_TRUE(g.settings().PausedByFocusLoss());
  // With the scale at 0, thirty frames must add nothing at all to game time, so the comparison is
  // exact.
  const double frozen = g.sim.time().GameTime();
  g.sim.Frames(30);
  EXPECT_DOUBLE_EQ(g.sim.time().GameTime(), frozen);
  g.sim.engine().SetFocus(true);
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1);
  EXPECT_FLOAT_EQ(g.sim.time().FixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Volume(g), 1);
  EXPECT_FALSE(g.settings().PausedByFocusLoss());
}

TEST(FocusPause, InALevelOnlyWhatFocusLossPausedResumes) {
  Game g(FreshFolder("focus"));
  g.BootToMenu();
  g.PlayFirstLevel();
  ASSERT_TRUE(g.Live("HUD/GamePlay"));
  ASSERT_FLOAT_EQ(g.sim.time().TimeScale(), 1);

  // Flying: focus loss freezes the helicopter's world, focus back goes on at full speed.
  g.sim.engine().SetFocus(false);
  g.sim.Frames(5);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0);
  // The fixed step drops to 0 along with the scale, so the return of focus has two values to
  // restore.
  EXPECT_FLOAT_EQ(g.sim.time().FixedDeltaTime(), 0);
  g.sim.engine().SetFocus(true);
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1);
  EXPECT_FLOAT_EQ(g.sim.time().FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(g.Live("HUD/GamePlay"));

  // The player's own pause stays through a focus loss and its return.
  g.hud().OnPauseButton();
  // The pause must be in force before focus goes, so that the focus loss finds the time scale
  // already at 0.
  g.sim.Frames(1);
  g.sim.engine().SetFocus(false);
  g.sim.Frames(3);
  g.sim.engine().SetFocus(true);
  g.sim.Frames(3);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0);
  EXPECT_TRUE(g.Live("HUD/Pause"));
  EXPECT_FALSE(g.Live("HUD/GamePlay"));
  EXPECT_FLOAT_EQ(Volume(g), 1);  // only time stays stopped; the sound comes back with the pause screen
  g.hud().OnResumeGame();
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1);

  // A slow-motion scale in force comes back as it was.
  g.sim.time().SetTimeScale(0.3f);
  // 0.02 times 0.3 is 0.006, so slow motion keeps the usual number of fixed steps per real second.
  g.sim.time().SetFixedDeltaTime(0.006f);
  g.sim.engine().SetFocus(false);
  // No frame runs between the two calls, so both the pause and the restore have to happen inside
  // SetFocus.
  g.sim.engine().SetFocus(true);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0.3f);
  EXPECT_FLOAT_EQ(g.sim.time().FixedDeltaTime(), 0.006f);
}

TEST(FocusPause, SoundSwitchedOffStaysOffAndKeepPlayingSkipsThePause) {
  Game g(FreshFolder("focus"));
  g.BootToMenu();
  g.settings().SetSoundOn(false);
  EXPECT_FLOAT_EQ(Volume(g), 0);
  g.sim.engine().SetFocus(false);
  g.sim.engine().SetFocus(true);
  // A resume that simply set the volume to 1 would fail here.
  EXPECT_FLOAT_EQ(Volume(g), 0);
  EXPECT_FALSE(DataHandler::Instance()->data.sound);

  // Sound must be on again first, or the volume of 1 expected below could not be reached.
  g.settings().SetSoundOn(true);
  PlayerSettings s = g.settings().Settings();
  s.keepPlayingUnfocused = true;
  g.settings().Change(s);
  g.sim.engine().SetFocus(false);
  g.sim.Frames(2);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1);
  EXPECT_FLOAT_EQ(Volume(g), 1);
  EXPECT_FALSE(g.settings().PausedByFocusLoss());
  g.sim.engine().SetFocus(true);
}

TEST(FocusPause, BoundKeysPressTheHudsButtons) {
  Game g(FreshFolder("focus"));
  g.BootToMenu();
  g.PlayFirstLevel();
  InputState& input = g.sim.engine().System<InputSystem>().State();
  // The key is held for one frame and up for the next, so a second tap of the same key counts as a
  // new press. This also has to work at time scale 0, where Escape leaves the pause.
  auto tap = [&](Key key) {
    input.KeyDown(key);
    g.sim.Frames(1);
    input.KeyUp(key);
    g.sim.Frames(1);
  };
  HeliMainEngine* heli = GameManager::instance->PlayerEngine();
  ASSERT_NE(heli, nullptr);
  tap(Key::R);
  EXPECT_TRUE(heli->isEngine);
  EXPECT_TRUE(g.hud().isEngine->IsOn());
  tap(Key::P);
  EXPECT_TRUE(g.Live("HUD/Pause"));
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0);
  tap(Key::R);  // the engine key does nothing behind the pause screen
  EXPECT_TRUE(heli->isEngine);
  tap(Key::Escape);
  EXPECT_TRUE(g.Live("HUD/GamePlay"));
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1);
  // If the press made behind the pause screen had been kept for later, the engine would now be off
  // and this tap would start it.
  tap(Key::R);
  EXPECT_FALSE(heli->isEngine);
}

TEST(FocusPause, AKeyboardAloneGetsThroughALevel) {
  Game g(FreshFolder("focus"));
  g.BootToMenu();
  // Loaded directly because PlayFirstLevel clicks the briefing's Go button itself, and here Return
  // has to do that.
  g.scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
  g.sim.Frames(1);
  g.UntilLoaded();
  g.sim.Frames(3);
  ASSERT_TRUE(g.Live("HUD/Briefing"));
  InputState& input = g.sim.engine().System<InputSystem>().State();
  auto tap = [&](Key key) {
    input.KeyDown(key);
    g.sim.Frames(1);
    input.KeyUp(key);
    g.sim.Frames(1);
  };
  tap(Key::Return);  // go
  EXPECT_FALSE(g.Live("HUD/Briefing"));
  EXPECT_TRUE(g.Live("HUD/GamePlay"));
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1);

  GameManager::instance->LevelCompleteSequence();
  // Waits at most 3600 frames; the assertion after it tells arrival from running out.
  for (int i = 0; i < 60 * 60 && !g.Live("HUD/GameOver/Completed"); ++i) g.sim.Frames(1);
  ASSERT_TRUE(g.Live("HUD/GameOver/Completed"));
  tap(Key::Return);  // continue
  // UntilLoaded returns at once when nothing is loading, so time passes first for the load to
  // begin.
  g.sim.GameSeconds(0.6);
  g.UntilLoaded();
  g.sim.Frames(1);
  EXPECT_NE(g.sim.engine().FindScene("MainMenue"), nullptr);
  EXPECT_EQ(g.sim.engine().FindScene("Envoirnment_b"), nullptr);
}

TEST(FocusPause, TheDefaultKeysFlyTheHelicopter) {
  Game g(FreshFolder("focus"));
  g.BootToMenu();
  g.PlayFirstLevel();
  InputState& input = g.sim.engine().System<InputSystem>().State();
  HeliMainEngine* heli = GameManager::instance->PlayerEngine();
  ASSERT_NE(heli, nullptr);
  Transform& body = heli->GetTransform();
  input.KeyDown(Key::R);  // engine on
  g.sim.Frames(1);
  input.KeyUp(Key::R);
  g.sim.GameSeconds(3);
  ASSERT_TRUE(heli->isEngine);
  // Taken after three seconds with the engine running, so earlier movement does not count towards
  // the climb.
  const Vec3 start = body.Position();
  input.KeyDown(Key::Space);  // climb
  g.sim.GameSeconds(4);
  input.KeyUp(Key::Space);
  EXPECT_FALSE(heli->isGrounded);
  EXPECT_GT(body.Position().y - start.y, 3.0f);
  const Vec3 before = body.Position();
  const Vec3 nose = body.Forward();
  input.KeyDown(Key::W);  // forward
  g.sim.GameSeconds(3);
  input.KeyUp(Key::W);
  const Vec3 moved = body.Position() - before;
  // Projects the horizontal movement onto the nose direction held before W went down. With a nose
  // of (0, 0, 1), a move of (2, -1, 7) counts as 7; height gained or lost is left out.
  EXPECT_GT(moved.x * nose.x + moved.z * nose.z, 5.0f);
  input.KeyDown(Key::D);  // turn right
  // No frame has run since D went down, so this is still the heading before the turn.
  const float heading = body.EulerAngles().y;
  g.sim.GameSeconds(1);
  input.KeyUp(Key::D);
  EXPECT_GT(std::fabs(body.EulerAngles().y - heading), 5.0f);
  EXPECT_FALSE(heli->hasCrashed);
}

}  // namespace
}  // namespace sky::test
