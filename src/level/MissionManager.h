// The gameplay scene's chapter switch: holds one object per chapter and, when first activated, switches on
// only the saved chapter (whose Chapter then starts the saved level's mission).
#pragma once

#include <vector>

#include "level/LevelRunOrder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;

class MissionManager final : public Component {
 public:
  static constexpr int RunOrder = LevelRunOrder::kMissionManager;

  int selectedChapter = 0;          // the chapter index, copied from the saved state
  std::vector<Ref<Node>> chapters;  // one per chapter, in chapter order

  void OnFirstActivated();

  static void Reflect(auto& r) {
    r.Field("selectedChapter", &MissionManager::selectedChapter);
    r.Field("chapters", &MissionManager::chapters);
  }
};

}  // namespace sky
