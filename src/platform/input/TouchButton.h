// An on-screen button held by a finger: reads 1 on its axis (and holds its button) while pressed.
// Plain state; TouchControlLayer routes pointers to it and writes it onto the named axis and button.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace sky {

class TouchButton {
 public:
  glm::vec2 centre{0, 0};     // screen pixels, origin bottom-left
  glm::vec2 size{100, 100};   // pixels
  std::string axis;           // reads 1 while held, else 0; empty: none ("throttle", "deThrottle")
  std::string button;         // held while pressed; empty: none

  bool Contains(glm::vec2 position) const;
  void Press() { held_ = true; }
  void Release() { held_ = false; }
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace sky
