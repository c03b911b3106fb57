// Class-level events, tokens, static instances, focus and engine systems.
#include <gtest/gtest.h>

#include "platform/scene/Event.h"
#include "support/Sim.h"

namespace sky {
namespace {

class Listener : public Component {
 public:
  static inline Event<void(std::string)> OnMessage{"Listener.OnMessage"};
  static inline Ref<Listener> instance;
  std::vector<std::string> got;
  bool focused = true;
  EventToken token;
  void OnWake() {
    if (instance) {
      Destroy(GetNode());  // a second copy removes itself
      return;
    }
    GetEngine().SetInstance(instance, this);
  }
  void OnEnabled() { token = OnMessage.Subscribe([this](std::string s) { got.push_back(s); }); }
  void OnDisabled() { token.Reset(); }
  void OnFocus(bool f) { focused = f; }
};

struct CountingSystem : EngineSystem {
  explicit CountingSystem(Engine&) {}
  int steps = 0, frames = 0, unloads = 0;
  void StepPhysics(float) override { ++steps; }
  void OnEndOfFrame() override { ++frames; }
  void OnSceneUnloading(Scene&) override { ++unloads; }
};

void Register(TypeRegistry& r) { r.Register<Listener>("Listener"); }

TEST(Events, SubscribersFollowEnableAndDisable) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "L", "components": [{"type": "Listener"}]}]})");
  auto* l = sim.Get<Listener>("L");
  Listener::OnMessage.Invoke("one");
  l->SetEnabled(false);
  Listener::OnMessage.Invoke("two");
  l->SetEnabled(true);
  Listener::OnMessage.Invoke("three");
  EXPECT_EQ(l->got, (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(Listener::OnMessage.SubscriberCount(), 1u);
}

TEST(Events, ATokenOutlivingItsEventIsHarmless) {
  EventToken t;
  {
    Event<void()> e("local");
    t = e.Subscribe([] {});
    EXPECT_EQ(e.SubscriberCount(), 1u);
  }
  t.Reset();
  EXPECT_FALSE(t.Active());
}

TEST(Instances, ASecondCopyDestroysItselfAndTeardownResetsTheInstance) {
  {
    Sim sim(Register);
    sim.LoadJson(R"({"nodes": [{"name": "First", "components": [{"type": "Listener"}]},
                               {"name": "Second", "components": [{"type": "Listener"}]}]})");
    EXPECT_EQ(Listener::instance.Get(), sim.Get<Listener>("First"));
    sim.Frames(1);
    EXPECT_EQ(sim.Find("Second"), nullptr);
  }
  EXPECT_EQ(Listener::instance.Get(), nullptr);
}

TEST(Focus, ReachesComponentsAndSystems) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "L", "components": [{"type": "Listener"}]}]})");
  sim.Frames(1);
  sim.engine().SetFocus(false);
  EXPECT_FALSE(sim.Get<Listener>("L")->focused);
  sim.engine().SetFocus(true);
  EXPECT_TRUE(sim.Get<Listener>("L")->focused);
}

TEST(Systems, PlugIntoTheFrameLoopAndHearUnloads) {
  Sim sim(Register);
  auto& sys = sim.engine().System<CountingSystem>();
  EXPECT_EQ(&sim.engine().System<CountingSystem>(), &sys);
  Scene& s = sim.LoadJson(R"({"nodes": [{"name": "A"}]})");
  sim.Frames(60);
  EXPECT_EQ(sys.steps, 50);
  EXPECT_EQ(sys.frames, 60);
  sim.engine().UnloadScene(s);
  sim.Frames(1);
  EXPECT_EQ(sys.unloads, 1);
}

}  // namespace
}  // namespace sky
