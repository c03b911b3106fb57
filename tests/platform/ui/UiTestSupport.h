// Shared by the widget tests: a recorder component to bind handlers to, and a finger that taps and drags
// through the input's pointer routing with the UI as its layer.
#pragma once

#include <string>
#include <vector>

#include "platform/input/PointerRouter.h"
#include "platform/input/Touch.h"
#include "platform/scene/Component.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/UiSystem.h"
#include "support/Sim.h"

namespace sky::uitest {

// Bound in scenes as {"component": "Probe", "op": "Hit", "arg": "..."}; records what was called.
class Probe : public Component {
 public:
  static void Reflect(auto& r) {
    r.Op("Hit", &Probe::Hit);
    r.Op("Flag", &Probe::Flag);
    r.Op("Amount", &Probe::Amount);
  }
  void Hit(std::string what) { Sim::Record("hit " + what); }
  void Flag(bool on) { Sim::Record(on ? "flag on" : "flag off"); }
  void Amount(float v) { Sim::Record("amount " + std::to_string(static_cast<int>(v * 100.0f + 0.5f))); }
};

inline void RegisterTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  r.Register<Probe>("Probe");
}

class Finger {
 public:
  explicit Finger(Engine& engine) : ui_(engine.System<UiSystem>()) { router_.AddLayer(ui_, 0); }
  ~Finger() { router_.RemoveLayer(ui_); }

  void Down(glm::vec2 at, int id = 0) { Send(at, TouchPhase::Began, id); }
  void Move(glm::vec2 at, int id = 0) { Send(at, TouchPhase::Moved, id); }
  void Up(glm::vec2 at, int id = 0) { Send(at, TouchPhase::Ended, id); }
  void Tap(glm::vec2 at) {
    Down(at);
    Up(at);
  }
  PointerRouter& Router() { return router_; }

 private:
  void Send(glm::vec2 at, TouchPhase phase, int id) {
    Touch t;
    t.fingerId = id;
    t.deltaPosition = at - last_;
    if (phase == TouchPhase::Began) press_ = at, t.deltaPosition = {0, 0};
    t.position = at;
    t.pressPosition = press_;
    t.phase = phase;
    last_ = at;
    const Touch touches[] = {t};
    router_.Route(touches);
  }
  UiSystem& ui_;
  PointerRouter router_;
  glm::vec2 press_{0, 0}, last_{0, 0};
};

}  // namespace sky::uitest
