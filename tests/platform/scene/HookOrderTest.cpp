// Hook order, frame by frame: activation, deactivation of a parent, destroy inside a frame hook, spawn
// inside a first activation. Each test compares the recorded hooks with a table.
#include <gtest/gtest.h>

#include "support/Sim.h"

namespace sky {
namespace {

using Lines = std::vector<std::string>;

// Records every lifecycle hook as "<node>.<hook>".
class Probe : public Component {
 public:
  std::string spawnOnStart;  // template name to spawn under this node in OnFirstActivated
  bool destroySelfOnFrame = false;
  std::string destroyOnFrame;  // path of a node to destroy in OnFrame

  static void Reflect(auto& r) {
    r.Field("spawnOnStart", &Probe::spawnOnStart);
    r.Field("destroySelfOnFrame", &Probe::destroySelfOnFrame);
    r.Field("destroyOnFrame", &Probe::destroyOnFrame);
  }
  void Rec(const char* hook) { Sim::Record(GetNode().Name() + "." + hook); }
  void OnWake() { Rec("OnWake"); }
  void OnEnabled() { Rec("OnEnabled"); }
  void OnDisabled() { Rec("OnDisabled"); }
  void OnFirstActivated() {
    Rec("OnFirstActivated");
    if (!spawnOnStart.empty()) {
      Node* n = Spawn(GetEngine().GetTemplate(spawnOnStart), &GetNode());
      n->SetName("Spawned");
    }
  }
  void OnFrame() {
    Rec("OnFrame");
    if (destroySelfOnFrame) Destroy(GetNode());
    if (!destroyOnFrame.empty())
      if (Node* n = GetEngine().FindByName(destroyOnFrame)) Destroy(*n);
  }
  void OnLateFrame() { Rec("OnLateFrame"); }
};

// Runs before Probe whatever the file order.
class Early : public Component {
 public:
  static constexpr int RunOrder = -5;
  void OnFrame() { Sim::Record(GetNode().Name() + ".Early.OnFrame"); }
};

void Register(TypeRegistry& r) {
  r.Register<Probe>("Probe");
  r.Register<Early>("Early");
}

TEST(HookOrder, ActivationRunsWakeEnabledNowAndFirstActivatedNextFrame) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [
    {"name": "A", "components": [{"type": "Probe"}], "children": [
      {"name": "B", "components": [{"type": "Probe"}]}]},
    {"name": "C", "components": [{"type": "Probe"}, {"type": "Early"}]}]})");
  // At load: wake and enable, file order, depth first.
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"A.OnWake", "A.OnEnabled", "B.OnWake", "B.OnEnabled", "C.OnWake", "C.OnEnabled"}));
  sim.Frames(1);
  // Frame 1: first activations, then the frame hooks by (run order, serial), then the late hooks.
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"A.OnFirstActivated", "B.OnFirstActivated", "C.OnFirstActivated",
                                      "C.Early.OnFrame", "A.OnFrame", "B.OnFrame", "C.OnFrame",
                                      "A.OnLateFrame", "B.OnLateFrame", "C.OnLateFrame"}));
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"C.Early.OnFrame", "A.OnFrame", "B.OnFrame", "C.OnFrame", "A.OnLateFrame",
                                      "B.OnLateFrame", "C.OnLateFrame"}));
}

TEST(HookOrder, DeactivatingAParentDisablesTheSubtreeAndReactivatingDoesNotWakeAgain) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "Probe"}], "children": [
    {"name": "B", "components": [{"type": "Probe"}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]}]})");
  sim.Frames(1);
  Sim::TakeRecord();
  Node* a = sim.Find("A");
  a->SetActive(false);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"A.OnDisabled", "B.OnDisabled"}));
  EXPECT_FALSE(sim.Find("A/B")->ActiveInHierarchy());
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), Lines{});
  a->SetActive(true);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"A.OnEnabled", "B.OnEnabled"}));
  // The inactive child wakes only when it is itself activated, and starts in the next frame.
  sim.Find("A/Off")->SetActive(true);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"Off.OnWake", "Off.OnEnabled"}));
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"Off.OnFirstActivated", "A.OnFrame", "B.OnFrame", "Off.OnFrame",
                                      "A.OnLateFrame", "B.OnLateFrame", "Off.OnLateFrame"}));
}

