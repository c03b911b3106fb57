// The camera image effect that turns the picture grey (0 colour, 1 fully grey) when a level fails. The effect
// component implements it; GameManager finds it on its `radialBlur` node.
#pragma once

namespace sky {

class GrayScreen {
 public:
  virtual ~GrayScreen() = default;
  virtual void SetGrayAmount(float amount) = 0;
};

}  // namespace sky
