// One chapter object of the gameplay scene: holds one mission object per level and, when first activated,
// switches on only the saved level's mission and starts it. Activated by the MissionManager.
#pragma once

#include <vector>

#include "level/LevelRunOrder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;

class Chapter final : public Component {
 public:
  static constexpr int RunOrder = LevelRunOrder::kChapter;

  int selectedMission = 0;        // the level index, copied from the saved state
  std::vector<Ref<Node>> missions;  // one per level, in level order

  void OnFirstActivated();

  static void Reflect(auto& r) {
    r.Field("selectedMission", &Chapter::selectedMission);
    r.Field("missions", &Chapter::missions);
  }
};

}  // namespace sky
