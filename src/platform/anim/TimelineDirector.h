// Plays one timeline (a clip of property keyframes and events over the node and its children, e.g. a
// mission's opening cutscene) on game time and raises `stopped` when it ends or is stopped. Plays on its own
// when enabled if playOnAwake is set. Advances in the frame hook, after the game's own frame hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Clip.h"
#include "platform/anim/ClipBinding.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace sky {

template <class E>
struct EnumNames;
template <>
struct EnumNames<TimelineWrap> {
  static constexpr const char* names[] = {"None", "Hold", "Loop"};
};

class TimelineDirector : public Component {
 public:
  static constexpr int RunOrder = 100;

  Clip timeline;                              // the tracks and events played
  std::string asset;                          // or: the data asset name of a Clip (used when set)
  bool playOnAwake = true;                    // = true
  TimelineWrap wrapMode = TimelineWrap::None; // None stops at the end and raises `stopped`

  // Raised once per play, when the end is reached (wrap None) or Stop is called while playing.
  Event<void(TimelineDirector&)> stopped{"TimelineDirector.stopped"};

  static void Reflect(auto& r) {
    r.Field("timeline", &TimelineDirector::timeline);
    r.Field("asset", &TimelineDirector::asset);
    r.Field("playOnAwake", &TimelineDirector::playOnAwake);
    r.Field("wrapMode", &TimelineDirector::wrapMode);
    r.Op("Play", &TimelineDirector::Play);
    r.Op("Pause", &TimelineDirector::Pause);
    r.Op("Stop", &TimelineDirector::Stop);
  }

  void Play();
  void Pause();
  void Stop();
  TimelineState State() const { return player_.State(); }
  float Time() const { return player_.Time(); }
  float Duration() const { return Played().Duration(); }

  void OnWake();
  void OnEnabled();
  void OnFrame();

 private:
  const Clip& Played() const { return assetClip_ ? *assetClip_ : timeline; }
  void Sample();

  const Clip* assetClip_ = nullptr;
  TimelinePlayer player_;
  std::unique_ptr<ClipBinding> binding_;
  std::vector<const ClipEvent*> events_;
  bool autoPlayed_ = false;
};

}  // namespace sky
