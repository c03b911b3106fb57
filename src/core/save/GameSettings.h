// Saved settings record; stored and carried along with GameData.
#pragma once

#include <cstdint>

namespace sky {

struct GameSettings {
  std::int32_t quality = 0;
  std::int32_t fps = 60;
  bool music = true;
  bool sfx = true;
};

}  // namespace sky
