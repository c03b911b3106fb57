// Lowers the rendering quality level at start on devices with less than 3 GB of memory. One sits in the
// base scene; it runs once, when it wakes.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace sky {

class TextureQualityAdjuster final : public Component {
 public:
  static void Reflect(auto&) {}

  // The player's own quality level in the preferences (-1 or missing: automatic); a level chosen there
  // overrides the choice by memory until the player sets it back to automatic.
  static constexpr const char* kQualityPrefKey = "settings.quality";

  void OnWake();

  // The quality level a device of `memoryMB` megabytes should use, given the level in force.
  static int LevelForMemory(std::int64_t memoryMB, int levelCount, int current);
  // The machine's memory in megabytes (0 when it cannot be read).
  static std::int64_t SystemMemoryMB();
};

}  // namespace sky
