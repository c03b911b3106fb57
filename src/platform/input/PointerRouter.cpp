/*
 * Keeps one capture per finger id and turns each frame's touch list into hook calls on the layer
 * holding that capture. Route first ends captures whose touch is gone, then passes the touches by
 * phase to Begin, which stores a capture, Move, which may start its drag, and End, which removes
 * it. Hooks can change the layers or captures, so entries are looked up again after a call rather
 * than kept. Router and layer point at each other, and whichever is destroyed first clears the
 * link.
 */
#include "platform/input/PointerRouter.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/PointerEvent.h"

namespace sky {

PointerLayer::~PointerLayer() {
  // The derived part is already destroyed here, so RemoveLayer must never call HitTest or Deliver
  // on the layer.
  if (router_ != nullptr) router_->RemoveLayer(*this);
}

PointerRouter::~PointerRouter() {
  for (const LayerEntry& e : layers_) e.layer->router_ = nullptr;
}

void PointerRouter::AddLayer(PointerLayer& layer, int order) {
  // Also runs when the layer is already in this router, so it is never listed twice; its current
  // captures are emptied.
  if (layer.router_ != nullptr) layer.router_->RemoveLayer(layer);
  layer.router_ = this;
  // Stable among equal orders: the layer added first is tested first.
  auto at = std::upper_bound(layers_.begin(), layers_.end(), order,
                             [](int o, const LayerEntry& e) { return o < e.order; });
  // With orders 0, 100 and 100 listed, a new 50 goes to index 1 and a new 100 to the end.
  layers_.insert(at, LayerEntry{&layer, order});
}

void PointerRouter::RemoveLayer(PointerLayer& layer) {
  if (layer.router_ == this) layer.router_ = nullptr;
  std::erase_if(layers_, [&](const LayerEntry& e) { return e.layer == &layer; });
  // The pointer stays captured (by nothing) so it does not start a press on something else mid-gesture.
  for (auto& [id, capture] : captures_) {
    if (capture.layer == &layer) capture = Capture{nullptr, {}, capture.pressPosition, false};
  }
}

void PointerRouter::Route(std::span<const Touch> touches) {
  // A capture whose touch vanished without an end (the list was reset) ends as cancelled.
  std::vector<int> vanished;
  for (const auto& [id, capture] : captures_) {
    const bool present = std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    // Collected first because End erases from captures_, which would invalidate the loop's
    // iterator.
    if (!present) vanished.push_back(id);
  }
  for (int id : vanished) {
    Touch gone;
    gone.fingerId = id;
    // Captures don't store the latest position, so the closing hooks report the press point.
    gone.position = gone.pressPosition = captures_[id].pressPosition;
    gone.phase = TouchPhase::Canceled;
    End(gone, true);
  }

  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: Begin(t); break;
      case TouchPhase::Moved: Move(t); break;
      // A resting finger sends nothing, even in the middle of a drag.
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: End(t, false); break;
      case TouchPhase::Canceled: End(t, true); break;
    }
  }
}

void PointerRouter::CancelAll() {
  std::vector<int> ids;
  for (const auto& [id, capture] : captures_) ids.push_back(id);
  for (int id : ids) {
    Touch t;
    t.fingerId = id;
    t.position = t.pressPosition = captures_[id].pressPosition;
    t.phase = TouchPhase::Canceled;
    End(t, true);
  }
}

void PointerRouter::Begin(const Touch& touch) {
  if (captures_.contains(touch.fingerId)) End(touch, true);  // a press on an id still held: the old one is over
  Capture capture;
  capture.pressPosition = touch.pressPosition;
  // Hit tests may run game code that edits the layer list, so walk a copy.
  const std::vector<LayerEntry> layers = layers_;
  for (const LayerEntry& e : layers) {
    // An earlier hit test may have removed this layer, so its address is looked up before the
    // pointer is used.
    if (std::none_of(layers_.begin(), layers_.end(), [&](const LayerEntry& l) { return l.layer == e.layer; })) continue;
    PointerTargets found = e.layer->HitTest(touch.position);
    if (found.Any()) {
      capture.layer = e.layer;
      capture.targets = found;
      break;
    }
  }
  // Stored before Down is sent, since Send finds its target through the table, and stored even
  // when nothing was hit.
  captures_[touch.fingerId] = capture;
  if (capture.targets.press != 0) Send(touch.fingerId, false, PointerHook::Down, touch);
}

