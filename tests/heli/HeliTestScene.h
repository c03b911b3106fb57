// A small flight scene for the helicopter tests: a ground slab on layer 0, a helicopter on layer 8 with two
// rotors, a fire effect and a stand-in level controller that counts failures and crash explosions.
#pragma once

#include <string>

#include <fmt/format.h>

#include "heli/ILevelEvents.h"
#include "heli/LevelEventsLink.h"
#include "platform/scene/Component.h"
#include "platform/engine/Engine.h"

namespace sky {

// Takes the level controller's place behind LevelEventsLink, so a test can count the failures that
// a crash reports without loading the real level code.
class FakeLevel : public Component, public ILevelEvents {
 public:
  int failures = 0;
  static void Reflect(auto& /*r*/) {}
  void OnWake() { GetEngine().System<LevelEventsLink>().Set(*this, *this); }
  // Takes the object out of the link again, so that the helicopter does not report to a level that
  // has been disabled.
  void OnDisabled() { GetEngine().System<LevelEventsLink>().Clear(*this); }
  const Template* CrashExplosion() const override { return explosion; }
  void LevelFailedSequence() override { ++failures; }
  // Null unless a test sets it, so by default a crash in this scene has to manage without an
  // explosion.
  const Template* explosion = nullptr;
};

// The parts of the scene that tests vary; HeliSceneJson turns them into text. The defaults place
// the origin level with the slab's top, so a test normally sets the height.
struct HeliSetup {
  float height = 0.0f;        // world y of the helicopter's origin (its box is 2 m tall)
  float yaw = 0.0f;
  float effectiveHeight = 40.0f;
  // When false, the MainBlade entry is left out of the component while the rotor node stays in the
  // scene.
  bool withMainBlade = true;
  bool withGround = true;
};

// Covers all fields but yaw, which stays 0; a test that needs a turned helicopter sets it on the
// result.
inline HeliSetup At(float height, float effectiveHeight = 40.0f, bool withMainBlade = true, bool withGround = true) {
  HeliSetup s;
  s.height = height;
  s.effectiveHeight = effectiveHeight;
  s.withMainBlade = withMainBlade;
  s.withGround = withGround;
  return s;
}

// References go by node id: 3 is the main rotor, 4 the tail rotor and 5 the fire, so renumbering a
// node means changing its ref too.
inline std::string HeliSceneJson(const HeliSetup& s) {
  // The slab is 1 m thick and centred at -0.5, which puts its top at y 0, so a height is also the
  // distance to the ground. The fragment brings its own trailing comma; left empty, the node list
  // is still valid JSON.
  std::string ground = s.withGround ? R"({"id": 1, "name": "Ground", "components": [
      {"type": "BoxCollider", "size": [4000, 1, 4000], "center": [0, -0.5, 0]}]},)"
                                    : "";
  // fmt reads single braces as placeholders, so the JSON's own braces are doubled here. The
  // inserted fragments are not parsed again and keep single ones.
  return fmt::format(R"({{"nodes": [
    {ground}
    {{"id": 2, "name": "Heli", "tag": "Player", "layer": 8,
      "transform": {{"position": [0, {h}, 0], "rotation": [0, {yaw}, 0]}},
      "components": [
        {{"type": "RigidBody", "mass": 1000, "drag": 1, "angularDrag": 2}},
        {{"type": "BoxCollider", "size": [2, 2, 6]}},
        {{"type": "HeliMainEngine", {main} "SubBlade": {{"ref": 4}}, "fire": {{"ref": 5}},
          "effectiveHeight": {eh}, "engineStartSpeed": 2, "ForwardForce": 10, "ForwardForce_min": 10,
          "ForwardForce_max": 20, "forceIncrement": 0.5, "BackWardForce": 6, "TurnForce": 3,
          "ForwardTiltForce": 12, "TurningTiltForce": 15, "groundLayer": 1}}
      ],
      "children": [
        {{"id": 3, "name": "MainRotor", "transform": {{"position": [0, 1.5, 0]}},
          "components": [{{"type": "BladeController", "rotationAxis": "y"}}]}},
        {{"id": 4, "name": "TailRotor", "transform": {{"position": [0.3, 0.8, -3]}},
          "components": [{{"type": "BladeController", "rotationAxis": "x"}}]}},
        {{"id": 5, "name": "Fire", "active": false}}
      ]}},
    {{"id": 9, "name": "Level", "components": [{{"type": "FakeLevel"}}]}}
  ]}})",
                     fmt::arg("ground", ground), fmt::arg("h", s.height), fmt::arg("yaw", s.yaw),
                     fmt::arg("main", s.withMainBlade ? R"("MainBlade": {"ref": 3},)" : ""),
                     fmt::arg("eh", s.effectiveHeight));
}

}  // namespace sky
