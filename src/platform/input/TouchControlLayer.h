// The on-screen touch controls of one engine (sticks and buttons), as a pointer layer: each control takes the
// pointer that presses it and feeds its named axes and buttons into InputState while held. Owned by the input
// system and plugged into its PointerRouter; touch-control components add and update their controls here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/PointerLayer.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"

namespace sky {

class InputState;

class TouchControlLayer final : public PointerLayer {
 public:
  // `sourceBase` keeps this layer's entries apart from other feeders of InputState's virtual values.
  explicit TouchControlLayer(InputState& input, std::uint64_t sourceBase = std::uint64_t{1} << 40);
  ~TouchControlLayer() override;  // lets go of everything its controls held
  TouchControlLayer(const TouchControlLayer&) = delete;
  TouchControlLayer& operator=(const TouchControlLayer&) = delete;

  std::uint64_t AddStick(TouchStick stick);
  std::uint64_t AddButton(TouchButton button);
  void Remove(std::uint64_t id);
  void Clear();
  TouchStick* Stick(std::uint64_t id);    // null when id is not a stick; valid until the next Add or Remove
  TouchButton* Button(std::uint64_t id);
  void ReleaseAll();  // every control lets go (sticks re-centre)

  // Writes a control's current values into InputState (after its geometry or axis names changed).
  void Publish(std::uint64_t id);

  // What to draw, in the order added.
  struct Shape {
    std::uint64_t id = 0;
    bool isStick = false;
    glm::vec2 centre{0, 0};
    glm::vec2 size{0, 0};   // stick: the travel circle's diameter on both axes; button: its rectangle
    glm::vec2 knob{0, 0};   // stick only: where the knob is
    bool held = false;
    std::string axis;       // button only: the axis it feeds (picks its icon)
    std::string button;     // button only: the button it holds (picks its icon when the axis does not)
  };
  std::vector<Shape> Shapes() const;

  PointerTargets HitTest(glm::vec2 position) override;
  bool Deliver(std::uint64_t target, PointerHook hook, const PointerEvent& event) override;

 private:
  using Control = std::variant<TouchStick, TouchButton>;
  std::uint64_t Source(std::uint64_t id) const { return sourceBase_ + id; }

  InputState& input_;
  std::uint64_t sourceBase_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Control> controls_;
};

// The game's default layout for a screen of `size` pixels: a left stick for "Horizontal"/"Vertical", a right
// stick pushed up for "throttle" and pulled down for "deThrottle", and "throttle"/"deThrottle" buttons beside it.
void AddDefaultTouchLayout(TouchControlLayer& layer, glm::vec2 size);

}  // namespace sky
