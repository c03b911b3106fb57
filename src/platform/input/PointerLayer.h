// The interface a set of pointer targets (the UI's widgets, the on-screen touch controls) plugs into
// PointerRouter with: it says what lies under a pointer and delivers the pointer hooks to its own targets.
// Called by PointerRouter during the frame's pointer phase, on the main thread.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace sky {

struct PointerEvent;
class PointerRouter;

enum class PointerHook { Down, Up, Click, DragBegin, Drag, DragEnd };

// What lies under a pointer going down, as ids that only the layer understands; 0 is none. The drag target may
// differ from the press target (a button inside a scroll view: the button is pressed, the view is dragged).
struct PointerTargets {
  std::uint64_t press = 0;
  std::uint64_t drag = 0;
  bool dragAtOnce = false;  // the drag begins with the first movement (sticks), not after the drag threshold
  bool Any() const { return press != 0 || drag != 0; }
};

// A layer belongs to at most one router; whichever of the two goes first unhooks itself from the other, so
// systems may be torn down in any order.
class PointerLayer {
 public:
  PointerLayer() = default;
  virtual ~PointerLayer();
  PointerLayer(const PointerLayer&) = delete;
  PointerLayer& operator=(const PointerLayer&) = delete;

  // The topmost target of this layer at `position` (screen pixels, origin bottom-left).
  virtual PointerTargets HitTest(glm::vec2 position) = 0;
  // Runs `hook` on `target`. Returns false when the target no longer exists, so the router stops sending to it.
  virtual bool Deliver(std::uint64_t target, PointerHook hook, const PointerEvent& event) = 0;

 private:
  friend class PointerRouter;
  PointerRouter* router_ = nullptr;
};

}  // namespace sky
