// The helicopter's crash and its altimeter in the real gameplay scene, with a catalogue helicopter flown by the
// autopilot through the four axes and the HUD's engine toggle: a hard crash ashore is heard as one bang, and
// over the sea the altimeter reads the height over the water (down to 0 for a wreck afloat), not over the sea
// floor.
#include <algorithm>
#include <set>

#include "hud/AltitudeMeter.h"
#include "hud/GaugeMath.h"
#include "level/GameplayFlight.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/WaterSurface.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

// Explosions of the crash sequence alive now.
int Explosions(GameplayFlight& g) {
  int n = 0;
  g.sim.engine().ForEachNode(
      [&](Node& node) {
        n += node.Name() == "CrashExplosion";
        return true;
      },
      false);
  return n;
}

TEST(HeliInPlay, AHardCrashAshorePlaysTheCrashSoundOnce) {
  GameplayFlight g;
  g.Start(0, 0);
  g.pilot->TakeOff(g.Surface(g.At()) + 60);
  ASSERT_TRUE(g.Fly(60));
  g.hud().SetEngineToggle(false);  // as the player taps the engine toggle, 60 m up
  for (int i = 0; i < 60 * 15 && !g.heli().hasCrashed; ++i) g.sim.Frames(1);
  ASSERT_TRUE(g.heli().hasCrashed);
  ASSERT_FALSE(g.heli().Ditched()) << "on land";
  EXPECT_EQ(Explosions(g), 2) << "one at each rotor";
  AudioSystem& audio = g.sim.engine().System<AudioSystem>();
  std::set<const AudioSource*> heard;  // every source that played the sound (the explosions outlive the loop)
  int atOnce = 0;
  // from the crash to the level's failure
  for (int i = 0; i < 60 * 4; ++i) {
    for (AudioSource* sound : g.sim.engine().FindObjectsOfType<AudioSource>())
      if (sound->clip.name == "crash" && sound->IsPlaying()) heard.insert(sound);
    atOnce = std::max(atOnce, audio.PlayingCount("crash"));
    g.sim.Frames(1);
  }
  EXPECT_EQ(heard.size(), 1u) << "one crash, one bang";
  EXPECT_EQ(atOnce, 1);
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
}

TEST(HeliInPlay, OverTheSeaTheAltimeterReadsTheHeightOverTheWaterAndNothingForAWreckAfloat) {
  GameplayFlight g;
  g.Start(0, 0);
  auto* altimeter = g.sim.Get<AltitudeMeter>("HUD/GamePlay/Altimeter");
  ASSERT_NE(altimeter, nullptr);
  Text* readout = altimeter->altitudeTxt.Get();
  ASSERT_NE(readout, nullptr);

  const float waterLevel = g.HoverOverTheSea();
  if (HasFailure()) return;
  g.sim.Frames(1);
  const float overWater = g.At().y - waterLevel;
  EXPECT_NEAR(overWater, 25, 2);
  EXPECT_NEAR(altimeter->currentAltitude, overWater, 0.3f);
  EXPECT_EQ(readout->text, gauge::WholeNumber(altimeter->currentAltitude));
  EXPECT_GT(g.heli().distanceToGround, overWater + 6) << "the sea floor lies deeper than the water's surface";

  // Let down slowly on the throttle into the sea: the wreck floats where it went in.
  g.pilot->minClearance = 0;
  g.pilot->Hover(30, waterLevel + 0.5f);
  for (int i = 0; i < 60 * 30 && !g.heli().hasCrashed; ++i) g.sim.Frames(1);
  ASSERT_TRUE(g.heli().hasCrashed);
  ASSERT_TRUE(g.heli().Ditched());
  g.sim.GameSeconds(2.5);  // settled afloat, the gameplay screen still up before the failure's
  ASSERT_TRUE(altimeter->GetNode().ActiveInHierarchy());
  EXPECT_LT(altimeter->currentAltitude, 0.5f) << "at " << g.At().y << " over water at " << waterLevel;
  EXPECT_EQ(readout->text, "0");
  EXPECT_GT(g.heli().distanceToGround, 6.0f) << "the sea floor under the wreck";
}

}  // namespace
}  // namespace sky::test
