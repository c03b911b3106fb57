// Animation clips: property keyframes for a node and its children (position, scale, rotation, anchored
// position, opacity, active) plus timed events. Animator and TimelineDirector sample them in their frame hook.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Curve.h"

namespace sky {

// One animated number. Rotation is local Euler degrees; Alpha is the opacity of the node's opacity group (or
// its graphic's colour); Active switches the node on at values of 0.5 and above and holds each key's value
// until the next key (no blending between on and off).
enum class AnimChannel {
  PositionX, PositionY, PositionZ,
  ScaleX, ScaleY, ScaleZ,
  RotationX, RotationY, RotationZ,
  AnchoredX, AnchoredY,
  Alpha,
  Active,
};

// Content names of the channels ("position.x", "alpha", ...); false for an unknown name.
std::string_view AnimChannelName(AnimChannel channel);
bool AnimChannelFromName(std::string_view name, AnimChannel& out);

template <class E>
struct EnumNames;
template <>
struct EnumNames<AnimChannel> {
  static constexpr const char* names[] = {"position.x", "position.y", "position.z", "scale.x", "scale.y",
                                          "scale.z", "rotation.x", "rotation.y", "rotation.z", "anchoredPosition.x",
                                          "anchoredPosition.y", "alpha", "active"};
};

struct ClipTrack {
  std::string path;  // node below the animated one ("" = itself, "Panel/Star1" = a grandchild)
  AnimChannel channel = AnimChannel::PositionX;
  Curve curve;

  static void Reflect(auto& r) {
    r.Field("path", &ClipTrack::path);
    r.Field("channel", &ClipTrack::channel);
    r.Field("curve", &ClipTrack::curve);
  }
};

// An event calls the named operation on the animated node's components when the clip's time passes it.
struct ClipEvent {
  float time = 0.0f;
  std::string op;

  static void Reflect(auto& r) {
    r.Field("time", &ClipEvent::time).Min(0);
    r.Field("op", &ClipEvent::op);
  }
};

struct Clip {
  std::string name;
  float length = 0.0f;  // seconds; 0 = the time of the last key or event
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;

  static void Reflect(auto& r) {
    r.Field("name", &Clip::name);
    r.Field("length", &Clip::length).Min(0);
    r.Field("loop", &Clip::loop);
    r.Field("tracks", &Clip::tracks);
    r.Field("events", &Clip::events);
  }

  float Duration() const;
  // The clip's local time for a play time (wrapped when looping, else clamped to the duration).
  float LocalTime(float playTime) const;
};

// Receives sampled values; the animator component maps tracks to nodes once and applies them.
class ClipTarget {
 public:
  virtual ~ClipTarget() = default;
  virtual void Apply(size_t trackIndex, const ClipTrack& track, float value) = 0;
};

// Writes every track's value at play time `t` into `target`.
void SampleClip(const Clip& clip, float t, ClipTarget& target);

// Appends the events passed when play time moves from `from` (excluded) to `to` (included); a looping clip
// reports each lap's events in order. An event at time 0 fires when play starts from a time below 0.
void CollectClipEvents(const Clip& clip, float from, float to, std::vector<const ClipEvent*>& out);

}  // namespace sky
