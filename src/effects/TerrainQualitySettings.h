// Sets the active terrain's drawing distances and detail from the quality level in force, once per
// activation. Sits in the gameplay scene; runs when first activated.
#pragma once

#include <optional>

#include "platform/render/Terrain.h"
#include "platform/scene/Component.h"

namespace sky {

class TerrainQualitySettings final : public Component {
 public:
  static void Reflect(auto&) {}

  void OnFirstActivated();

  // The terrain settings of a quality level (0..5); none for any other level.
  static std::optional<render::TerrainSettings> ForLevel(int level);
};

}  // namespace sky
