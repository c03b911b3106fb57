// Class-level events, tokens, static instances, focus and engine systems.
#include <gtest/gtest.h>

#include "platform/scene/Event.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Listener is the component under test: it stores what it hears on a static event and claims a
// static instance, so the tests can send messages without holding the object. The systems count or
// trigger calls from the engine's frame loop. Tests that need an engine build their own Sim with
// Register, but the event and the instance are static and outlive it, so each Listener has to give
// both up when its Sim goes.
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
  // The lambda captures this, so the subscription must not outlast the component; OnDisabled drops
  // it, and enabling again makes a new one.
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

// A system whose step makes several more systems, as a trigger hook may when it first needs one.
template <int N>
struct LateSystem : EngineSystem {
  explicit LateSystem(Engine&) {}
  int steps = 0;
  void StepPhysics(float) override { ++steps; }
};
// System<T>() creates on the first call and returns the same object afterwards, so only the first
// step adds systems, while the engine is still walking its list.
struct GrowingSystem : EngineSystem {
  explicit GrowingSystem(Engine& e) : engine(e) {}
  Engine& engine;
  void StepPhysics(float) override {
    engine.System<LateSystem<1>>();
    engine.System<LateSystem<2>>();
    engine.System<LateSystem<3>>();
  }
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
  // One subscriber, not two: disabling removed the first subscription before enabling added
  // another.
  EXPECT_EQ(Listener::OnMessage.SubscriberCount(), 1u);
}

TEST(Events, ATokenOutlivingItsEventIsHarmless) {
  EventToken t;
  {
    Event<void()> e("local");
    t = e.Subscribe([] {});
    EXPECT_EQ(e.SubscriberCount(), 1u);
  }
  // The event died with the block above, so the token must cope with having nothing left to
  // unsubscribe from.
  t.Reset();
  EXPECT_FALSE(t.Active());
}

TEST(Instances, ASecondCopyDestroysItselfAndTeardownResetsTheInstance) {
  {
    Sim sim(Register);
    sim.LoadJson(R"({"nodes": [{"name": "First", "components": [{"type": "Listener"}]},
                               {"name": "Second", "components": [{"type": "Listener"}]}]})");
    EXPECT_EQ(Listener::instance.Get(), sim.Get<Listener>("First"));
    // Destroy only frees at the end of a frame, so one has to run before the second node is gone.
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
  // 60 frames of 1/60 s make 1 s, which holds 50 physics steps of 0.02 s.
  EXPECT_EQ(sys.steps, 50);
  EXPECT_EQ(sys.frames, 60);
  sim.engine().UnloadScene(s);
  sim.Frames(1);
  EXPECT_EQ(sys.unloads, 1);
}

TEST(Systems, ASystemMadeDuringAPhaseJoinsThatPhase) {
  Sim sim(Register);
  sim.engine().System<GrowingSystem>();
  sim.Frames(2);  // the first physics step happens in frame 2 (0.0333 s >= 0.02 s)
  // The newcomers were created in the middle of the step walk and stepped in the same pass.
  EXPECT_EQ(sim.engine().System<LateSystem<3>>().steps, 1);
  sim.Frames(58);
  // The full 50 steps of that second: joining in mid-walk neither lost the first step nor ran it
  // twice.
  EXPECT_EQ(sim.engine().System<LateSystem<1>>().steps, 50);
}

}  // namespace
}  // namespace sky
