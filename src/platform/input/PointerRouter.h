// Routes each pointer (touch or mouse) on its own to the layer target under its press: that target captures
// the pointer until it goes up, so two fingers drive two controls at once. Owned by the input system; the
// frame's pointer phase calls Route with the sampled touches.
//
// Per pointer, in a frame where its touch is:
//   Began      the first layer (lowest order) whose hit test finds a target captures it; Down to the press target
//   Moved      once it is `dragThreshold` pixels from its press point (at once for a `dragAtOnce` target):
//              DragBegin, then Drag on this and every later move
//   Ended      Up; Click when it ends over the press target and no drag began; DragEnd when dragging
//   Canceled   Up, then DragEnd when dragging; never a Click
// A pointer that went down over nothing stays unrouted until it goes up, whatever it later passes over.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/PointerLayer.h"
#include "platform/input/Touch.h"

namespace sky {

class PointerRouter {
 public:
  PointerRouter() = default;
  ~PointerRouter();  // its layers are let go (they outlive it safely)
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // Layers are hit-tested from the lowest order up; put the layer drawn on top first. A layer destroyed
  // while added removes itself. Adding a layer that belongs to another router moves it here.
  void AddLayer(PointerLayer& layer, int order);
  void RemoveLayer(PointerLayer& layer);  // its captures end silently (its targets are going away)

  void Route(std::span<const Touch> touches);
  void CancelAll();  // every capture ends as cancelled (focus lost, scene unloading)

  bool IsCaptured(int pointerId) const;
  PointerLayer* CaptorLayer(int pointerId) const;
  PointerTargets CaptorTargets(int pointerId) const;

  float dragThreshold = 10.0f;  // pixels a pointer moves from its press point before a drag begins

 private:
  struct Capture {
    PointerLayer* layer = nullptr;  // null: went down over nothing
    PointerTargets targets;
    glm::vec2 pressPosition{0, 0};
    bool dragging = false;
  };
  struct LayerEntry {
    PointerLayer* layer;
    int order;
  };

  void Begin(const Touch& touch);
  void Move(const Touch& touch);
  void End(const Touch& touch, bool cancelled);
  // Delivers to the capture's press or drag target; a target that reports itself gone is forgotten.
  void Send(int pointerId, bool toDragTarget, PointerHook hook, const Touch& touch);

  std::vector<LayerEntry> layers_;
  std::map<int, Capture> captures_;
};

}  // namespace sky
