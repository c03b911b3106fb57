#include "effects/TextureQualityAdjuster.h"

#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceFacts.h"

namespace sky {

int TextureQualityAdjuster::LevelForMemory(std::int64_t memoryMB, int levelCount, int current) {
  // Under 3 GB (3072 MB) drops to the middle level; whole megabytes keep the comparison exact.
  if (memoryMB < 3 * 1024) return (levelCount - 1) / 2;
  return current;
}

std::int64_t TextureQualityAdjuster::SystemMemoryMB() { return DeviceFacts::OsMemoryMB(); }

void TextureQualityAdjuster::OnWake() {
  // The device's figure, so `--device-memory` and tests can stand in for a small phone.
  const std::int64_t memory = GetEngine().System<DeviceFacts>().SystemMemoryMB();
  Log::Info("System Memory: {} MB", memory);
  RenderSystem& rendering = GetEngine().System<RenderSystem>();
  const int chosen = GetEngine().GetPrefs().GetInt(kQualityPrefKey, -1);
  if (chosen >= 0 && chosen < RenderSystem::QualityLevelCount()) {
    Log::Info("quality level {} chosen in the settings", chosen);
    rendering.SetQualityLevel(chosen, true);
    return;
  }
  const int current = rendering.QualityLevel();
  const int level = LevelForMemory(memory, RenderSystem::QualityLevelCount(), current);
  if (memory < 3 * 1024) {
    Log::Info("--------------------- Low Quality");
    rendering.SetQualityLevel(level, true);
  } else {
    Log::Info("--------------------- High Quality");
  }
}

}  // namespace sky
