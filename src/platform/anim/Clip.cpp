/*
 * Turns play time into values and events. Duration settles the length, LocalTime folds play time
 * into it, and SampleClip evaluates the tracks there and hands the values to a ClipTarget.
 * CollectClipEvents works on unwrapped time instead, so that it can see several laps crossed in
 * one step.
 */
#include "platform/anim/Clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sky {
namespace {

struct ChannelName {
  AnimChannel channel;
  std::string_view name;
};

// Searched in both directions; a channel without a row here would be named "?" and could not be
// found by name.
constexpr std::array<ChannelName, 13> kChannelNames{{
    {AnimChannel::PositionX, "position.x"},
    {AnimChannel::PositionY, "position.y"},
    {AnimChannel::PositionZ, "position.z"},
    {AnimChannel::ScaleX, "scale.x"},
    {AnimChannel::ScaleY, "scale.y"},
    {AnimChannel::ScaleZ, "scale.z"},
    {AnimChannel::RotationX, "rotation.x"},
    {AnimChannel::RotationY, "rotation.y"},
    {AnimChannel::RotationZ, "rotation.z"},
    {AnimChannel::AnchoredX, "anchoredPosition.x"},
    {AnimChannel::AnchoredY, "anchoredPosition.y"},
    {AnimChannel::Alpha, "alpha"},
    {AnimChannel::Active, "active"},
}};

}  // namespace

std::string_view AnimChannelName(AnimChannel channel) {
  for (const auto& c : kChannelNames)
    if (c.channel == channel) return c.name;
  return "?";
}

bool AnimChannelFromName(std::string_view name, AnimChannel& out) {
  for (const auto& c : kChannelNames) {
    if (c.name == name) {
      out = c.channel;
      return true;
    }
  }
  return false;
}

float Clip::Duration() const {
  // A set length wins even when keys or events lie beyond it.
  if (length > 0.0f) return length;
  float end = 0.0f;
  for (const auto& t : tracks) end = std::max(end, t.curve.EndTime());
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

float Clip::LocalTime(float playTime) const {
  const float d = Duration();
  // Written as a negation so that NaN also ends here, and fmod never gets a zero divisor.
  if (!(d > 0.0f)) return 0.0f;
  if (!loop) return std::clamp(playTime, 0.0f, d);
  const float m = std::fmod(playTime, d);
  // fmod keeps the sign of the play time: with a duration of 2, 5 gives 1, while -0.5 stays -0.5
  // and becomes 1.5.
  return m < 0.0f ? m + d : m;
}

void SampleClip(const Clip& clip, float t, ClipTarget& target) {
  const float local = clip.LocalTime(t);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    target.Apply(i, track, track.channel == AnimChannel::Active ? track.curve.EvaluateStep(local) : track.curve.Evaluate(local));
  }
}

void CollectClipEvents(const Clip& clip, float from, float to, std::vector<const ClipEvent*>& out) {
  if (clip.events.empty() || !(to > from)) return;
  const float d = clip.Duration();
  const auto inWindow = [&](float lo, float hi, float offset) {
    for (const auto& e : clip.events) {
      const float t = e.time + offset;
      if (t > lo && t <= hi) out.push_back(&e);
    }
  };
  if (!clip.loop || !(d > 0.0f)) {
    inWindow(from, to, 0.0f);
    return;
  }
  // One lap at a time so events come in time order; a huge step is capped to keep a stall from flooding.
  float lap = std::floor(std::max(from, 0.0f) / d);
  for (int guard = 0; guard < 64; ++guard, lap += 1.0f) {
    // With a duration of 2, an event at 0.5 and a step from 1.9 to 2.6, lap 0 gives 0.5, outside
    // the window, and lap 1 gives 2.5, which is reported.
    const float offset = lap * d;
    if (offset > to) break;
    inWindow(from, to, offset);
    // A step that lands exactly on a lap's end goes on to the next lap, so its event at time 0
    // fires now.
    if (offset + d > to) break;
  }
}

}  // namespace sky
