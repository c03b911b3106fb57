#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/scene/Node.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/UiRect.h"
#include "support/Sim.h"

namespace sky {
namespace {

class Listener : public Component {
 public:
  static void Reflect(auto& r) { r.Op("PlayStarSound", &Listener::PlayStarSound); }
  void PlayStarSound() { Sim::Record("star sound at " + std::to_string(GetEngine().GetTime().FrameCount())); }
};

void Register(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterAnimTypes(r);
  r.Register<Listener>("Listener");
}

// A cutscene: the camera rig slides 10 units right over 2 s, the title shows at 1 s, an event at 1.5 s.
constexpr const char* kCutscene = R"({"nodes": [
  {"name": "Cutscene", "components": [
    {"type": "Listener"},
    {"type": "TimelineDirector", "timeline": {"name": "Intro", "length": 2, "tracks": [
      {"path": "Rig", "channel": "position.x", "curve": {"keys": [
        {"time": 0, "value": 0, "inTangent": 5, "outTangent": 5}, {"time": 2, "value": 10, "inTangent": 5, "outTangent": 5}]}},
      {"path": "Title", "channel": "active", "curve": {"keys": [
        {"time": 0, "value": 0}, {"time": 1, "value": 1}]}}
    ], "events": [{"time": 1.5, "op": "PlayStarSound"}]}}
  ], "children": [
    {"name": "Rig"},
    {"name": "Title"}
  ]}
]})";

TEST(TimelineDirector, PlaysOnGameTimeAndRaisesStoppedOnce) {
  Sim sim(Register);
  sim.LoadJson(kCutscene);
  auto* director = sim.Find("Cutscene")->Get<TimelineDirector>();
  int stops = 0;
  EventToken token = director->stopped.Subscribe([&](TimelineDirector& d) {
    ++stops;
    d.GetNode().SetActive(false);  // what the mission does with its cutscene
  });
  sim.GameSeconds(0.5);
  EXPECT_NEAR(sim.Find("Cutscene/Rig")->GetTransform().LocalPosition().x, 2.5f, 0.1f);
  EXPECT_FALSE(sim.Find("Cutscene/Title")->ActiveSelf());
  sim.GameSeconds(0.6);
  EXPECT_TRUE(sim.Find("Cutscene/Title")->ActiveSelf());
  EXPECT_EQ(stops, 0);
  sim.GameSeconds(1.0);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Sim::TakeRecord().size(), 1u);  // the event fired once, at 1.5 s
  EXPECT_FLOAT_EQ(sim.Find("Cutscene/Rig")->GetTransform().LocalPosition().x, 10.0f);
  EXPECT_FALSE(sim.Find("Cutscene")->ActiveSelf());
  // at a time scale of 0.5 the same cutscene takes twice as long in real time but the same game time
  director->GetNode().SetActive(true);
  sim.time().SetTimeScale(0.5f);
  director->Play();
  sim.Frames(60);  // one real second: half a second of game time
  EXPECT_NEAR(director->Time(), 0.5f, 1e-3f);
  EXPECT_NEAR(sim.Find("Cutscene/Rig")->GetTransform().LocalPosition().x, 2.5f, 0.1f);
  director->Stop();
  EXPECT_EQ(stops, 2);
  director->Stop();  // already stopped: no second event
  EXPECT_EQ(stops, 2);
}

TEST(Animator, TriggersDriveStatesOnTheNodeAndItsChildren) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "Star", "components": [{"type": "Listener"}, {"type": "UiRect"},
    {"type": "OpacityGroup", "alpha": 0}, {"type": "Animator"}]}]})");
  AnimatorGraph g;
  g.clips = {Clip{"Hidden", 0.1f, true, {}, {}},
             Clip{"Reveal", 0.5f, false,
                  {{"", AnimChannel::Alpha, Curve::Linear(0, 0, 0.5f, 1)}, {"", AnimChannel::ScaleX, Curve::Linear(0, 2, 0.5f, 1)},
                   {"", AnimChannel::AnchoredY, Curve::Linear(0, -100, 0.5f, 0)}},
                  {{0.5f, "PlayStarSound"}}},
             Clip{"Shown", 1.0f, true, {}, {}}};
  g.states = {{"Hidden", "Hidden"}, {"Reveal", "Reveal"}, {"Shown", "Shown"}};
  g.transitions = {{"Hidden", "Reveal", "show"}, {"Reveal", "Shown", ""}};
  ASSERT_EQ(g.Validate(), "");
  Node& star = *sim.Find("Star");
  auto* anim = star.Get<Animator>();
  anim->SetTrigger("show");  // set before the graph: kept until there is one
  anim->SetGraph(g);
  sim.GameSeconds(0.25);
  EXPECT_TRUE(anim->IsInState("Reveal"));
  EXPECT_NEAR(star.Get<OpacityGroup>()->alpha, 0.5f, 0.05f);
  EXPECT_NEAR(star.GetTransform().LocalScale().x, 1.5f, 0.05f);
  EXPECT_NEAR(star.Get<UiRect>()->AnchoredPosition().y, -50.0f, 5.0f);
  sim.GameSeconds(0.5);
  EXPECT_TRUE(anim->IsInState("Shown"));
  EXPECT_FLOAT_EQ(star.Get<OpacityGroup>()->alpha, 1.0f);
  EXPECT_EQ(Sim::TakeRecord().size(), 1u);
}

}  // namespace
}  // namespace sky
