// The side camera: each time its camera object is enabled it jumps to the helicopter's first side position,
// then every 10 s of game time to a randomly picked one, keeping its rotation. The positions come from the
// level's helicopter (`sideCamPos`). Runs in OnEnabled and a repeating sequence.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"

namespace sky {

class CamSwitcher : public Component {
 public:
  static constexpr float kSwitchSeconds = 10.0f;

  std::vector<Ref<Node>> targetPositions;  // candidate positions: the helicopter's side positions
  Ref<Node> secondaryCam;                  // the camera object that is moved: this object

  static void Reflect(auto& r) {
    r.Field("targetPositions", &CamSwitcher::targetPositions);
    r.Field("secondaryCam", &CamSwitcher::secondaryCam);
  }

  void OnEnabled();
  Sequence SetPositionRepeatedly();

 private:
  // Picks up the helicopter's side positions; false (with the warning) when there are none.
  bool HasPositions() const;
  void MoveTo(const Ref<Node>& position);
};

}  // namespace sky
