// Small components for the demo scene (content/scenes/Demo.json): a spinner, and a director that runs a
// timed sequence with a tween and then ends the program. They show the engine working headless.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;
class TypeRegistry;

class Spinner : public Component {
 public:
  float degreesPerSecond = 90;  // = 90, yaw speed in degrees per second

  static void Reflect(auto& r) { r.Field("degreesPerSecond", &Spinner::degreesPerSecond); }
  void OnFrame();
};

class DemoDirector : public Component {
 public:
  static constexpr int RunOrder = -10;
  Ref<Node> mover;              // the node the tween moves
  Vec3 target{0, 5, 0};         // = (0, 5, 0), where it goes, metres
  float moveSeconds = 1;        // = 1, tween duration in game seconds
  float quitAfterSeconds = 3;   // = 3, game seconds until the program ends; 0 keeps running
  int framesSeen = 0;

  static void Reflect(auto& r) {
    r.Field("mover", &DemoDirector::mover);
    r.Field("target", &DemoDirector::target);
    r.Field("moveSeconds", &DemoDirector::moveSeconds).Min(0);
    r.Field("quitAfterSeconds", &DemoDirector::quitAfterSeconds).Min(0);
    r.Op("Quit", &DemoDirector::Quit);
  }
  void OnFirstActivated();
  void OnFrame() { ++framesSeen; }
  void Quit();
};

void RegisterDemoTypes(TypeRegistry& registry);

}  // namespace sky
