// The real game for flight tests: the base scene, the gameplay scene "Envoirnment_b" with a chosen chapter, level
// and catalogue helicopter, the briefing confirmed through the HUD, and an autopilot on the player's helicopter
// that flies it through the four axes and the HUD's engine toggle. Headless, on the virtual clock.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelSim.h"
#include "app/RegisterAllTypes.h"
#include "platform/render/WaterSurface.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "hud/UI_Manager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "support/ScratchFolder.h"

namespace sky::test {


struct GameplayFlight {
  ScratchFolder folder{"skyhook-flight"};
  Sim sim{[this] {
    SimOptions o;
    o.registerTypes = RegisterAllTypes;  // the game's own types, as the program registers them
    o.dataDir = folder.path;
    return o;
  }()};
  Autopilot* pilot = nullptr;

  GameplayFlight() {
    BaseScene::Load(sim.engine());
    sim.GameSeconds(6.05);
    UntilLoaded();
  }

  CustomSceneManager& scenes() { return *CustomSceneManager::instance.Get(); }
  GameManager& gm() { return *GameManager::instance.Get(); }
  HeliMainEngine& heli() { return *gm().PlayerEngine(); }
  UI_Manager& hud() { return *UI_Manager::instance.Get(); }
  Vec3 At() { return heli().GetTransform().Position(); }
  bool Playing() { return gm().GetOutcome() == GameManager::Outcome::Playing; }

  void UntilLoaded() {
    for (int i = 0; i < 3000 && scenes().IsLoading(); ++i) sim.Frames(1);
  }
  // Starts the level with the catalogue helicopter `heliIndex`, confirms its briefing and puts the autopilot
  // on the helicopter.
  void Start(int chapter, int level, int heliIndex = 0) {
    GameData& d = DataHandler::Instance()->data;
    d.selectedChapterIndex = chapter;
    d.selectedLevelIndex = level;
    d.selectedHeliIndex = heliIndex;
    scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
    UntilLoaded();
    sim.Frames(3);
    ASSERT_NE(GameManager::instance.Get(), nullptr);
    ASSERT_NE(gm().PlayerEngine(), nullptr);
    hud().OnConfirmBreafing();
    sim.Frames(1);
    pilot = gm().playerHeli->Add<Autopilot>();
  }
  // Runs until the autopilot is idle, the level has ended or `seconds` of game time passed; true when idle.
  bool Fly(double seconds) {
    double end = sim.time().GameTime() + seconds;
    while (!pilot->Idle() && sim.time().GameTime() < end && Playing()) sim.Frames(1);
    return pilot->Idle();
  }
  // Runs until the level ends or `seconds` pass; true when it ended.
  bool UntilEnded(double seconds) {
    double end = sim.time().GameTime() + seconds;
    while (Playing() && sim.time().GameTime() < end) sim.Frames(1);
    return !Playing();
  }
  // Ground height (terrain, pads, roofs) under the point, the helicopter itself not counted.
  float Surface(Vec3 at) {
    auto hit = PhysicsSystem::Of(sim.engine())
                   .Raycast(heli().GetNode().GetScene(), Vec3(at.x, at.y + 50, at.z), Vec3(0, -1, 0), 3000,
                            static_cast<uint32_t>(heli().groundLayer), false, heli().Body());
    return hit ? hit->point.y : -1e9f;
  }
  // Over the sea: the nearest spot from `from`, along the eight compass directions, with 40 m of sea floor at
  // least `depth` under the water's surface in a row (not a shore pixel).
  Vec3 NearestSea(Vec3 from, float waterLevel, float depth) {
    Vec3 best(0);
    float bestDistance = 1e9f;
    for (int k = 0; k < 8; ++k) {
      const float a = glm::radians(45.0f * k);
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      int run = 0;
      for (float d = 0; d < 3000 && d < bestDistance; d += 8) {
        const Vec3 p = from + dir * d;
        run = Surface(Vec3(p.x, 500, p.z)) < waterLevel - depth ? run + 1 : 0;
        if (run == 6) {
          best = p;
          bestDistance = d;
        }
      }
    }
    return best;
  }
  // Takes off and hovers 25 m over open sea (at least 8 m deep) with the engine running; the sea's height.
  float HoverOverTheSea() {
    auto* sea = sim.engine().FindObjectOfType<WaterSurface>();
    EXPECT_NE(sea, nullptr);
    if (!sea) return 0;
    const float waterLevel = sea->GetTransform().Position().y;
    pilot->TakeOff(Surface(At()) + 20);
    EXPECT_TRUE(Fly(60));
    const Vec3 target = NearestSea(At(), waterLevel, 8);
    EXPECT_GT(glm::length(target), 1.0f) << "no sea found";
    pilot->FlyTo(target, waterLevel + 25);
    pilot->HoverOver(target, waterLevel + 25, 4);
    EXPECT_TRUE(Fly(400)) << "still " << pilot->Current();
    EXPECT_FALSE(heli().hasCrashed);
    return waterLevel;
  }
  // Corners of the helicopter's solid box colliders, in world space.
  std::vector<Vec3> Corners() {
    std::vector<Vec3> out;
    std::vector<Node*> nodes{&heli().GetNode()};
    for (size_t i = 0; i < nodes.size(); ++i) {
      for (Node* c : nodes[i]->Children()) nodes.push_back(c);
      for (const auto& comp : nodes[i]->Components()) {
        auto* box = dynamic_cast<BoxCollider*>(comp.get());
        if (!box || box->isTrigger || !box->IsActiveAndEnabled()) continue;
        Mat4 m = nodes[i]->GetTransform().LocalToWorld();
        for (int k = 0; k < 8; ++k) {
          Vec3 s((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
          out.push_back(Vec3(m * Vec4(box->center + s * box->size, 1.0f)));
        }
      }
    }
    return out;
  }
};

}  // namespace sky::test
