// The F3 overlay on the real game: toggled by F3, its figures follow the frame, and the level's checkpoint
// chains are listed; ImGui's lists reach the sprite batch as quads on the screen.
#include <algorithm>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "objectives/CheckPoints.h"
#include "overlay/DebugOverlay.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SpriteBatch.h"

namespace sky::test {
namespace {

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(DebugOverlay, F3ShowsTheFrameAndTheLevelsCheckpointChain) {
  Game g(FreshFolder("overlay"));
  DebugOverlay& overlay = g.sim.engine().System<DebugOverlay>();
  g.BootToMenu();
  InputState& input = g.sim.engine().System<InputSystem>().State();
  auto tap = [&](Key key) {
    input.KeyDown(key);
    g.sim.Frames(1);
    input.KeyUp(key);
    g.sim.Frames(1);
  };
  EXPECT_FALSE(overlay.Visible());
  render::SpriteBatch hidden;
  overlay.Paint(hidden, 1280, 720);
  EXPECT_TRUE(hidden.Sprites().empty());
  tap(Key::F3);
  ASSERT_TRUE(overlay.Visible());
  EXPECT_TRUE(Has(overlay.Lines(), "no level"));

  g.PlayFirstLevel();
  g.sim.Frames(1);
  const std::vector<std::string> lines = overlay.Lines();
  EXPECT_TRUE(Has(lines, "frame 16.67 ms (60 fps)")) << lines[0];
  // At time scale 1, one 0.02 s step now and then in 1/60 s frames: never more than one.
  EXPECT_LE(overlay.PhysicsStepsLastFrame(), 1);
  EXPECT_TRUE(Has(lines, "time scale 1.00"));
  // the first lesson: the climb ring, then the finish flag, and a star of its own
  EXPECT_TRUE(Has(lines, "level Level0_FirstFlight: 2 checkpoint chain(s)"));
  EXPECT_TRUE(Has(lines, "*Flag ClimbRing > Final FinishFlag"));
  EXPECT_TRUE(Has(lines, "*Star StarHill"));

  // Slow motion shows in the scale and the steps.
  g.sim.time().SetTimeScale(0);
  g.sim.time().SetFixedDeltaTime(0);
  g.sim.Frames(2);
  EXPECT_EQ(overlay.PhysicsStepsLastFrame(), 0);
  EXPECT_TRUE(Has(overlay.Lines(), "time scale 0.00"));

  render::SpriteBatch batch;
  overlay.Paint(batch, 1280, 720);
  ASSERT_GT(batch.Sprites().size(), 50u);  // a panel and its glyphs
  for (const render::Sprite& s : batch.Sprites()) {
    EXPECT_GE(s.min.x, 0);
    EXPECT_GE(s.min.y, 0);
    EXPECT_LE(s.max.x, 1280);
    EXPECT_LE(s.max.y, 720);
    EXPECT_NE(s.texture, nullptr);
  }
  tap(Key::F3);
  EXPECT_FALSE(overlay.Visible());
}

TEST(DebugOverlay, ChainsFollowNextCheckpointInOrderAndStopOnALoop) {
  Game g(FreshFolder("overlay"));
  DebugOverlay& overlay = g.sim.engine().System<DebugOverlay>();
  g.BootToMenu();
  g.PlayFirstLevel();
  // A three-gate chain that points back at its start: listed once, in order.
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  Node* level = gm->theLevel.Get();
  Node& a = g.sim.engine().CreateNode("GateA", level);
  Node& b = g.sim.engine().CreateNode("GateB", level);
  Node& c = g.sim.engine().CreateNode("GateC", level);
  CheckPoints& ca = *a.Add<CheckPoints>();
  CheckPoints& cb = *b.Add<CheckPoints>();
  CheckPoints& cc = *c.Add<CheckPoints>();
  ca.nextCheckPoint = Ref<Node>(&b);
  cb.nextCheckPoint = Ref<Node>(&c);
  cc.setCheckPoint = CheckPointType::AirRace;
  b.SetActive(false);
  c.SetActive(false);
  std::vector<std::string> chains = overlay.CheckpointChains();
  EXPECT_NE(std::find(chains.begin(), chains.end(), "*Flag GateA > Flag GateB > AirRace GateC"), chains.end())
      << chains.size();
  cc.nextCheckPoint = Ref<Node>(&a);  // now a loop with no way in: listed once, marked, nothing hangs
  chains = overlay.CheckpointChains();
  EXPECT_NE(std::find(chains.begin(), chains.end(), "*Flag GateA > Flag GateB > AirRace GateC (loop)"), chains.end());
  EXPECT_EQ(std::count_if(chains.begin(), chains.end(),
                          [](const std::string& l) { return l.find("GateB") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace sky::test
