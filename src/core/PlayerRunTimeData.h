// Collects the bonus cash and gold picked up during one level and credits them when the level completes.
// Created with each level's objects; the checkpoints raise the totals, the level controller credits them.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class PlayerRunTimeData : public Component {
 public:
  int starsGained = 0;   // not read
  float expGained = 0;   // experience collected (not credited anywhere)
  int goldGained = 0;    // gold collected in the level
  int coinGaned = 0;     // bonus cash collected in the level

  static inline Ref<PlayerRunTimeData> instance;

  static void Reflect(auto& r) {
    r.Field("starsGained", &PlayerRunTimeData::starsGained);
    r.Field("expGained", &PlayerRunTimeData::expGained);
    r.Field("goldGained", &PlayerRunTimeData::goldGained);
    r.Field("coinGaned", &PlayerRunTimeData::coinGaned);
    r.Op("SavePlayerData", &PlayerRunTimeData::SavePlayerData);
  }

  void OnWake();
  // Credits coinGaned as cash and goldGained as gold through the data handler (each a write and re-read),
  // then clears the totals so a second call cannot credit them twice.
  void SavePlayerData();
};

}  // namespace sky
