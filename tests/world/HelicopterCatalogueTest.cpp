// Every helicopter of the catalogue as the game builds it: its template loads without a content error, its
// moving parts and attachment points sit where its model puts them, the autopilot takes it off and holds it in a
// hover over flat ground through the four flight axes alone, and its sounds follow the flight.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/RuntimeResources.h"
#include "heli/Autopilot.h"
#include "heli/HeliAmbience.h"
#include "heli/HeliMainEngine.h"
#include "level/LevelSim.h"
#include "objectives/CargoAttachment.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky::test {
namespace {

const std::filesystem::path kContent = SKYHOOK_CONTENT_DIR;

// The catalogue's helicopter names (the templates are heli/<name>).
std::vector<std::string> CatalogueHelicopters() {
  SimOptions o;
  o.registerTypes = RegisterFlowTypes;
  Sim sim(o);
  std::vector<std::string> names;
  for (const auto& jet : RuntimeResources::Instance()->jets) names.push_back(jet.jetName);
  return names;
}

// The model file and node a renderer on `node` draws ("heli03.glb#Body" -> {"heli03.glb", "Body"}).
std::pair<std::string, std::string> MeshOf(const Node& node) {
  const auto* r = node.Get<MeshRenderer>();
  if (!r) return {};
  const size_t hash = r->mesh.find('#');
  return {r->mesh.substr(0, hash), hash == std::string::npos ? "" : r->mesh.substr(hash + 1)};
}

TEST(HelicopterCatalogue, SixDistinctModelsEachWithTheWholeNodeLayout) {
  const auto names = CatalogueHelicopters();
  ASSERT_GE(names.size(), 6u);
  SimOptions o;
  o.registerTypes = RegisterFlowTypes;
  Sim sim(o);
  std::vector<std::string> files;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LogCapture log;
    const Node& root = sim.engine().GetTemplate("heli/" + name).Root();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const Node* body = root.FindChild("Body");
    ASSERT_NE(body, nullptr);
    const auto [file, bodyNode] = MeshOf(*body);
    EXPECT_EQ(bodyNode, "Body");
    files.push_back(file);
    render::Model model;
    std::string error;
    ASSERT_TRUE(render::LoadModel(kContent / "models" / file, model, &error)) << error;
    for (const char* part : {"Body", "Glass", "Gear", "MainRotor", "TailRotor"}) {
      const int index = model.FindNode(part);
      ASSERT_GE(index, 0) << part;
      EXPECT_GE(model.nodes[size_t(index)].mesh, 0) << part << " has no mesh";
    }
    for (const char* point : {"RescueLine", "CargoHook", "CamLeft", "CamRight", "CamChase"})
      EXPECT_GE(model.FindNode(point), 0) << point;

    // The template's parts sit where the model puts them, measured from the Body node (the model's origin).
    const Vec3 origin = body->GetTransform().LocalPosition();
    const std::pair<const char*, const char*> placed[] = {
        {"MainRotor", "MainRotor"}, {"TailRotor", "TailRotor"}, {"LineTop", "RescueLine"},
        {"CargoAttachment", "CargoHook"}, {"SideCamLeft", "CamLeft"},  {"SideCamRight", "CamRight"}};
    for (const auto& [child, node] : placed) {
      const Node* c = root.FindChild(child);
      ASSERT_NE(c, nullptr) << child;
      const Vec3 want = origin + model.nodes[size_t(model.FindNode(node))].translation;
      EXPECT_LT(glm::length(c->GetTransform().LocalPosition() - want), 0.01f) << child;
    }
    for (const char* part : {"Glass", "Gear", "MainRotor", "TailRotor"}) {
      const Node* c = root.FindChild(part);
      ASSERT_NE(c, nullptr) << part;
      EXPECT_EQ(MeshOf(*c), std::make_pair(file, std::string(part)));
    }
    // A real sling whose point hangs under the middle of the helicopter's hull.
    const Node* sling = root.FindChild("CargoAttachment");
    ASSERT_NE(sling->Get<CargoAttachment>(), nullptr);
    EXPECT_EQ(sling->Get<CargoAttachment>()->attachmentPoint.Get(), sling);
    ASSERT_NE(root.Get<BoxCollider>(), nullptr);
    EXPECT_LT(sling->GetTransform().LocalPosition().y, root.Get<BoxCollider>()->center.y);
    // The gear stands on the ground: the model's lowest point is its origin.
    const auto& gear = *model.meshes[size_t(model.nodes[size_t(model.FindNode("Gear"))].mesh)];
    EXPECT_NEAR(gear.LocalBounds().min.y, 0.0f, 0.05f);  // round wheels stand on a facet
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(std::unique(files.begin(), files.end()), files.end()) << "two helicopters share a model";
}

// The rescue line is drawn from the helicopter to its hook; the hook shows a winch hook hung from that end. It is
// only drawn: a collider there would be ground to the height ray, a pad's landing check or a civilian's volume.
TEST(HelicopterCatalogue, EachHelicopterHangsAWinchHookAtTheLineEndThatTouchesNothing) {
  render::Model hookModel;
  std::string error;
  ASSERT_TRUE(render::LoadModel(kContent / "models" / "rescue_hook.glb", hookModel, &error)) << error;
  ASSERT_EQ(hookModel.meshes.size(), 1u);
  const auto& mesh = *hookModel.meshes[0];
  EXPECT_GE(mesh.TriangleCount(), 24u);
  EXPECT_LE(mesh.TriangleCount(), 100u);  // a few dozen: it hangs under every helicopter
  const auto bounds = mesh.LocalBounds();
  EXPECT_NEAR(bounds.max.y, 0.0f, 0.001f);  // hung from its origin, the line's end
  EXPECT_GT(bounds.min.y, -1.0f);
  EXPECT_LT(glm::length(glm::vec2(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z)), 0.7f);

  SimOptions o;
  o.registerTypes = RegisterFlowTypes;
  Sim sim(o);
  for (const std::string& name : CatalogueHelicopters()) {
    SCOPED_TRACE(name);
    const Node& root = sim.engine().GetTemplate("heli/" + name).Root();
    const auto* heli = root.Get<HeliMainEngine>();
    ASSERT_NE(heli, nullptr);
    const Node* end = heli->attachmentPoint.Get();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetTransform().LocalPosition(), Vec3(0));  // at rest, the line's end is where it hangs
    // The hook is drawn from the line's end, on a child that can lie on the ground without moving the end.
    ASSERT_EQ(end->Children().size(), 1u);
    const Node* hook = end->Children()[0];
    EXPECT_EQ(MeshOf(*hook), std::make_pair(std::string("rescue_hook.glb"), std::string()));
    EXPECT_EQ(hook->GetTransform().LocalPosition(), Vec3(0));  // hanging, the line's end is the hook's origin
    EXPECT_EQ(end->Get<MeshRenderer>(), nullptr);
    EXPECT_TRUE(hook->ActiveSelf());
    EXPECT_EQ(end->Get<Collider>(), nullptr);
    EXPECT_TRUE(end->GetAllInChildren<Collider>(true).empty());
    // It hangs clear under the helicopter: below the lowest of its colliders.
    float lowest = 0;
    for (const Collider* c : root.GetAllInChildren<Collider>(true))
      if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
        const float bottom = (&c->GetNode() == &root ? 0.0f : c->GetNode().GetTransform().LocalPosition().y) +
                             box->center.y - box->size.y * 0.5f;
        lowest = std::min(lowest, bottom);
      }
    EXPECT_LT(end->Parent()->GetTransform().LocalPosition().y, lowest - 2);
  }
}

