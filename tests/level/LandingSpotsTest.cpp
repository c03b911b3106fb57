// Landings of a real catalogue helicopter on the island: the level plain, the hospital's roof
// pad, the runway, and terrain slopes up to the steepest a pad may stand on (12 degrees). On each spot the
// autopilot lands it (engine on, and engine off), the skids must rest on the surface, neither sunk into it nor
// hanging above it, and a take-off must lift it again.
#include <cmath>

#include "GameplayFlight.h"
#include "platform/physics/TerrainCollider.h"

namespace sky::test {
namespace {

constexpr float kSteepestPad = 12.0f;  // degrees

struct Spot {
  const char* name;
  Vec3 at;             // x, z used; y unused
  float slope = -1.0f;  // >= 0: search the island for terrain of about this slope instead
};

// First terrain point on a 16 m grid, 5..60 m high, whose slope is within half a degree of `degrees`, with
// nothing but terrain within 12 m.
bool FindSlope(GameplayFlight& g, TerrainCollider& terrain, float degrees, Vec3& found) {
  for (float r = 300; r < 1600; r += 16)
    for (float a = 0; a < 360; a += 4) {
      float x = r * std::cos(glm::radians(a)), z = r * std::sin(glm::radians(a));
      float h = terrain.SampleHeight(x, z);
      if (h < 5 || h > 60) continue;
      float dx = (terrain.SampleHeight(x + 4, z) - terrain.SampleHeight(x - 4, z)) / 8;
      float dz = (terrain.SampleHeight(x, z + 4) - terrain.SampleHeight(x, z - 4)) / 8;
      float slope = glm::degrees(std::atan(std::sqrt(dx * dx + dz * dz)));
      if (std::abs(slope - degrees) > 0.5f) continue;
      bool clear = true;
      for (Vec2 d : {Vec2(0), Vec2(12, 0), Vec2(-12, 0), Vec2(0, 12), Vec2(0, -12)})
        clear = clear && std::abs(g.Surface({x + d.x, h + 20, z + d.y}) - terrain.SampleHeight(x + d.x, z + d.y)) < 0.2f;
      if (!clear) continue;
      found = Vec3(x, h, z);
      return true;
    }
  return false;
}

class LandingSpots : public ::testing::TestWithParam<bool> {};

TEST_P(LandingSpots, SkidsRestOnTheSurfaceAndItTakesOffAgain) {
  const bool engineOff = GetParam();
  GameplayFlight g;
  g.Start(0, 0);
  auto* terrain = g.sim.Get<TerrainCollider>("World/Terrain");
  ASSERT_NE(terrain, nullptr);
  // The places by their nodes, so the test follows the island when its places move.
  Node* hospital = g.sim.Find("World/Places/Town/Hospital");
  Node* runway = g.sim.Find("World/Places/Airfield/Runway");
  ASSERT_NE(hospital, nullptr);
  ASSERT_NE(runway, nullptr);
  std::vector<Spot> spots = {
      {"level plain", {120, 0, 80}},
      {"hospital roof pad", hospital->GetTransform().Position()},
      {"runway", runway->GetTransform().Position()},
  };
  for (float s : {4.0f, 8.0f, kSteepestPad}) spots.push_back({"slope", {}, s});

  g.pilot->TakeOff();
  ASSERT_TRUE(g.Fly(60));
  for (Spot& spot : spots) {
    if (spot.slope >= 0) {
      ASSERT_TRUE(FindSlope(g, *terrain, spot.slope, spot.at)) << spot.slope << " degrees";
    }
    SCOPED_TRACE(std::string(spot.name) + (spot.slope >= 0 ? " " + std::to_string(int(spot.slope)) : "") +
                 " at " + std::to_string(spot.at.x) + ", " + std::to_string(spot.at.z));
    // Brought over the spot by hand (the flights between spots are not what is tested), then landed.
    float ground = g.Surface({spot.at.x, 200, spot.at.z});
    g.heli().GetTransform().SetPosition({spot.at.x, ground + 20, spot.at.z});
    g.heli().Body()->SetVelocity(Vec3(0));
    g.sim.Frames(1);
    g.pilot->Land({spot.at.x, ground, spot.at.z}, engineOff);
    ASSERT_TRUE(g.Fly(60)) << "still " << g.pilot->Current() << " at height " << g.At().y;
    g.sim.GameSeconds(3);  // parked
    ASSERT_FALSE(g.heli().hasCrashed);
    EXPECT_TRUE(g.heli().isGrounded);
    EXPECT_EQ(g.heli().isEngine, !engineOff);
    float sunk = -1e9f, gap = 1e9f;
    for (Vec3 c : g.Corners()) {
      float surface = g.Surface(c);
      sunk = std::max(sunk, surface - c.y);
      gap = std::min(gap, c.y - surface);
    }
    EXPECT_LT(sunk, 0.1f);  // nothing under the surface
    EXPECT_LT(gap, 0.15f);  // and something resting on it
    EXPECT_LT(glm::length(g.heli().Body()->Velocity()), 0.1f);

    g.pilot->TakeOff(ground + 20);
    ASSERT_TRUE(g.Fly(40)) << "still " << g.pilot->Current() << " at height " << g.At().y;
    EXPECT_NEAR(g.At().y, ground + 20, 1.5f);
    ASSERT_TRUE(g.Playing());
  }
  EXPECT_EQ(g.pilot->EngineSwitches(), engineOff ? 1 + 2 * int(spots.size()) : 1);
}

INSTANTIATE_TEST_SUITE_P(EngineOnAndOff, LandingSpots, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "EngineOff" : "EngineOn"; });

}  // namespace
}  // namespace sky::test
