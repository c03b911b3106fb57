#include "platform/render/Quality.h"

#include <algorithm>
#include <array>

namespace sky::render {

const QualitySettings& QualityLevel(int level) {
  // The software renderer draws about two million triangles a second, so Low is sized for 25,000 at 60 fps.
  // Each full-screen pixel costs it about as much as a shaded world pixel, so the two lowest levels draw the
  // world at 0.4 and 0.5 of the output size and scale it up in one filtered copy. A shadow map costs it by its
  // texels (cleared, filled and read each frame), so Medium and High keep theirs at 512 and 1024 texels, about
  // 10 cm each over the near ground. Ultra's keeps that texel size over its longer reach (2560 over 250 m, four
  // filtered reads): 3072 held 6 MB more, which put Ultra's level over its memory budget; 4096 alone held 34 MB.
  static const std::array<QualitySettings, kQualityLevelCount> levels = {{
      {"Very Low", 0.4f, 0, 0, 350, 0.6f, 20, 100, 15000, 2, 1, false},
      {"Low", 0.5f, 0, 0, 500, 0.8f, 10, 200, 25000, 2, 1, false},
      {"Medium", 1.0f, 512, 60, 650, 1.0f, 8, 400, 40000, 3, 1},
      {"High", 1.0f, 1024, 100, 800, 1.2f, 5, 600, 60000, 4, 1},
      {"Very High", 1.0f, 2048, 160, 1000, 1.5f, 5, 800, 90000, 6, 4},
      {"Ultra", 1.0f, 2560, 250, 2000, 2.0f, 3, 1200, 150000, 16, 4},
  }};
  return levels[size_t(std::clamp(level, 0, kQualityLevelCount - 1))];
}

}  // namespace sky::render
