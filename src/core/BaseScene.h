// Boot: loads the persistent base scene (content/scenes/Base.json) and moves its objects into the engine's
// persistent scene, so no content-scene switch ever unloads them. Called once by the program and the tests.
#pragma once

#include <string>
#include <string_view>

namespace sky {

class Engine;

class BaseScene {
 public:
  static constexpr std::string_view kName = "Base";
  // Throws ContentError (file, node, field) when the base scene is bad: the game cannot run without it.
  static void Load(Engine& engine, std::string_view name = kName);
  // After Load: what the game cannot start without — the constants and catalogue assets and the main-menu
  // scene (built and dropped, nothing woken) — so a broken one ends the program at once rather than after
  // the boot wait. Empty when all is well, else the problem (file, node, field).
  static std::string CheckBootContent(Engine& engine);
};

}  // namespace sky
