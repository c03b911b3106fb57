// The two-point rope line (rescue and cargo) whose ends the level controller ties to the helicopter. The line
// component implements it; GameManager finds it on its `line` node.
#pragma once

namespace sky {

class Node;

class RopeEnds {
 public:
  virtual ~RopeEnds() = default;
  virtual void SetEnds(Node* pos1, Node* pos2) = 0;
};

}  // namespace sky