void PointerRouter::Move(const Touch& touch) {
  auto it = captures_.find(touch.fingerId);
  if (it == captures_.end() || it->second.layer == nullptr || it->second.targets.drag == 0) return;
  if (!it->second.dragging) {
    const float threshold = it->second.targets.dragAtOnce ? 0.0f : dragThreshold;
    // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
    // away, but not at (106, 107).
    if (glm::length(touch.position - it->second.pressPosition) < threshold) return;
    // Set before the hook runs, so a DragBegin that cancels the pointer still gets its DragEnd.
    it->second.dragging = true;
    Send(touch.fingerId, true, PointerHook::DragBegin, touch);
  }
  it = captures_.find(touch.fingerId);
  if (it != captures_.end() && it->second.dragging && it->second.targets.drag != 0) {
    Send(touch.fingerId, true, PointerHook::Drag, touch);
  }
}

void PointerRouter::End(const Touch& touch, bool cancelled) {
  auto it = captures_.find(touch.fingerId);
  if (it == captures_.end()) return;
  const Capture capture = it->second;
  // Erased before any hook runs, so a hook that calls CancelAll can't end this pointer twice.
  captures_.erase(it);
  if (capture.layer == nullptr) return;

  // The capture is gone from the table already, so the hooks below reach the layer directly.
  PointerEvent event;
  event.pointerId = touch.fingerId;
  event.position = touch.position;
  event.delta = touch.deltaPosition;
  event.pressPosition = capture.pressPosition;
  event.button = 0;
  auto alive = [this, layer = capture.layer] {
    return std::any_of(layers_.begin(), layers_.end(), [&](const LayerEntry& e) { return e.layer == layer; });
  };
  bool pressAlive = capture.targets.press != 0;
  if (pressAlive) pressAlive = capture.layer->Deliver(capture.targets.press, PointerHook::Up, event);
  // A target without a drag id never sets dragging, so its pointer may wander off, come back and
  // still click.
  if (pressAlive && !cancelled && !capture.dragging && alive() &&
      capture.layer->HitTest(touch.position).press == capture.targets.press) {
    capture.layer->Deliver(capture.targets.press, PointerHook::Click, event);
  }
  if (capture.dragging && capture.targets.drag != 0 && alive()) {
    capture.layer->Deliver(capture.targets.drag, PointerHook::DragEnd, event);
  }
}

void PointerRouter::Send(int pointerId, bool toDragTarget, PointerHook hook, const Touch& touch) {
  auto it = captures_.find(pointerId);
  if (it == captures_.end() || it->second.layer == nullptr) return;
  const std::uint64_t target = toDragTarget ? it->second.targets.drag : it->second.targets.press;
  if (target == 0) return;
  PointerEvent event;
  event.pointerId = pointerId;
  event.position = touch.position;
  event.delta = touch.deltaPosition;
  event.pressPosition = it->second.pressPosition;
  event.button = 0;
  const bool alive = it->second.layer->Deliver(target, hook, event);
  if (alive) return;
  it = captures_.find(pointerId);  // the hook may have changed the table
  if (it == captures_.end()) return;
  // Only the half that is gone is zeroed: a button that vanishes on Down leaves its scroll view
  // draggable.
  if (toDragTarget) {
    it->second.targets.drag = 0;
  } else {
    it->second.targets.press = 0;
  }
}

bool PointerRouter::IsCaptured(int pointerId) const {
  auto it = captures_.find(pointerId);
  // False for a pointer that went down over nothing, although it has an entry.
  return it != captures_.end() && it->second.layer != nullptr;
}

PointerLayer* PointerRouter::CaptorLayer(int pointerId) const {
  auto it = captures_.find(pointerId);
  return it == captures_.end() ? nullptr : it->second.layer;
}

PointerTargets PointerRouter::CaptorTargets(int pointerId) const {
  auto it = captures_.find(pointerId);
  return it == captures_.end() ? PointerTargets{} : it->second.targets;
}

}  // namespace sky
