// heli_envelope: flies each catalogue helicopter template (or the ones named on the command line) over flat
// ground at sea level on the virtual clock and prints its flight envelope as a Markdown table: lift ceiling,
// climb rate holding "throttle", descent rate after a 1 s press of "deThrottle", top speed at full forward stick, turn rate
// at full sideways stick, and the throttle taps per second the autopilot needs to hold a height.
//   heli_envelope                 all six: heli/Heli01 .. heli/Heli06
//   heli_envelope heli/Heli03     one
#include <cmath>
#include <stdexcept>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "heli/RegisterHeliTypes.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Node.h"

namespace sky {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Envelope {
  float ceiling = 0, climb = 0, descent = 0, descentPeak = 0, topSpeed = 0, turn = 0, turnForward = 0;
  float tapsPerSecond = 0, holdError = 0, mass = 0;
};

class Flight {
 public:
  explicit Flight(const std::string& model) {
    EngineOptions options;
    options.contentDir = SKYHOOK_CONTENT_DIR;
    engine_ = std::make_unique<Engine>(options);
    RegisterPhysicsTypes(engine_->Types());
    RegisterInputTypes(engine_->Types());
    RegisterRenderTypes(engine_->Types());
    RegisterAudioTypes(engine_->Types());
    RegisterHeliTypes(engine_->Types());
    RegisterObjectiveTypes(engine_->Types());
    engine_->LoadSceneJson(fmt::format(R"({{"nodes": [
      {{"name": "Ground", "components": [{{"type": "BoxCollider", "size": [20000, 1, 20000], "center": [0, -0.5, 0]}}]}},
      {{"name": "Heli", "template": "{}", "transform": {{"position": [0, 1.3, 0]}}}}]}})", model),
                           "Envelope");
    Node* node = engine_->FindByName("Heli");
    heli = node ? node->Get<HeliMainEngine>() : nullptr;
    if (!heli) throw std::runtime_error("no HeliMainEngine in the template " + model);
    axes = &engine_->System<InputSystem>();
    Frame();
  }
  void Seconds(double s) {
    for (int i = 0; i < int(std::lround(s / kFrame)); ++i) engine_->RunFrame(kFrame);
  }
  void Frame() { engine_->RunFrame(kFrame); }
  Vec3 At() const { return heli->GetTransform().Position(); }
  Vec3 V() const { return heli->Body()->Velocity(); }
  void Axes(float h, float v, float up, float down) {
    axes->SetAxis("Horizontal", h);
    axes->SetAxis("Vertical", v);
    axes->SetAxis("throttle", up);
    axes->SetAxis("deThrottle", down);
  }
  // Engine on, autopilot to the height, then the axes are the caller's.
  void Hold(float height) {
    auto* pilot = heli->GetNode().Add<Autopilot>();
    pilot->TakeOff(height);
    for (int i = 0; i < 60 * 120 && !pilot->Idle(); ++i) Frame();
    pilot->SetEnabled(false);
    engine_->Destroy(*pilot);
    Frame();
  }

  HeliMainEngine* heli = nullptr;
  InputSystem* axes = nullptr;

 private:
  std::unique_ptr<Engine> engine_;
};

Envelope Measure(const std::string& model) {
  Envelope e;
  {  // ceiling: engine on, stick neutral, until it stops climbing
    Flight f(model);
    e.mass = f.heli->Body()->mass;
    f.heli->SwitchEngine(true);
    f.Axes(0, 0, 0, 0);
    f.Seconds(120);
    e.ceiling = f.At().y;
  }
  {  // climb: throttle held from 20 m; mean rate over the next 40 m
    Flight f(model);
    f.Hold(20);
    f.Axes(0, 0, 1, 0);
    double t = 0;
    while (f.At().y < 60 && t < 60) f.Frame(), t += kFrame;
    e.climb = float(40.0 / std::max(t, kFrame));
  }
  {  // descent: de-throttle pressed for 1 s from 80 m; mean and peak rate until it has fallen 40 m
    Flight f(model);
    f.Hold(std::min(80.0f, f.heli->effectiveHeight - 10));
    float start = f.At().y;
    double t = 0;
    while (f.At().y > start - 40 && t < 60) {
      f.Axes(0, 0, 0, t < 1 ? 1.0f : 0.0f);
      f.Frame();
      t += kFrame;
      e.descentPeak = std::max(e.descentPeak, -f.V().y);
    }
    e.descent = float(40.0 / std::max(t, kFrame));
  }
  {  // top speed: full forward stick for 40 s at cruise height
    Flight f(model);
    f.Hold(60);
    f.Axes(0, 1, 0, 0);
    for (int i = 0; i < 60 * 40; ++i) {
      f.Frame();
      e.topSpeed = std::max(e.topSpeed, glm::length(Vec2(f.V().x, f.V().z)));
    }
  }
  {  // turn rate: full sideways stick, hovering and then with the stick forward
    Flight f(model);
    f.Hold(60);
    f.Axes(1, 0, 0, 0);
    f.Seconds(8);
    e.turn = std::abs(glm::degrees(f.heli->Body()->AngularVelocity().y));
    f.Axes(1, 1, 0, 0);
    f.Seconds(8);
    e.turnForward = std::abs(glm::degrees(f.heli->Body()->AngularVelocity().y));
  }
  {  // hold: the autopilot holds 40 m for 20 s; button presses per second and the worst height error
    Flight f(model);
    f.Hold(40);
    auto* pilot = f.heli->GetNode().Add<Autopilot>();
    pilot->Hover(20, 40);
    f.Frame();
    int before = pilot->ThrottlePresses();
    while (!pilot->Idle()) {
      f.Frame();
      e.holdError = std::max(e.holdError, std::abs(f.At().y - 40));
    }
    e.tapsPerSecond = float(pilot->ThrottlePresses() - before) / 20.0f;
  }
  return e;
}

}  // namespace
}  // namespace sky

int main(int argc, char** argv) {
  std::vector<std::string> models;
  for (int i = 1; i < argc; ++i) models.emplace_back(argv[i]);
  if (models.empty())
    for (int i = 1; i <= 6; ++i) models.push_back(fmt::format("heli/Heli0{}", i));
  std::printf("| model | mass kg | ceiling m | climb m/s | descent m/s (peak) | top speed m/s | turn deg/s (stick forward) | "
              "taps/s holding 40 m (worst error m) |\n|---|---|---|---|---|---|---|---|\n");
  for (const std::string& m : models) {
    sky::Envelope e = sky::Measure(m);
    std::printf("| %s | %.0f | %.0f | %.1f | %.1f (%.1f) | %.1f | %.0f (%.0f) | %.1f (%.1f) |\n", m.c_str(), e.mass,
                e.ceiling, e.climb, e.descent, e.descentPeak, e.topSpeed, e.turn, e.turnForward, e.tapsPerSecond,
                e.holdError);
    std::fflush(stdout);
  }
  return 0;
}
