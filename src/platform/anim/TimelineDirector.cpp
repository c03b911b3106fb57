/*
 * Drives a clip over a node: the player keeps time and state, and the binding takes the sampled
 * values and fired events. OnWake picks the asset clip, so it must run before the first Play,
 * which builds the binding once from the clip in use. Each playing frame advances, samples, fires
 * events and only then raises stopped.
 */
#include "platform/anim/TimelineDirector.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void TimelineDirector::OnWake() {
  if (!asset.empty()) assetClip_ = &GetEngine().GetAssets().Get<Clip>(asset);
}

void TimelineDirector::OnEnabled() {
  // Plays once on its own: a director re-enabled later waits for Play.
  if (playOnAwake && !autoPlayed_) {
    autoPlayed_ = true;
    Play();
  }
}

void TimelineDirector::Play() {
  player_.duration = Played().Duration();
  player_.wrap = wrapMode;
  // Read before the player changes state, since resuming a pause must not repeat the events at
  // time 0.
  const bool fresh = player_.State() == TimelineState::Stopped;
  player_.Play();
  if (!binding_) binding_ = std::make_unique<ClipBinding>(GetNode(), Played());
  if (fresh) {
    // The first frame is shown at once, and events at time 0 fire now.
    Sample();
    events_.clear();
    CollectClipEvents(Played(), -1.0f, 0.0f, events_);
    if (!events_.empty()) binding_->Fire(events_);
  }
}

void TimelineDirector::Pause() { player_.Pause(); }

void TimelineDirector::Stop() {
  if (player_.Stop()) stopped.Invoke(*this);
}

void TimelineDirector::Sample() {
  if (binding_) SampleClip(Played(), player_.Time(), *binding_);
}

void TimelineDirector::OnFrame() {
  if (player_.State() != TimelineState::Playing) return;
  const float before = player_.Time();
  const bool ended = player_.Advance(GetEngine().GetTime().DeltaTime());
  Sample();
  events_.clear();
  float to = player_.Time();
  // After a wrap the end is unrolled past the duration to keep the range ascending: 9.8 to 0.1 in
  // a 10 s clip becomes 9.8 to 10.1.
  if (wrapMode == TimelineWrap::Loop && to < before) to += Played().Duration();
  CollectClipEvents(Played(), before, to, events_);
  if (!events_.empty() && binding_) binding_->Fire(events_);
  if (ended) stopped.Invoke(*this);
}

}  // namespace sky
