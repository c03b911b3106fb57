// The objective pilot's cargo sling on the real gameplay scene with the free trainer: a crate set down on the
// level plain with its drop target and a finish behind it; the pilot hooks the crate through the HUD's cargo
// button, carries it, lets it go over the target and flies on along the chain the delivery opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GameplayFlight.h"
#include "objectives/CargoAttachment.h"
#include "objectives/CargoTarget.h"
#include "objectives/CheckPoints.h"
#include "objectives/SlingLoad.h"
#include "platform/physics/SpringJoint.h"
#include "qa/ObjectivePilot.h"

namespace sky::test {
namespace {

struct SlingCourse {
  Node* crate = nullptr;
  CargoTarget* target = nullptr;
  Node* finish = nullptr;
};

// A crate 60 m from the start, its target 120 m beyond, a finish gate after that, over flat ground; the
// level's own checkpoints are switched off.
SlingCourse LayOut(GameplayFlight& g) {
  Engine& engine = g.sim.engine();
  Node* level = g.gm().theLevel.Get();
  for (CheckPoints* cp : level->GetAllInChildren<CheckPoints>(true)) cp->GetNode().SetActive(false);
  const Vec3 start = g.At();
  SlingCourse c;
  c.crate = engine.Spawn(engine.GetTemplate("objectives/CargoCrate"), level);
  EXPECT_NE(c.crate->Get<SlingLoad>(), nullptr);  // the crate template is a sling load
  const Vec3 pick = start + Vec3(40, 0, 45);
  c.crate->GetTransform().SetPosition({pick.x, g.Surface(pick), pick.z});

  Node& finish = engine.CreateNode("Finish", level);
  const Vec3 end = start + Vec3(40, 0, 260);
  finish.GetTransform().SetPosition({end.x, g.Surface(end) + 20, end.z});
  auto* gate = finish.Add<BoxCollider>();
  gate->isTrigger = true;
  gate->size = {16, 16, 4};
  finish.Add<CheckPoints>()->setCheckPoint = CheckPointType::Final;
  finish.SetActive(false);
  c.finish = &finish;

  Node& drop = engine.CreateNode("DropZone", level);
  const Vec3 there = start + Vec3(40, 0, 165);
  drop.GetTransform().SetPosition({there.x, g.Surface(there), there.z});
  auto* box = drop.Add<BoxCollider>();
  box->isTrigger = true;
  box->size = {10, 8, 10};
  box->center = {0, 3, 0};  // its floor a metre under the ground, so a crate resting on it is inside
  c.target = drop.Add<CargoTarget>();
  c.target->load = Ref<Node>(c.crate);
  c.target->nextCheckPoint = Ref<Node>(&finish);
  return c;
}

TEST(SlingPilot, HooksTheCrateCarriesItToItsTargetLetsGoThereAndFliesOnAlongTheChain) {
  GameplayFlight g;
  g.Start(0, 1, 0);  // the flight school's turns over the open plain, with the trainer
  SlingCourse course = LayOut(g);
  g.sim.Frames(1);
  std::vector<std::string> said;
  ObjectivePilot pilot(g.sim.engine(), [&](const std::string& s) { said.push_back(s); });
  auto* sling = g.heli().GetNode().GetInChildren<CargoAttachment>();
  ASSERT_NE(sling, nullptr);

  bool wasHooked = false;
  float furthest = 0.0f;  // how far the crate hung from the helicopter while carried
  const double end = g.sim.time().GameTime() + 240;
  while (g.Playing() && g.sim.time().GameTime() < end && !g.heli().hasCrashed) {
    g.sim.Frames(1);
    pilot.Step();
    if (sling->IsCargoAttached()) {
      wasHooked = true;
      furthest = std::max(furthest, glm::length(course.crate->GetTransform().Position() - g.At()));
    }
  }
  ASSERT_FALSE(g.heli().hasCrashed);
  ASSERT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed) << "still after " << pilot.Goal();
  pilot.LevelCompleted();
  ASSERT_TRUE(wasHooked) << "the crate was never hooked";
  EXPECT_LT(furthest, 12.0f);  // it came along on the sling rather than dragging behind
  EXPECT_TRUE(course.target->Delivered());
  EXPECT_FALSE(sling->IsCargoAttached());
  EXPECT_EQ(course.crate->Get<SpringJoint>(), nullptr);
  EXPECT_TRUE(course.target->Contains(course.crate->GetTransform().Position()));
  std::string all;
  for (const auto& s : said) all += s + "\n";
  ASSERT_GE(said.size(), 3u) << all;
  EXPECT_EQ(said[0], "hooked CargoCrate (sling load)");
  EXPECT_EQ(said[1], "reached DropZone (drop CargoCrate)");
  EXPECT_EQ(said[2], "reached Finish (Final)");
}

}  // namespace
}  // namespace sky::test
