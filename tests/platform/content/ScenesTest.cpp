// Scenes: additive loads and unloads, the persistent scene keeping nodes across a single load, loads asked
// for during a frame, finding by name, tag and type, and the state hash.
#include <gtest/gtest.h>

#include "support/Sim.h"
#include "ContentTypes.h"

namespace sky::test {
namespace {

class Loader : public Component {
 public:
  std::shared_ptr<const SceneLoadRequest> request;
  void OnFrame() {
    // The request is kept so that later frames do not ask again. The load cannot run at once,
    // because a single load destroys this component while its own hook is still running.
    if (!request) request = GetEngine().LoadSceneAsync("Level", LoadMode::Single);
  }
};

// A service that keeps its own root across loads as it wakes.
class SelfKeeper : public Component {
 public:
  void OnWake() { KeepAcrossLoads(GetNode()); }
};

class WakeCounter : public Component {
 public:
  int wakes = 0;
  void OnWake() { ++wakes; }
};

void Register(TypeRegistry& r) {
  RegisterContentTestTypes(r);
  r.Register<Loader>("Loader");
  r.Register<SelfKeeper>("SelfKeeper");
  r.Register<WakeCounter>("WakeCounter");
}

TEST(Scenes, AdditiveLoadsStackAndUnloadFreesAtTheEndOfTheFrame) {
  Sim sim(Register, SKYHOOK_TEST_DATA "/content");
  Scene& menu = sim.LoadScene("Menu", LoadMode::Additive);
  Scene& level = sim.LoadScene("Level", LoadMode::Additive);
  // The newest additive scene becomes the active one. Unloading it below hands that role back to
  // the menu.
  EXPECT_EQ(&sim.engine().ActiveScene(), &level);
  EXPECT_NE(sim.Find("MenuRoot"), nullptr);
  // Held as a Ref because the node is freed later in the test. A Ref then reads null, where a
  // plain pointer would dangle.
  Ref<Node> pad = sim.engine().FindWithTag("Pad");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->Layer(), 3);
  sim.engine().UnloadScene(level);
  EXPECT_EQ(&sim.engine().ActiveScene(), &menu);
  EXPECT_EQ(sim.engine().FindWithTag("Pad"), nullptr) << "gone from finds at once";
  // Unloading hides the nodes from finds straight away but frees them only when the frame ends, so
  // one frame must run before the Ref reads null.
  sim.Frames(1);
  EXPECT_EQ(pad.Get(), nullptr);
  EXPECT_EQ(sim.engine().FindScene("Level"), nullptr);
}

TEST(Scenes, KeepAcrossLoadsSurvivesASingleLoad) {
  Sim sim(Register, SKYHOOK_TEST_DATA "/content");
  sim.LoadScene("Menu");
  Node* menuRoot = sim.Find("MenuRoot");
  KeepAcrossLoads(*menuRoot);
  // Taken before the load, so the checks afterwards do not depend on the raw pointer still being
  // valid.
  Ref<Node> kept = menuRoot;
  // Temp is the counterpart that nobody keeps. It must go in the same single load that the menu
  // root survives, which shows that the load really unloaded something.
  sim.LoadJson(R"({"nodes": [{"name": "Temp"}]})");
  Ref<Node> temp = sim.Find("Temp");
  sim.LoadScene("Level", LoadMode::Single);
  sim.Frames(1);
  EXPECT_NE(kept.Get(), nullptr);
  EXPECT_EQ(temp.Get(), nullptr);
  EXPECT_TRUE(kept->ActiveInHierarchy());
  EXPECT_TRUE(kept->GetScene().IsPersistent());
}

TEST(Scenes, ARootThatKeepsItselfWhileWakingLeavesNoOtherRootAsleep) {
  Sim sim(Register);
  // The first root moves to the persistent scene during its own wake, which changes the list of
  // roots while the others still wait their turn. Exactly one wake each for Next and Last shows
  // that none was skipped or woken twice.
  sim.LoadJson(R"({"nodes": [
    {"name": "Service", "components": [{"type": "SelfKeeper"}]},
    {"name": "Next", "components": [{"type": "WakeCounter"}]},
    {"name": "Last", "components": [{"type": "WakeCounter"}]}]})");
  EXPECT_TRUE(sim.Find("Service")->GetScene().IsPersistent());
  for (const char* name : {"Next", "Last"}) {
    EXPECT_TRUE(sim.Find(name)->ActiveInHierarchy()) << name;
    EXPECT_EQ(sim.Get<WakeCounter>(name)->wakes, 1) << name;
  }
}

TEST(Scenes, ALoadAskedForInAFrameHookHappensAtTheEndOfThatFrame) {
  Sim sim(Register, SKYHOOK_TEST_DATA "/content");
  sim.LoadJson(R"({"nodes": [{"name": "L", "components": [{"type": "Loader"}]}]})");
  // The component is destroyed by the load it asks for, so only a Ref can be checked after the
  // frame.
  Ref<Loader> loader = sim.Get<Loader>("L");
  sim.Frames(1);
  EXPECT_EQ(loader.Get(), nullptr) << "the single load unloaded the scene that asked";
  EXPECT_NE(sim.Find("LevelRoot"), nullptr);
}

TEST(Scenes, FindsByNameTagAndType) {
  Sim sim(Register, SKYHOOK_TEST_DATA "/content");
  sim.LoadJson(R"({"nodes": [
    {"name": "A", "tag": "Player", "components": [{"type": "Target"}]},
    {"name": "B", "tag": "Player", "active": false, "components": [{"type": "Target"}]},
    {"name": "C", "children": [{"name": "D", "components": [{"type": "Target"}]}]}]})");
  EXPECT_EQ(sim.engine().FindByName("D"), sim.Find("C/D"));
  EXPECT_EQ(sim.engine().FindByName("C/D"), sim.Find("C/D"));
  EXPECT_EQ(sim.engine().FindByName("B"), nullptr) << "inactive nodes are not found";
  // A and B share the tag but B is inactive, so one is found. By type, A and D make two, and
  // passing true adds B for three.
  EXPECT_EQ(sim.engine().FindAllWithTag("Player").size(), 1u);
  EXPECT_EQ(sim.engine().FindObjectsOfType<Target>().size(), 2u);
  EXPECT_EQ(sim.engine().FindObjectsOfType<Target>(true).size(), 3u);
  EXPECT_EQ(sim.Find("C")->GetInChildren<Target>(), sim.Get<Target>("C/D"));
  // The upward search starts at the node itself: C has no Target, so the result is D's own.
  EXPECT_EQ(sim.Find("C/D")->GetInParent<Target>(), sim.Get<Target>("C/D"));
}

TEST(Scenes, TheStateHashRepeatsForTheSameRunAndSeesChanges) {
  // Each run builds its own engine, so equal hashes mean that the value depends on the simulated
  // state and not on the engine instance. The runs differ only in x.
  auto run = [](float x) {
    Sim sim(Register, SKYHOOK_TEST_DATA "/content");
    sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "Target", "total": 3}]}]})");
    sim.Find("A")->GetTransform().SetLocalPosition({x, 0, 0});
    sim.Frames(5);
    return sim.engine().StateHash();
  };
  EXPECT_EQ(run(1), run(1));
  EXPECT_NE(run(1), run(2));
}

}  // namespace
}  // namespace sky::test
