#include <fmt/format.h>
#include <gtest/gtest.h>

#include "objectives/CivilianJet.h"
#include "objectives/HookOnGround.h"
#include "objectives/LineRendrerLine.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterRenderTypes(r);
  RegisterCameraTypes(r);
  RegisterPhysicsTypes(r);
  RegisterObjectiveTypes(r);
}

TEST(LineRendrerLine, DrawsTwoPointsBetweenTheEndsEachFrame) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Top", "transform": {"position": [0, 10, 0]}},
    {"id": 2, "name": "Hook", "transform": {"position": [0, 4, 1]}},
    {"id": 3, "name": "Rope", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 1, 1], [2, 2, 2]]},
                                              {"type": "LineRendrerLine", "line": {"ref": 3}}]}
  ]})");
  auto* rope = sim.Get<LineRendrerLine>("Rope");
  rope->SetEnds(sim.Find("Top"), sim.Find("Hook"));  // as the level controller ties it
  sim.Frames(2);
  auto* line = sim.Get<LineRenderer>("Rope");
  ASSERT_EQ(line->positions.size(), 2u);
  EXPECT_EQ(line->positions[0], glm::vec3(0, 10, 0));
  EXPECT_EQ(line->positions[1], glm::vec3(0, 4, 1));
  sim.Find("Hook")->GetTransform().SetPosition({3, 0, 0});
  sim.Frames(1);
  EXPECT_EQ(line->positions[1], glm::vec3(3, 0, 0));
}

// The drawn hook hangs at the line's end in the air; where the ground (a slab with its top at y = 2) is nearer
// than the hook hangs, it lies on the ground where the line meets it and the line is drawn down to it, while the
// line's end stays where it was put. Ground on another layer than the hook's ground layers is not ground to it.
TEST(HookOnGround, LiesWhereTheLineMeetsTheGroundAndHangsElsewhere) {
  struct Case {
    const char* name;
    Vec3 end;        // the line's end (the top is 5 m over it)
    int slabLayer;   // the slab's layer
    bool resting;
    Vec3 drawn;      // where the hook is drawn and the line ends
  };
  const Case cases[] = {
      {"in the air", {0, 8, 0}, 0, false, {0, 8, 0}},
      {"inside the ground", {0, 0, 0}, 0, true, {0, 2.23f, 0}},
      {"just over the ground, hook touching", {0, 2.5f, 0}, 0, true, {0, 2.23f, 0}},
      {"under ground of another layer", {0, 0, 0}, 3, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(RegisterAll);
    sim.LoadJson(fmt::format(R"({{"nodes": [
      {{"name": "Slab", "layer": {}, "transform": {{"position": [0, 1, 0]}}, "components": [{{"type": "BoxCollider", "size": [20, 2, 20]}}]}},
      {{"id": 1, "name": "Top", "transform": {{"position": [{}, {}, {}]}}}},
      {{"name": "End", "transform": {{"position": [{}, {}, {}]}}, "children": [
        {{"name": "Hook", "components": [{{"type": "HookOnGround", "top": {{"ref": 1}}}}]}}]}},
      {{"id": 3, "name": "Rope", "components": [{{"type": "LineRenderer"}}, {{"type": "LineRendrerLine", "line": {{"ref": 3}}}}]}}
    ]}})",
                             c.slabLayer, c.end.x, c.end.y + 5, c.end.z, c.end.x, c.end.y, c.end.z));
    sim.Get<LineRendrerLine>("Rope")->SetEnds(sim.Find("Top"), sim.Find("End"));
    sim.Frames(3);
    const auto* hook = sim.Get<HookOnGround>("End/Hook");
    EXPECT_EQ(hook->Resting(), c.resting);
    EXPECT_LT(glm::distance(sim.Find("End/Hook")->GetTransform().Position(), c.drawn), 1e-3f);
    EXPECT_LT(glm::distance(sim.Get<LineRenderer>("Rope")->positions.at(1), c.drawn), 1e-3f);
    EXPECT_EQ(sim.Find("End")->GetTransform().Position(), c.end);
  }
}

TEST(CivilianJet, FindsTheCartItRidesOnItsNodeOrAParent) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
    {"name": "Cart", "components": [{"type": "TrackCart"}], "children": [
      {"name": "Jet", "components": [{"type": "CivilianJet"}]}]},
    {"name": "Loose", "components": [{"type": "CivilianJet"}]}
  ]})");
  sim.Frames(1);
  EXPECT_EQ(sim.Get<CivilianJet>("Cart/Jet")->cart.Get(), sim.Get<TrackCart>("Cart"));
  EXPECT_EQ(sim.Get<CivilianJet>("Loose")->cart.Get(), nullptr);
}

}  // namespace
}  // namespace sky
