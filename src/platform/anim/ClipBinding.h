// Applies a clip's sampled values to the nodes it names, below the animated node: the paths are looked up
// once, then each frame's values go straight to transforms, rects, opacity groups, graphics and active flags.
// Used by Animator and TimelineDirector, in their frame hook. Also runs a clip's events on the animated
// node's components (an event names a bindable operation without an argument).
#pragma once

#include <vector>

#include "platform/anim/Clip.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;

class ClipBinding final : public ClipTarget {
 public:
  ClipBinding(Node& root, const Clip& clip);

  const Clip& GetClip() const { return clip_; }
  void Apply(size_t trackIndex, const ClipTrack& track, float value) override;
  // Calls each event's operation on every component of the root that has it; an event nothing answers is
  // reported once.
  void Fire(const std::vector<const ClipEvent*>& events);

 private:
  Ref<Node> root_;
  const Clip& clip_;
  std::vector<Ref<Node>> targets_;  // per track; empty where the path names nothing (reported once)
  std::vector<bool> reported_;
};

}  // namespace sky
