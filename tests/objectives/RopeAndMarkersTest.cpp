#include <gtest/gtest.h>

#include "objectives/CivilianJet.h"
#include "objectives/LineRendrerLine.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterRenderTypes(r);
  RegisterCameraTypes(r);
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
