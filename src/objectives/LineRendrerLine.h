// The rescue and cargo rope: a two-point line drawn each frame between the helicopter's fixed rope top and
// its hook (down to the drawn hook where that lies on the ground). The level controller ties the ends to the
// helicopter when the level starts.
#pragma once

#include "level/RopeEnds.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class LineRendrerLine : public Component, public RopeEnds {
 public:
  Ref<LineRenderer> line;  // = none; the two-point line drawn in the world
  Ref<Node> pos1;          // first end: the helicopter's rope top
  Ref<Node> pos2;          // second end: the hook

  static void Reflect(auto& r) {
    r.Field("line", &LineRendrerLine::line);
    r.Field("pos1", &LineRendrerLine::pos1);
    r.Field("pos2", &LineRendrerLine::pos2);
  }

  void OnFirstActivated();
  void OnFrame();
  void SetEnds(Node* first, Node* second) override;
};

}  // namespace sky
