// An animator's states and transitions, as content describes them: each state plays a clip; transitions fire
// on a named trigger or when a state's clip reaches its exit time. Shared by every Animator using the graph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Clip.h"

namespace sky {

struct AnimatorState {
  std::string name;
  std::string clip;    // name of a clip of the graph; empty = a state that animates nothing
  float speed = 1.0f;  // play-time seconds per game second

  static void Reflect(auto& r) {
    r.Field("name", &AnimatorState::name);
    r.Field("clip", &AnimatorState::clip);
    r.Field("speed", &AnimatorState::speed).Min(0);
  }
};

struct AnimatorTransition {
  std::string from;         // state name; "*" = from any state
  std::string to;           // state name
  std::string trigger;      // empty: taken when `from` reaches `exitTime`
  float exitTime = 1.0f;    // fraction of the clip's duration, for transitions without a trigger

  static void Reflect(auto& r) {
    r.Field("from", &AnimatorTransition::from);
    r.Field("to", &AnimatorTransition::to);
    r.Field("trigger", &AnimatorTransition::trigger);
    r.Field("exitTime", &AnimatorTransition::exitTime).Min(0);
  }
};

struct AnimatorGraph {
  std::vector<Clip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  static void Reflect(auto& r) {
    r.Field("clips", &AnimatorGraph::clips);
    r.Field("states", &AnimatorGraph::states);
    r.Field("transitions", &AnimatorGraph::transitions);
    r.Field("defaultState", &AnimatorGraph::defaultState);
  }

  int FindState(std::string_view name) const;
  const Clip* FindClip(std::string_view name) const;

  // Describes the first fault (unknown state or clip, duplicate state, no states), naming the graph's parts;
  // empty when the graph can be played. Loading refuses a faulty graph with this text.
  std::string Validate() const;
};

}  // namespace sky
