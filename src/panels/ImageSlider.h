// A self-running slideshow: every slideInterval the next picture fades in, grows by half while it is shown,
// then fades out (a transition may outlast the interval, so pictures overlap). Only the pictures' alpha
// changes; their colour stays.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"
#include "platform/ui/UiRect.h"

namespace sky {

class ImageSlider final : public Component {
 public:
  std::vector<Ref<UiRect>> imageTransforms;  // each carries an image
  float slideInterval = 2.0f;
  float fadeInDuration = 1.0f;
  float zoomInDuration = 2.0f;
  float fadeOutDuration = 1.0f;
  int currentIndex = 0;

  static void Reflect(auto& r) {
    r.Field("imageTransforms", &ImageSlider::imageTransforms);
    r.Field("slideInterval", &ImageSlider::slideInterval).Min(0.01);
    r.Field("fadeInDuration", &ImageSlider::fadeInDuration).Min(0);
    r.Field("zoomInDuration", &ImageSlider::zoomInDuration).Min(0);
    r.Field("fadeOutDuration", &ImageSlider::fadeOutDuration).Min(0);
    r.Field("currentIndex", &ImageSlider::currentIndex).Min(0);
  }

  void OnFirstActivated();

 private:
  Sequence Slideshow();
  Sequence Transition(int index);
};

}  // namespace sky