TEST(HelicopterCatalogue, EachHelicopterTakesOffAndHoversUnderTheAutopilot) {
  for (const std::string& name : CatalogueHelicopters()) {
    SCOPED_TRACE(name);
    SimOptions o;
    o.registerTypes = RegisterFlowTypes;
    Sim sim(o);
    LogCapture log;
    // Flat ground and the helicopter standing on it (the Body node's depth below the root is its standing height).
    const float standing = -sim.engine().GetTemplate("heli/" + name).Root().FindChild("Body")->GetTransform().LocalPosition().y;
    sim.LoadJson(R"({"nodes": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [4000, 1, 4000], "center": [0, -0.5, 0]}]},
      {"name": "Heli", "template": "heli/)" + name + R"(", "transform": {"position": [0, )" + std::to_string(standing + 0.02f) + R"(, 0]}}
    ]})");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* heli = sim.Get<HeliMainEngine>("Heli");
    ASSERT_NE(heli, nullptr);
    sim.GameSeconds(1);
    EXPECT_TRUE(heli->isGrounded) << "stands at " << heli->distanceToGround << " m";
    auto* start = sim.Get<AudioSource>("Heli/Ambience/EngineStart");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsPlaying());
    auto* pilot = heli->GetNode().Add<Autopilot>();
    pilot->TakeOff();
    sim.Frames(2);
    EXPECT_TRUE(start->IsPlaying());  // the turbine spools up as the engine goes on
    while (!pilot->Idle() && sim.time().GameTime() < 90 && !heli->hasCrashed) sim.Frames(1);
    ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current();
    EXPECT_FALSE(heli->isGrounded);
    const float height = heli->GetTransform().Position().y;
    pilot->Hover(5);
    float low = height, high = height;
    while (!pilot->Idle()) {
      sim.Frames(1);
      low = std::min(low, heli->GetTransform().Position().y);
      high = std::max(high, heli->GetTransform().Position().y);
    }
    EXPECT_GT(low, height - 1);
    EXPECT_LT(high, height + 1);
    EXPECT_FALSE(heli->hasCrashed);
    // High in a still hover: neither wind nor rotor wash is heard.
    EXPECT_LT(sim.Get<AudioSource>("Heli/Ambience/Wind")->volume, 0.05f);
    EXPECT_EQ(sim.Get<AudioSource>("Heli/Ambience/Wash")->volume, 0.0f);
  }
}

TEST(HelicopterCatalogue, WindRisesWithSpeedAndTheWashNearTheGroundWithPower) {
  HeliAmbience a;  // the defaults the templates use: full wind at 30 m/s, wash fading out by 15 m
  const struct {
    float speed, wind;
  } winds[] = {{0, 0}, {15, 0.5f}, {30, 1}, {60, 1}, {-1, 0}};
  for (const auto& w : winds) EXPECT_FLOAT_EQ(a.WindLevel(w.speed), w.wind) << w.speed;
  const struct {
    bool engine;
    float height, power, wash;
  } washes[] = {{false, 0, 100, 0}, {true, 0, 100, 1}, {true, 7.5f, 100, 0.5f}, {true, 20, 100, 0}, {true, 0, 50, 0.5f},
                {true, 0, 150, 1}};
  for (const auto& w : washes)
    EXPECT_FLOAT_EQ(a.WashLevel(w.engine, w.height, w.power), w.wash) << w.engine << " " << w.height << " " << w.power;
}

}  // namespace
}  // namespace sky::test
