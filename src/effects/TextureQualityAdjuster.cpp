#include "effects/TextureQualityAdjuster.h"

#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace sky {

int TextureQualityAdjuster::LevelForMemory(std::int64_t memoryMB, int levelCount, int current) {
  // Under 3 GB (3072 MB) drops to the middle level; whole megabytes keep the comparison exact.
  if (memoryMB < 3 * 1024) return (levelCount - 1) / 2;
  return current;
}

std::int64_t TextureQualityAdjuster::SystemMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
}

void TextureQualityAdjuster::OnWake() {
  const std::int64_t memory = SystemMemoryMB();
  Log::Info("System Memory: {} MB", memory);
  RenderSystem& rendering = GetEngine().System<RenderSystem>();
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
