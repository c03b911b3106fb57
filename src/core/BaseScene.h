// Boot: loads the persistent base scene (content/scenes/Base.json) and moves its objects into the engine's
// persistent scene, so no content-scene switch ever unloads them. Called once by the program and the tests.
#pragma once

#include <string_view>

namespace sky {

class Engine;

class BaseScene {
 public:
  static constexpr std::string_view kName = "Base";
  // Throws ContentError (file, node, field) when the base scene is bad: the game cannot run without it.
  static void Load(Engine& engine, std::string_view name = kName);
};

}  // namespace sky