TEST(HookOrder, DestroyInsideAFrameHookGivesOneDisabledAndNoFurtherHooks) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [
    {"name": "Killer", "components": [{"type": "Probe", "destroyOnFrame": "Victim"}]},
    {"name": "Victim", "components": [{"type": "Probe"}]},
    {"name": "Self", "components": [{"type": "Probe", "destroySelfOnFrame": true}]}]})");
  Ref<Node> victim = sim.Find("Victim");
  Ref<Probe> self = sim.Get<Probe>("Self");
  Sim::TakeRecord();
  sim.Frames(1);
  // The victim is skipped at once in the running pass; the self-destroyer finishes its own hook.
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"Killer.OnFirstActivated", "Victim.OnFirstActivated", "Self.OnFirstActivated",
                                      "Killer.OnFrame", "Victim.OnDisabled", "Self.OnFrame", "Self.OnDisabled",
                                      "Killer.OnLateFrame"}));
  // Freed at the end of the frame: the Refs read null.
  EXPECT_EQ(victim.Get(), nullptr);
  EXPECT_EQ(self.Get(), nullptr);
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"Killer.OnFrame", "Killer.OnLateFrame"}));
}

TEST(HookOrder, SpawnInsideFirstActivationStartsInTheNextFrame) {
  Sim sim(Register, SKYHOOK_TEST_DATA "/content");
  sim.LoadJson(R"({"nodes": [{"name": "Host", "components": [{"type": "Probe", "spawnOnStart": "ProbeChild"}]}]})");
  Sim::TakeRecord();
  sim.Frames(1);
  // Woken at spawn (during the start phase, before the rename), first activation in the next frame.
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"Host.OnFirstActivated", "ProbeChild.OnWake", "ProbeChild.OnEnabled", "Host.OnFrame",
                                      "Host.OnLateFrame"}));
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"Spawned.OnFirstActivated", "Host.OnFrame", "Spawned.OnFrame", "Host.OnLateFrame",
                                      "Spawned.OnLateFrame"}));
}

TEST(HookOrder, DisablingAComponentStopsItsHooksButEnablingDoesNotRestartIt) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  sim.Frames(1);
  Sim::TakeRecord();
  Probe* p = sim.Get<Probe>("A");
  p->SetEnabled(false);
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"A.OnDisabled"}));
  p->SetEnabled(true);
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (Lines{"A.OnEnabled", "A.OnFrame", "A.OnLateFrame"}));
}

TEST(Refs, ReadNullAfterDestroyAndAfterSceneUnload) {
  Sim sim(Register);
  Scene& s = sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B"}]})");
  Ref<Node> a = sim.Find("A");
  Ref<Probe> probe = sim.Get<Probe>("A");
  Ref<Node> b = sim.Find("B");
  EXPECT_EQ(sizeof(a), 8u);
  Destroy(*a);
  EXPECT_NE(a.Get(), nullptr) << "freed at the end of the frame, not at once";
  EXPECT_TRUE(a->IsDestroyed());
  sim.Frames(1);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(probe.Get(), nullptr);
  EXPECT_NE(b.Get(), nullptr);
  sim.engine().UnloadScene(s);
  sim.Frames(1);
  EXPECT_EQ(b.Get(), nullptr);
  // A new object in the reused slot does not revive the old Ref.
  Node& c = sim.engine().CreateNode("C");
  EXPECT_EQ(b.Get(), nullptr);
  EXPECT_EQ(Ref<Node>(&c).Get(), &c);
}

TEST(Refs, DelayedDestroyWaitsForGameTime) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "A"}]})");
  Ref<Node> a = sim.Find("A");
  Destroy(*a, 0.5f);
  sim.Frames(29);
  EXPECT_NE(a.Get(), nullptr);
  sim.Frames(1);  // 30 frames = 0.5 s
  EXPECT_EQ(a.Get(), nullptr);
}

}  // namespace
}  // namespace sky
