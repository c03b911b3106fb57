/*
 * Finds states and clips by name and checks a graph before it is played. The lookups are linear
 * and return the first match; Validate builds on them and stops at the first fault, so the runtime
 * can use a transition's target as an index.
 */
#include "platform/anim/AnimatorGraph.h"

namespace sky {

int AnimatorGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const Clip* AnimatorGraph::FindClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

std::string AnimatorGraph::Validate() const {
  if (states.empty()) return "animator graph has no states";
  for (size_t i = 0; i < states.size(); ++i) {
    // Comparing with earlier states only checks each pair once.
    for (size_t j = 0; j < i; ++j)
      if (states[j].name == states[i].name) return "state \"" + states[i].name + "\" is declared twice";
    if (!states[i].clip.empty() && !FindClip(states[i].clip))
      return "state \"" + states[i].name + "\" plays unknown clip \"" + states[i].clip + "\"";
  }
  if (!defaultState.empty() && FindState(defaultState) < 0) return "default state \"" + defaultState + "\" does not exist";
  for (size_t i = 0; i < transitions.size(); ++i) {
    const auto& t = transitions[i];
    const std::string where = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
    if (t.from != "*" && FindState(t.from) < 0) return where + ": unknown state \"" + t.from + "\"";
    if (FindState(t.to) < 0) return where + ": unknown state \"" + t.to + "\"";
    // Exit-time transitions are matched by the current state's name, so one from "*" would not be
    // found without a trigger.
    if (t.from == "*" && t.trigger.empty()) return where + ": a transition from any state needs a trigger";
  }
  // Equal times pass: keys at 0, 0.5, 0.5 are accepted, 0, 0.5, 0.4 are refused.
  for (const auto& c : clips)
    for (const auto& track : c.tracks)
      for (size_t k = 1; k < track.curve.keys.size(); ++k)
        if (track.curve.keys[k].time < track.curve.keys[k - 1].time)
          return "clip \"" + c.name + "\": keys of " + std::string(AnimChannelName(track.channel)) + " on \"" + track.path +
                 "\" are not in time order";
  return {};
}

}  // namespace sky
