/*
 * Keeps sticks and buttons in a map by id and turns pointer hooks into named virtual values in
 * InputState. HitTest picks the control under a press, Deliver changes that control's state, and
 * Publish writes its values under a source number made from its id. Since each control has its own
 * source, one can be withdrawn without touching another's values. Stick and Button point straight
 * into the map, so changes made through them reach InputState only after a Publish.
 */
#include "platform/input/TouchControlLayer.h"

#include <algorithm>

#include "platform/input/InputState.h"
#include "platform/input/PointerEvent.h"

namespace sky {

// `input` is kept by reference and used again by the destructor, so it must outlive the layer.
TouchControlLayer::TouchControlLayer(InputState& input, std::uint64_t sourceBase)
    : input_(input), sourceBase_(sourceBase) {}

TouchControlLayer::~TouchControlLayer() { Clear(); }

std::uint64_t TouchControlLayer::AddStick(TouchStick stick) {
  // Ids start at 1 and are not reused, so 0 can stand for no control and an old id finds nothing.
  const std::uint64_t id = nextId_++;
  controls_.emplace(id, std::move(stick));
  return id;
}

std::uint64_t TouchControlLayer::AddButton(TouchButton button) {
  const std::uint64_t id = nextId_++;
  controls_.emplace(id, std::move(button));
  return id;
}

void TouchControlLayer::Remove(std::uint64_t id) {
  // An unknown id, 0 included, changes nothing. Removing a held control withdraws its values at
  // once.
  if (controls_.erase(id) > 0) input_.ClearVirtual(Source(id));
}

void TouchControlLayer::Clear() {
  // The ids are needed to withdraw the values, so this comes before the map is emptied.
  for (const auto& [id, control] : controls_) input_.ClearVirtual(Source(id));
  controls_.clear();
}

TouchStick* TouchControlLayer::Stick(std::uint64_t id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : std::get_if<TouchStick>(&it->second);
}

TouchButton* TouchControlLayer::Button(std::uint64_t id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : std::get_if<TouchButton>(&it->second);
}

void TouchControlLayer::ReleaseAll() {
  for (auto& [id, control] : controls_) {
    std::visit([](auto& c) { c.Release(); }, control);
    Publish(id);
  }
}

void TouchControlLayer::Publish(std::uint64_t id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) return;
  const std::uint64_t source = Source(id);
  // Names may have changed since the last write, so start clean.
  input_.ClearVirtual(source);
  if (const TouchStick* s = std::get_if<TouchStick>(&it->second)) {
    // An empty name leaves that value out.
    if (!s->horizontalAxis.empty()) input_.SetVirtualAxis(source, s->horizontalAxis, s->HorizontalValue());
    if (!s->verticalAxis.empty()) input_.SetVirtualAxis(source, s->verticalAxis, s->VerticalValue());
    if (!s->verticalNegativeAxis.empty()) {
      input_.SetVirtualAxis(source, s->verticalNegativeAxis, s->VerticalNegativeValue());
    }
  } else if (const TouchButton* b = std::get_if<TouchButton>(&it->second)) {
    if (!b->axis.empty()) input_.SetVirtualAxis(source, b->axis, b->Held() ? 1.0f : 0.0f);
    if (!b->button.empty()) input_.SetVirtualButton(source, b->button, b->Held());
  }
}

// The map is sorted by id and ids only grow, which gives the order added.
std::vector<TouchControlLayer::Shape> TouchControlLayer::Shapes() const {
  std::vector<Shape> shapes;
  for (const auto& [id, control] : controls_) {
    Shape shape;
    shape.id = id;
    if (const TouchStick* s = std::get_if<TouchStick>(&control)) {
      shape.isStick = true;
      shape.centre = s->centre;
      shape.size = glm::vec2(s->radius * 2.0f);
      shape.knob = s->KnobPosition();
      shape.held = s->Held();
    } else if (const TouchButton* b = std::get_if<TouchButton>(&control)) {
      shape.centre = b->centre;
      shape.size = b->size;
      shape.knob = b->centre;
      shape.held = b->Held();
      shape.axis = b->axis;
      shape.button = b->button;
    }
    shapes.push_back(shape);
  }
  return shapes;
}

// Where controls overlap, the free one with the lowest id wins.
PointerTargets TouchControlLayer::HitTest(glm::vec2 position) {
  // A control already held by one finger lets a second finger fall through to whatever lies beneath.
  for (const auto& [id, control] : controls_) {
    if (const TouchStick* s = std::get_if<TouchStick>(&control)) {
      // A stick needs the drag to follow the finger; a button needs only Down and Up, so its drag
      // target stays 0.
      if (!s->Held() && s->Contains(position)) return {.press = id, .drag = id, .dragAtOnce = true};
    } else if (const TouchButton* b = std::get_if<TouchButton>(&control)) {
      if (!b->Held() && b->Contains(position)) return {.press = id, .drag = 0, .dragAtOnce = false};
    }
  }
  return {};
}

// Returns false if the control was removed, for instance while its finger was still down. The
// position is not tested again here, so Up releases the control wherever the finger has gone.
bool TouchControlLayer::Deliver(std::uint64_t target, PointerHook hook, const PointerEvent& event) {
  auto it = controls_.find(target);
  if (it == controls_.end()) return false;
  if (TouchStick* s = std::get_if<TouchStick>(&it->second)) {
    switch (hook) {
      case PointerHook::Down: s->Press(event.position); break;
      case PointerHook::DragBegin:
      case PointerHook::Drag: s->DragTo(event.position); break;
      case PointerHook::Up: s->Release(); break;
      // Up is what lets go, so these hooks change nothing.
      case PointerHook::Click:
      case PointerHook::DragEnd: break;
    }
  } else if (TouchButton* b = std::get_if<TouchButton>(&it->second)) {
    if (hook == PointerHook::Down) b->Press();
    if (hook == PointerHook::Up) b->Release();
  }
  Publish(target);
  return true;
}

// Places the controls for the size given at the call and adds them to whatever the layer already
// holds. At 1280 x 720 the sticks are centred at (180, 180) and (1100, 180) with a radius of 93.6.
void AddDefaultTouchLayout(TouchControlLayer& layer, glm::vec2 size) {
  // Sized from the screen height so the controls keep their reach on wide and narrow screens alike.
  const float u = std::max(size.y, 1.0f);
  TouchStick left;
  left.centre = {0.25f * u, 0.25f * u};
  left.radius = 0.13f * u;
  layer.AddStick(left);

  TouchStick right;
  right.centre = {size.x - 0.25f * u, 0.25f * u};
  right.radius = 0.13f * u;
  // Cleared so that moving this stick sideways feeds no axis.
  right.horizontalAxis.clear();
  right.verticalAxis = "throttle";
  right.verticalNegativeAxis = "deThrottle";
  layer.AddStick(right);

  TouchButton throttle;
  throttle.centre = {size.x - 0.55f * u, 0.36f * u};
  throttle.size = {0.14f * u, 0.14f * u};
  throttle.axis = "throttle";
  layer.AddButton(throttle);

  // Copied for its size. At a height of 720 the two centres are 158.4 apart and each button is
  // 100.8 tall, which leaves a gap of 57.6.
  TouchButton deThrottle = throttle;
  deThrottle.centre = {size.x - 0.55f * u, 0.14f * u};
  deThrottle.axis = "deThrottle";
  layer.AddButton(deThrottle);
}

}  // namespace sky
