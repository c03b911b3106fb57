// The level selection's page swiper: a strip of chapter pages moved a page at a time by the arrows, by a
// horizontal drag past a threshold (a shorter drag springs back), or by the page indicator's dots. Raises
// OnPageChanged with the 1-based page after each arrow or drag turn.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/time/Ease.h"
#include "platform/time/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRef.h"
#include "platform/ui/UiRect.h"

namespace sky {

struct PointerEvent;

class SwipeController final : public Component {
 public:
  static constexpr int kThresholdDivisor = 15;  // drag threshold = screen width / 15 pixels

  static inline Event<void(int)> OnPageChanged{"SwipeController.OnPageChanged"};

  int maxPage = 1;                 // (scene)
  int currentPage = 1;             // 1-based
  Vec3 targetPos{0.0f};            // local position the strip is moving to
  Vec3 pageStep{-1920, 0, 0};      // (scene) offset from one page to the next
  Ref<UiRect> levelPagesRect;      // the strip holding all pages
  float tweenTime = 0.35f;         // (scene) s of a page move
  Ease tweenType = Ease::OutCubic; // (scene)
  float dragThreshold = 0;         // pixels; set at first activation from the screen width
  std::vector<Ref<Image>> barImage;  // page indicator, one per page
  SpriteRef barClosed;
  SpriteRef barOpen;
  Color barClosedColor{1, 1, 1, 0.45f};  // tint of the other pages' dots
  Color barOpenColor{1, 0.8f, 0.2f, 1};  // tint of the current page's dot
  std::vector<Vec3> Pos;           // (scene) strip position per page, for the indicator taps

  static void Reflect(auto& r) {
    r.Field("maxPage", &SwipeController::maxPage).Min(1);
    r.Field("currentPage", &SwipeController::currentPage).Min(1);
    r.Field("targetPos", &SwipeController::targetPos);
    r.Field("pageStep", &SwipeController::pageStep);
    r.Field("levelPagesRect", &SwipeController::levelPagesRect);
    r.Field("tweenTime", &SwipeController::tweenTime).Min(0);
    r.Field("tweenType", &SwipeController::tweenType);
    r.Field("dragThreshold", &SwipeController::dragThreshold).Min(0);
    r.Field("barImage", &SwipeController::barImage);
    r.Field("barClosed", &SwipeController::barClosed);
    r.Field("barOpen", &SwipeController::barOpen);
    r.Field("barClosedColor", &SwipeController::barClosedColor);
    r.Field("barOpenColor", &SwipeController::barOpenColor);
    r.Field("Pos", &SwipeController::Pos);
    r.Op("Next", &SwipeController::Next);
    r.Op("Previous", &SwipeController::Previous);
    r.Op("BarToOpen", &SwipeController::BarToOpen);
  }

  void OnFirstActivated();
  void Next();
  void Previous();
  void BarToOpen(int barToOpen);
  // A drag over the strip ended: a turn past the threshold, otherwise the strip springs back.
  void EndDrag(float pressX, float releaseX);
  void OnDragBegin(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnDragEnd(const PointerEvent& e);

 private:
  void MovePage();
  void UpdateBar();
  Tween move_;
  Vec3 dragStart_{0.0f};
};

}  // namespace sky
