// The sun: a directional light shining along its node's +Z, with colour, intensity and one shadow map.
// The first enabled Light of the live scenes lights the world; read by the RenderSystem when it draws.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class Light : public Component {
 public:
  enum class Type { Directional };
  enum class Shadows { None, Hard, Soft };

  Type type = Type::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;         // = 1, 0..8
  Shadows shadows = Shadows::Soft;
  float shadowStrength = 0.55f;  // = 0.55, 0 = no darkening, 1 = black

  static void Reflect(auto& r) {
    r.Field("type", &Light::type).Enum({"Directional"});
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity).Range(0, 8);
    r.Field("shadows", &Light::shadows).Enum({"None", "Hard", "Soft"});
    r.Field("shadowStrength", &Light::shadowStrength).Range(0, 1);
  }
};

}  // namespace sky
