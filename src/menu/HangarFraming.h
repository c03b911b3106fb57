// Frames the helicopter on show on the hangar platform in the room the hangar panel's widgets leave for it
// (`space`: under the title, above the card strip, beside the buttons). Helicopters differ a lot in size (a
// two-seater beside a heavy-lift machine with a long tail), so while `panel` is open the camera (`view`) slides,
// keeping its direction, to where the box the helicopter's parts sweep over a whole turn of the platform sits
// in the middle of the room and fills it across or up, never nearer than its authored place (small ones keep
// their size) and never out of `cameraLow`..`cameraHigh` (the building); one that still does not fit is shown
// smaller, scaled about its lowest point so it stands on the pad. Each helicopter turns about the middle of its
// footprint. When the panel closes, the camera and the size glide to the same framing in `menuSpace` (the main
// screen's room), or back to the camera's authored place without one. Sits on the platform node; runs late in
// the frame, after the panel has picked the model; fits again when the model or the screen change.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "panels/BasePanel.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiRect.h"

namespace sky {

class HangarModel;

class HangarFraming final : public Component {
 public:
  static constexpr int kTurnSteps = 32;  // yaws sampled over a whole turn of the platform
  // A corner of a part's bounds as the platform turns it: a circle of `radius` about the vertical at `height`.
  struct Ring {
    float radius, height;
  };

  Ref<Camera> view;        // the camera the platform is seen through; empty: nothing is framed
  Ref<UiRect> space;       // the room left for the helicopter; empty: nothing is framed
  Ref<BasePanel> panel;    // while it is open the helicopter is framed in `space`; empty: always
  Ref<UiRect> menuSpace;   // the room while the panel is closed; empty: the camera's own view, the same size
  Vec3 cameraLow{-1e4f};   // world box the camera stays in (inside the building)
  Vec3 cameraHigh{1e4f};
  float maxScale = 1.0f;   // = 1, 0.05..4: the largest a helicopter is shown (1: as its template)
  float glide = 0.3f;      // = 0.3 s, 0.01..5: the camera covers about 95 % of a move in three times this

  static void Reflect(auto& r) {
    r.Field("view", &HangarFraming::view);
    r.Field("space", &HangarFraming::space);
    r.Field("panel", &HangarFraming::panel);
    r.Field("menuSpace", &HangarFraming::menuSpace);
    r.Field("cameraLow", &HangarFraming::cameraLow);
    r.Field("cameraHigh", &HangarFraming::cameraHigh);
    r.Field("maxScale", &HangarFraming::maxScale).Range(0.05, 4);
    r.Field("glide", &HangarFraming::glide).Range(0.01, 5);
  }

  void OnLateFrame();

  // The scale the helicopter on show has now (1 before any fit).
  float Scale() const { return scale_; }
  // The helicopter on show: the first active child with a HangarModel that has built its parts, or null.
  HangarModel* Shown() const;

 private:
  struct Framing {
    float scale = 1.0f;
    Vec3 eye{0.0f};
  };
  struct Key {
    const HangarModel* model = nullptr;
    int builds = 0;
    Vec2 screen{0.0f};
    std::array<Vec2, 4> room{}, menuRoom{};
    bool operator==(const Key&) const = default;
  };
  void Refit(HangarModel& model, const Camera& camera, Vec2 screen);
  Framing Frame(const HangarModel& model, const std::vector<Ring>& rings, const UiRect& room, const Camera& camera,
                Vec2 screen) const;
  Framing Target() const;

  Key last_;
  std::optional<Vec3> authored_;  // the camera's own place, taken when first framed
  Framing hangar_, menu_;         // for the helicopter on show, with the panel open and closed
  Ref<Node> drawn_;               // its drawn parts, scaled and placed each frame
  Vec2 middle_{0.0f};             // the middle of their footprint and their lowest point, unscaled
  float lowest_ = 0;
  float scale_ = 1.0f;
};

}  // namespace sky
