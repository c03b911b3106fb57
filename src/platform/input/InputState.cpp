/*
 * Turns a stream of device events into a picture of the input that holds still for a frame. The
 * event methods write to pending_ and pointerQueue_; Sample copies pending_ into latched_, clears
 * the edges and the wheel, and has ApplyPointers turn the queue into touches. The getters read
 * latched_ and the touch list, and mix in overrides and virtual sources, which act as soon as they
 * are set. Sample belongs once in each frame, after the events are fed, because a down or up edge
 * lasts until the next call.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sky {
namespace {

// Does no range check, so a code from outside must pass its Valid function first.
template <class Array, class Code>
auto& At(Array& a, Code code) {
  return a[static_cast<std::size_t>(code)];
}

bool ValidKey(Key k) { return k > Key::Unknown && k < Key::Count; }
bool ValidAxis(PadAxis a) { return a >= PadAxis::LeftX && a < PadAxis::Count; }
bool ValidButton(PadButton b) { return b >= PadButton::A && b < PadButton::Count; }
bool ValidMouse(MouseButton b) { return b >= MouseButton::Left && b < MouseButton::Count; }

// Keeps whichever value lies further from zero; the first wins a tie so the result never depends on order.
void KeepStronger(float& best, float candidate) {
  if (std::fabs(candidate) > std::fabs(best)) best = candidate;
}

}  // namespace

InputState::InputState(InputMap map) : map_(std::move(map)) {}

// The edge flags stay set until Sample clears them, so a key tapped between two samples arrives
// with pressed and released both true and held false.
void InputState::Press(Edge& e) {
  if (e.held) return;  // key repeat and doubled events change nothing
  e.held = true;
  e.pressed = true;
}

void InputState::Release(Edge& e) {
  // A release without a press, such as one arriving after ReleaseAll, leaves no edge.
  if (!e.held) return;
  e.held = false;
  e.released = true;
}

void InputState::KeyDown(Key key) {
  if (ValidKey(key)) Press(At(pending_.keys, key));
}

void InputState::KeyUp(Key key) {
  if (ValidKey(key)) Release(At(pending_.keys, key));
}

// Announcing a known pad again keeps its state, since try_emplace does not overwrite.
void InputState::PadAdded(int padId) { pending_.pads.try_emplace(padId); }

// The pad's held buttons vanish without a released edge; GetButtonUp still notices, by comparing
// with heldAtSample_.
void InputState::PadRemoved(int padId) { pending_.pads.erase(padId); }

void InputState::PadAxisMoved(int padId, PadAxis axis, float value) {
  // NaN would pass through the clamp and spoil later comparisons, so the last good value stays
  // instead.
  if (!ValidAxis(axis) || !std::isfinite(value)) return;
  At(pending_.pads[padId].axes, axis) = std::clamp(value, -1.0f, 1.0f);
}

void InputState::PadButtonDown(int padId, PadButton button) {
  if (ValidButton(button)) Press(At(pending_.pads[padId].buttons, button));
}

void InputState::PadButtonUp(int padId, PadButton button) {
  if (!ValidButton(button)) return;
  // Uses find rather than [], so a late release does not bring a removed pad back.
  auto it = pending_.pads.find(padId);
  if (it != pending_.pads.end()) Release(At(it->second.buttons, button));
}

void InputState::MouseWheel(float notches) { pending_.wheel += notches; }

void InputState::MouseMoved(glm::vec2 position) {
  pending_.mousePosition = position;
  // Index 0 is the left button; without it held there is no mouse touch to move.
  if (mouseAsTouch_ && pending_.mouse[0].held) pointerQueue_.push_back({PointerKind::Move, kMouseTouchId, position});
}

void InputState::MouseButtonDown(MouseButton button, glm::vec2 position) {
  if (!ValidMouse(button)) return;
  pending_.mousePosition = position;
  Edge& e = At(pending_.mouse, button);
  // Must be read before Press sets held, or no press would ever start a touch. A doubled down
  // event queues nothing.
  const bool wasHeld = e.held;
  Press(e);
  if (button == MouseButton::Left && mouseAsTouch_ && !wasHeld) {
    pointerQueue_.push_back({PointerKind::Down, kMouseTouchId, position});
  }
}

void InputState::MouseButtonUp(MouseButton button, glm::vec2 position) {
  if (!ValidMouse(button)) return;
  pending_.mousePosition = position;
  Edge& e = At(pending_.mouse, button);
  const bool wasHeld = e.held;
  Release(e);
  if (button == MouseButton::Left && mouseAsTouch_ && wasHeld) {
    pointerQueue_.push_back({PointerKind::Up, kMouseTouchId, position});
  }
}

void InputState::TouchDown(std::int64_t rawId, glm::vec2 position) {
  pointerQueue_.push_back({PointerKind::Down, rawId, position});
}

void InputState::TouchMoved(std::int64_t rawId, glm::vec2 position) {
  pointerQueue_.push_back({PointerKind::Move, rawId, position});
}

void InputState::TouchUp(std::int64_t rawId, glm::vec2 position) {
  pointerQueue_.push_back({PointerKind::Up, rawId, position});
}

void InputState::TouchCancelled(std::int64_t rawId) {
  pointerQueue_.push_back({PointerKind::Cancel, rawId, {0, 0}});
}

// Writes to the pending side, so the releases show after the next Sample. The mouse's own touch is
// ended by the cancels below, because a later real button up finds the button no longer held and
// queues nothing.
void InputState::ReleaseAll() {
  for (Edge& e : pending_.keys) Release(e);
  for (Edge& e : pending_.mouse) Release(e);
  for (auto& [id, pad] : pending_.pads) {
    pad.axes.fill(0.0f);
    for (Edge& e : pad.buttons) Release(e);
  }
  // Every touch that is down, or about to be, ends as cancelled.
  std::vector<std::int64_t> live = touchRawIds_;
  for (const PendingPointer& p : pointerQueue_) {
    if (p.kind == PointerKind::Down) live.push_back(p.rawId);
  }
  // The cancels go behind the queued events, so a waiting Down still begins its touch and is
  // cancelled one sample later. A cancel whose touch is already gone is ignored by ApplyPointers.
  for (std::int64_t id : live) pointerQueue_.push_back({PointerKind::Cancel, id, {0, 0}});
}

void InputState::Sample() {
  // Held-ness as the frame that is ending saw it, for this frame's down/up edges.
  heldAtSample_.clear();
  // HeldNow reads latched_, so this has to happen before latched_ is replaced. The three loops
  // gather names from different places; a name found in several gets the same answer each time.
  for (const ButtonBinding& b : map_.buttons) heldAtSample_[b.name] = HeldNow(b.name);
  for (const auto& [name, sources] : virtualButtons_) heldAtSample_[name] = HeldNow(name);
  for (const auto& [name, held] : buttonOverrides_) heldAtSample_[name] = HeldNow(name);
  // Drops sources that were let go, then names with no source left. Erasing yields the next
  // iterator, so the loop steps on by itself only when it keeps an entry.
  for (auto it = virtualButtons_.begin(); it != virtualButtons_.end();) {
    std::erase_if(it->second, [](const auto& entry) { return !entry.second; });
    it = it->second.empty() ? virtualButtons_.erase(it) : std::next(it);
  }

  // The copy takes the edges before they are cleared below. Held flags, axis values and the mouse
  // position are levels and stay in pending_ for the following frames.
  latched_ = pending_;
  pending_.wheel = 0;
  for (Edge& e : pending_.keys) e.pressed = e.released = false;
  for (Edge& e : pending_.mouse) e.pressed = e.released = false;
  for (auto& [id, pad] : pending_.pads) {
    for (Edge& e : pad.buttons) e.pressed = e.released = false;
  }
  ApplyPointers();
  ++samples_;
}

void InputState::ApplyPointers() {
  // Touches that ended last frame are gone; the rest start the frame still.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    // touches_ and touchRawIds_ run in parallel, so each removal is made in both. Walking
    // backwards keeps the indices still to be visited valid.
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchRawIds_.erase(touchRawIds_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  std::vector<glm::vec2> previous;
  previous.reserve(touches_.size());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    previous.push_back(t.position);
  }
  // Touches below this index were there last frame; new ones are appended after them.
  const std::size_t carried = touches_.size();

  auto find = [this](std::int64_t rawId) -> int {
    for (std::size_t i = 0; i < touchRawIds_.size(); ++i) {
      if (touchRawIds_[i] == rawId) return static_cast<int>(i);
    }
    return -1;
  };
  // Finger ids are reused: with 0 and 2 taken, the next touch gets 1. A touch that ended this
  // frame keeps its id until the next sample removes it.
  auto lowestFreeFinger = [this] {
    for (int id = 0;; ++id) {
      if (std::none_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; })) return id;
    }
  };

  // A touch that begins and ends between two frames is still seen as began in one frame and ended in the next,
  // so its end (and anything after it) waits for the next sample.
  std::vector<PendingPointer> deferred;
  // Once one event of an id is put off, its later ones follow, which keeps their order. Down, Up,
  // Down in one gap gives Began in the first sample, Ended in the second and Began again in the
  // third.
  std::vector<std::int64_t> deferredIds;
  for (const PendingPointer& p : pointerQueue_) {
    if (std::find(deferredIds.begin(), deferredIds.end(), p.rawId) != deferredIds.end()) {
      deferred.push_back(p);
      continue;
    }
    const int index = find(p.rawId);
    if (index >= 0 && (touches_[index].phase == TouchPhase::Ended || touches_[index].phase == TouchPhase::Canceled)) {
      // This id ended already this frame; a new press with it must wait for the next frame.
      deferred.push_back(p);
      deferredIds.push_back(p.rawId);
      continue;
    }
    switch (p.kind) {
      case PointerKind::Down: {
        if (index >= 0) {  // a doubled down is a move
          touches_[index].position = p.position;
          // A touch that began this frame stays Began even if it has moved, so its start is not
          // missed.
          if (touches_[index].phase == TouchPhase::Stationary) touches_[index].phase = TouchPhase::Moved;
          break;
        }
        Touch t;
        t.fingerId = lowestFreeFinger();
        // Moves write position alone, so pressPosition keeps the point where the touch started.
        t.position = t.pressPosition = p.position;
        t.phase = TouchPhase::Began;
        t.fromMouse = p.rawId == kMouseTouchId;
        touches_.push_back(t);
        touchRawIds_.push_back(p.rawId);
        previous.push_back(p.position);
        break;
      }
      case PointerKind::Move:
        // Moves and ends of an id with no touch are dropped.
        if (index < 0) break;
        touches_[index].position = p.position;
        if (touches_[index].phase == TouchPhase::Stationary) touches_[index].phase = TouchPhase::Moved;
        break;
      case PointerKind::Up:
      case PointerKind::Cancel:
        if (index < 0) break;
        if (touches_[index].phase == TouchPhase::Began) {
          deferred.push_back(p);
          deferredIds.push_back(p.rawId);
          break;
        }
        // A cancel carries a placeholder position of 0,0, so the touch keeps its last real one.
        if (p.kind == PointerKind::Up) touches_[index].position = p.position;
        touches_[index].phase = p.kind == PointerKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
  }
  // What was put off now heads the queue, ahead of events that arrive later.
  pointerQueue_ = std::move(deferred);

  for (std::size_t i = 0; i < touches_.size(); ++i) {
    // Covers the whole frame, however many moves it had: x going 10, 14, 13 gives 3. A new touch
    // gives 0 even if it has moved since its press.
    touches_[i].deltaPosition = i < carried ? touches_[i].position - previous[i] : glm::vec2(0, 0);
  }
  // Saved before the flag is overwritten. The ended flag needs the last finger to lift, so raising
  // one of two does not count.
  const bool wasDown = anyTouchDown_;
  anyTouchDown_ = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
  anyTouchBegan_ = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
  anyTouchEnded_ = wasDown && !anyTouchDown_;
}

// Opposite keys cancel to 0, as do opposite buttons on one pad. Separate pads do not cancel; they
// compete with the keys and sticks for the value furthest from zero.
float InputState::DeviceAxis(const AxisBinding& b) const {
  float best = 0.0f;
  bool positive = false, negative = false;
  for (Key k : b.positiveKeys) positive = positive || (ValidKey(k) && At(latched_.keys, k).held);
  for (Key k : b.negativeKeys) negative = negative || (ValidKey(k) && At(latched_.keys, k).held);
  KeepStronger(best, (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f));
  for (const auto& [id, pad] : latched_.pads) {
    bool padPositive = false, padNegative = false;
    for (PadButton pb : b.positiveButtons) padPositive = padPositive || (ValidButton(pb) && At(pad.buttons, pb).held);
    for (PadButton pb : b.negativeButtons) padNegative = padNegative || (ValidButton(pb) && At(pad.buttons, pb).held);
    KeepStronger(best, (padPositive ? 1.0f : 0.0f) - (padNegative ? 1.0f : 0.0f));
    for (PadAxis a : b.padAxes) {
      if (ValidAxis(a)) KeepStronger(best, ApplyDeadZone(At(pad.axes, a), b.deadZone));
    }
    for (const AxisBinding::HalfAxis& h : b.padHalfAxes) {
      if (!ValidAxis(h.axis)) continue;
      // With sign -1 and the stick at -0.6 the side is 0.6; a zone of 0.2 makes that 0.5, and a
      // direction of -1 returns -0.5. A stick pushed the other way gives a negative product, cut
      // to 0 here.
      const float side = std::max(0.0f, At(pad.axes, h.axis) * static_cast<float>(h.sign));
      KeepStronger(best, h.direction * ApplyDeadZone(side, b.deadZone));
    }
  }
  return best;
}

bool InputState::DeviceHeld(const ButtonBinding& b) const {
  for (Key k : b.keys) {
    if (ValidKey(k) && At(latched_.keys, k).held) return true;
  }
  for (const auto& [id, pad] : latched_.pads) {
    for (PadButton pb : b.padButtons) {
      if (ValidButton(pb) && At(pad.buttons, pb).held) return true;
    }
  }
  return false;
}

// Can be true while DeviceHeld is false, when the whole tap fell between two samples.
bool InputState::DevicePressed(const ButtonBinding& b) const {
  for (Key k : b.keys) {
    if (ValidKey(k) && At(latched_.keys, k).pressed) return true;
  }
  for (const auto& [id, pad] : latched_.pads) {
    for (PadButton pb : b.padButtons) {
      if (ValidButton(pb) && At(pad.buttons, pb).pressed) return true;
    }
  }
  return false;
}

bool InputState::DeviceReleased(const ButtonBinding& b) const {
  for (Key k : b.keys) {
    if (ValidKey(k) && At(latched_.keys, k).released) return true;
  }
  for (const auto& [id, pad] : latched_.pads) {
    for (PadButton pb : b.padButtons) {
      if (ValidButton(pb) && At(pad.buttons, pb).released) return true;
    }
  }
  return false;
}

// An override decides alone, so one set to false hides a key that is really held. Otherwise one
// held device control or virtual source is enough.
bool InputState::HeldNow(std::string_view name) const {
  if (auto it = buttonOverrides_.find(name); it != buttonOverrides_.end()) return it->second;
  if (const ButtonBinding* b = map_.FindButton(name); b && DeviceHeld(*b)) return true;
  if (auto it = virtualButtons_.find(name); it != virtualButtons_.end()) {
    for (const auto& [source, held] : it->second) {
      if (held) return true;
    }
  }
  return false;
}

// A name not recorded at the last sample counts as not held.
bool InputState::HeldAtLastSample(std::string_view name) const {
  auto it = heldAtSample_.find(name);
  return it != heldAtSample_.end() && it->second;
}

float InputState::GetAxis(std::string_view name) const {
  // An override is returned as it was set, without the inversion applied below.
  if (auto it = axisOverrides_.find(name); it != axisOverrides_.end()) return it->second;
  float best = 0.0f;
  const AxisBinding* b = map_.FindAxis(name);
  if (b) best = DeviceAxis(*b);
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) {
    for (const auto& [source, value] : it->second) KeepStronger(best, value);
  }
  best = std::clamp(best, -1.0f, 1.0f);
  // An axis without a binding still works from its virtual sources, but has no inversion.
  return b && b->invert ? -best : best;
}

bool InputState::GetButton(std::string_view name) const { return HeldNow(name); }

bool InputState::GetButtonDown(std::string_view name) const {
  const ButtonBinding* b = map_.FindButton(name);
  const bool overridden = buttonOverrides_.contains(name);
  // Catches a tap already over by the time of the sample, which the comparison below would miss. A
  // second bound key pressed while the first is held also counts as a new down.
  if (!overridden && b && DevicePressed(*b)) return true;
  return HeldNow(name) && !HeldAtLastSample(name);
}

bool InputState::GetButtonUp(std::string_view name) const {
  const ButtonBinding* b = map_.FindButton(name);
  const bool overridden = buttonOverrides_.contains(name);
  // Likewise true when one of two held keys is let go, although GetButton still reads held.
  if (!overridden && b && DeviceReleased(*b)) return true;
  return !HeldNow(name) && HeldAtLastSample(name);
}

bool InputState::GetKey(Key key) const { return ValidKey(key) && At(latched_.keys, key).held; }

bool InputState::GetKeyDown(Key key) const { return ValidKey(key) && At(latched_.keys, key).pressed; }

bool InputState::GetMouseButton(int button) const {
  if (button < 0 || button >= static_cast<int>(kMouseButtonCount)) return false;
  // Touches double as button 0, so code written for the mouse also answers to fingers.
  return latched_.mouse[button].held || (button == 0 && anyTouchDown_);
}

bool InputState::GetMouseButtonDown(int button) const {
  if (button < 0 || button >= static_cast<int>(kMouseButtonCount)) return false;
  return latched_.mouse[button].pressed || (button == 0 && anyTouchBegan_);
}

bool InputState::GetMouseButtonUp(int button) const {
  if (button < 0 || button >= static_cast<int>(kMouseButtonCount)) return false;
  return latched_.mouse[button].released || (button == 0 && anyTouchEnded_);
}

const Touch& InputState::GetTouch(int index) const {
  assert(index >= 0 && index < TouchCount() && "touch index out of range");
  // Returned by reference when asserts are compiled out, so it has to outlive the call.
  static const Touch kNone{};
  if (index < 0 || index >= TouchCount()) return kNone;
  return touches_[static_cast<std::size_t>(index)];
}

std::optional<Control> InputState::PressedControl() const {
  // Starts at 1 to skip Key::Unknown. Keys come before pads, so a key wins when both are pressed
  // in one frame.
  for (std::size_t k = 1; k < kKeyCount; ++k) {
    if (latched_.keys[k].pressed) return Control::OfKey(static_cast<Key>(k));
  }
  for (const auto& [id, pad] : latched_.pads) {
    for (std::size_t b = 0; b < kPadButtonCount; ++b) {
      if (pad.buttons[b].pressed) return Control::OfButton(static_cast<PadButton>(b));
    }
    // An axis counts once it is pushed well past any dead zone.
    for (std::size_t a = 0; a < kPadAxisCount; ++a) {
      const float v = pad.axes[a];
      // This tests a level, not an edge: a stick held over is reported again after each sample
      // until it returns.
      if (std::fabs(v) >= kCaptureTravel) return Control::OfAxis(static_cast<PadAxis>(a), v < 0 ? -1 : 1);
    }
  }
  return std::nullopt;
}

std::vector<int> InputState::Pads() const {
  std::vector<int> ids;
  for (const auto& [id, pad] : latched_.pads) ids.push_back(id);
  return ids;
}

void InputState::SetAxis(std::string_view name, float value) {
  // A value that is not finite leaves an earlier override in place.
  if (!std::isfinite(value)) return;
  axisOverrides_.insert_or_assign(std::string(name), std::clamp(value, -1.0f, 1.0f));
}

void InputState::ClearAxis(std::string_view name) {
  if (auto it = axisOverrides_.find(name); it != axisOverrides_.end()) axisOverrides_.erase(it);
}

// Setting false is not the same as ClearButton: it forces the button up, while clearing hands it
// back to the devices and virtual sources.
void InputState::SetButton(std::string_view name, bool held) {
  buttonOverrides_.insert_or_assign(std::string(name), held);
}

void InputState::ClearButton(std::string_view name) {
  if (auto it = buttonOverrides_.find(name); it != buttonOverrides_.end()) buttonOverrides_.erase(it);
}

void InputState::ClearOverrides() {
  axisOverrides_.clear();
  buttonOverrides_.clear();
}

void InputState::SetVirtualAxis(std::uint64_t source, std::string_view name, float value) {
  // Treated as letting go, so the source is removed just as for 0.
  if (!std::isfinite(value)) value = 0.0f;
  auto it = virtualAxes_.find(name);
  if (value == 0.0f) {
    if (it != virtualAxes_.end()) {
      it->second.erase(source);
      if (it->second.empty()) virtualAxes_.erase(it);
    }
    return;
  }
  if (it == virtualAxes_.end()) it = virtualAxes_.emplace(std::string(name), std::map<std::uint64_t, float>{}).first;
  // Each source has its own entry, so one letting go does not disturb another driving the same
  // axis.
  it->second[source] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::SetVirtualButton(std::uint64_t source, std::string_view name, bool held) {
  auto it = virtualButtons_.find(name);
  if (it == virtualButtons_.end()) {
    // Letting go of something never held adds no entry.
    if (!held) return;
    it = virtualButtons_.emplace(std::string(name), std::map<std::uint64_t, bool>{}).first;
  }
  // A released entry is kept until the next sample so this frame still sees the button go up.
  it->second[source] = held;
}

// Axis values of the source go at once, while its buttons are marked released and left for Sample
// to remove.
void InputState::ClearVirtual(std::uint64_t source) {
  for (auto it = virtualAxes_.begin(); it != virtualAxes_.end();) {
    it->second.erase(source);
    it = it->second.empty() ? virtualAxes_.erase(it) : std::next(it);
  }
  for (auto& [name, sources] : virtualButtons_) {
    if (auto s = sources.find(source); s != sources.end()) s->second = false;
  }
}

}  // namespace sky
