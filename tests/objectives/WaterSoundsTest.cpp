// The splash rules on open water (a sea at y = 0, no ground under it): a body's entry splashes once when it goes
// in fast enough, again only after coming out and after the interval; the spray splashes after its fall and then
// at a beat, and not from too high up. Each splash is a positional one-shot at the water's surface that is gone
// once its clip is over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/SpraySplash.h"
#include "objectives/WaterSplash.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterRenderTypes(r);
  RegisterAudioTypes(r);
  RegisterObjectiveTypes(r);
}

constexpr const char* kSea = R"({"nodes": [
  {"name": "Sea", "components": [{"type": "WaterSurface"}]},
  {"name": "Load", "transform": {"position": [5, 10, 7]}, "components": [{"type": "WaterSplash"}]},
  {"name": "Spray", "active": false, "transform": {"position": [3, 20, 4]}, "components": [{"type": "SpraySplash"}]}
]})";

std::vector<AudioSource*> LiveSplashes(Sim& sim) {
  std::vector<AudioSource*> out;
  for (AudioSource* s : sim.engine().FindObjectsOfType<AudioSource>())
    if (s->clip.name == "splash") out.push_back(s);
  return out;
}

struct EntryCase {
  const char* name;
  float seconds;
  std::function<float(float)> height;  // the load's lowest point over time
  int splashes;
};

// Straight down from `from` at `speed`, stopping at `to`.
std::function<float(float)> Drop(float from, float speed, float to) {
  return [=](float t) { return std::max(to, from - speed * t); };
}

const EntryCase kEntries[] = {
    {"FallsInFast", 3, Drop(5, 10, -3), 1},
    {"SinksInSlowly", 6, Drop(2, 1, -3), 0},
    {"StartsUnderTheWater", 2, Drop(-2, 5, -4), 0},
    {"BobsAtTheSurfaceAfterGoingIn",
     6, [](float t) { return t < 1 ? 5 - 5.0f * t : 0.45f * std::sin(6.0f * t); }, 1},
    {"ComesOutAndGoesInAgain",
     6, [](float t) { return t < 1 ? 5 - 5.5f * t : (t < 3 ? 4.0f : 4 - 5.0f * (t - 3)); }, 2},
    {"InAgainWithinTheInterval",
     3, [](float t) { return t < 0.6f ? 2 - 5 * t : (t < 0.8f ? 1.0f : 1 - 8 * (t - 0.8f)); }, 1},
};

class WaterEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(WaterEntry, SplashesOnlyWhenItGoesInFastAndAfterComingOut) {
  const EntryCase& c = GetParam();
  Sim sim(RegisterAll);
  sim.LoadJson(kSea);
  Node* load = sim.Find("Load");
  ASSERT_NE(load, nullptr);
  for (float t = 0; t < c.seconds; t += 1.0f / 60) {
    load->GetTransform().SetPosition({5, c.height(t), 7});
    sim.Frames(1);
  }
  EXPECT_EQ(load->Get<WaterSplash>()->Splashes(), c.splashes);
}

INSTANTIATE_TEST_SUITE_P(OpenWater, WaterEntry, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<EntryCase>& p) { return std::string(p.param.name); });

TEST(WaterSplashSound, IsAPositionalOneShotAtTheSurfaceGoneWhenItsClipIsOver) {
  Sim sim(RegisterAll);
  sim.LoadJson(kSea);
  Node* load = sim.Find("Load");
  for (float y = 3; y > -2; y -= 0.2f) {  // 12 m/s
    load->GetTransform().SetPosition({5, y, 7});
    sim.Frames(1);
  }
  auto live = LiveSplashes(sim);
  ASSERT_EQ(live.size(), 1u);
  AudioSource& s = *live.front();
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.spatialBlend, 1.0f);
  const Vec3 at = s.GetTransform().Position();
  EXPECT_NEAR(at.x, 5, 1e-4);
  EXPECT_NEAR(at.y, 0, 1e-4);  // where it went in, on the surface
  EXPECT_NEAR(at.z, 7, 1e-4);
  const float length = s.clip.clip->Length();
  sim.GameSeconds(length + 0.5);
  EXPECT_TRUE(LiveSplashes(sim).empty());
}

struct SprayCase {
  const char* name;
  float height;
  float seconds;
  int splashes;
  float first;  // game seconds to the first, when there is one
};

const SprayCase kSprays[] = {
    {"TwentyMetresUp", 20, 5, 4, 2.02f},  // a 2 s fall, then one every 0.9 s
    {"JustAboveTheWater", 1, 2.5f, 3, 0.45f},
    {"TooHighToSplash", 130, 5, 0, 0},
};

class SprayOnWater : public ::testing::TestWithParam<SprayCase> {};

TEST_P(SprayOnWater, SplashesAfterTheFallAndThenAtABeat) {
  const SprayCase& c = GetParam();
  Sim sim(RegisterAll);
  sim.LoadJson(kSea);
  Node* spray = sim.Find("Spray");
  spray->GetTransform().SetPosition({3, c.height, 4});
  spray->SetActive(true);
  const double start = sim.time().GameTime();
  double first = -1;
  auto* splash = spray->Get<SpraySplash>();
  while (sim.time().GameTime() < start + c.seconds) {
    sim.Frames(1);
    if (first < 0 && splash->Splashes() > 0) first = sim.time().GameTime() - start;
  }
  EXPECT_EQ(splash->Splashes(), c.splashes);
  if (c.splashes > 0) {
    EXPECT_NEAR(first, c.first, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(OpenWater, SprayOnWater, ::testing::ValuesIn(kSprays),
                         [](const ::testing::TestParamInfo<SprayCase>& p) { return std::string(p.param.name); });

TEST(SprayOffAndOn, WaitsForTheFallAgain) {
  Sim sim(RegisterAll);
  sim.LoadJson(kSea);
  Node* spray = sim.Find("Spray");
  auto* splash = spray->Get<SpraySplash>();
  spray->SetActive(true);
  sim.GameSeconds(2.5);
  ASSERT_EQ(splash->Splashes(), 1);
  spray->SetActive(false);
  sim.GameSeconds(3);
  EXPECT_EQ(splash->Splashes(), 1) << "off: silent";
  spray->SetActive(true);
  sim.GameSeconds(1.5);
  EXPECT_EQ(splash->Splashes(), 1) << "the new water is still falling";
  sim.GameSeconds(1);
  EXPECT_EQ(splash->Splashes(), 2);
}

}  // namespace
}  // namespace sky
