// A scene's sky, ambient light and fog. The first enabled one of the live scenes is used; without one the
// renderer's defaults (a clear blue day) apply. Read by the RenderSystem when it draws.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class RenderEnvironment : public Component {
 public:
  Color skyColor{0.28f, 0.55f, 0.92f, 1};      // at the zenith
  Color horizonColor{0.72f, 0.86f, 0.97f, 1};
  Color groundColor{0.42f, 0.47f, 0.38f, 1};   // below the horizon and the ambient from below
  Color ambientColor{0.50f, 0.58f, 0.70f, 1};  // ambient from above
  float ambientIntensity = 1;                  // = 1, 0..4
  bool fog = true;
  Color fogColor{0.72f, 0.86f, 0.97f, 1};
  float fogStartDistance = 150;                // = 150, metres
  float fogEndDistance = 900;                  // = 900, metres

  static void Reflect(auto& r) {
    r.Field("skyColor", &RenderEnvironment::skyColor);
    r.Field("horizonColor", &RenderEnvironment::horizonColor);
    r.Field("groundColor", &RenderEnvironment::groundColor);
    r.Field("ambientColor", &RenderEnvironment::ambientColor);
    r.Field("ambientIntensity", &RenderEnvironment::ambientIntensity).Range(0, 4);
    r.Field("fog", &RenderEnvironment::fog);
    r.Field("fogColor", &RenderEnvironment::fogColor);
    r.Field("fogStartDistance", &RenderEnvironment::fogStartDistance).Min(0);
    r.Field("fogEndDistance", &RenderEnvironment::fogEndDistance).Min(0);
  }
};

}  // namespace sky
