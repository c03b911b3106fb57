/*
 * Two nested sequences drive the pictures: Slideshow runs for as long as the component does and
 * starts a separate Transition per picture without waiting for it. With the default times a
 * transition takes 1 + 2 + 1 = 4 s against an interval of 2 s, so two run at once, each on its own
 * rectangle.
 */
#include "panels/ImageSlider.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace sky {
namespace {

void SetAlpha(const Ref<UiRect>& rect, float alpha) {
  if (UiRect* r = rect.Get())
    if (Image* image = r->GetNode().Get<Image>()) image->color.a = alpha;
}

void SetZoom(const Ref<UiRect>& rect, float zoom) {
  if (UiRect* r = rect.Get()) r->GetTransform().SetLocalScale({zoom, zoom, 1});
}

}  // namespace

void ImageSlider::OnFirstActivated() {
  if (imageTransforms.empty()) {
    Log::Error("ImageSlider on {}: no rectangles were provided for the slideshow", GetNode().Path());
    return;
  }
  StartSequence(Slideshow());
}

Sequence ImageSlider::Slideshow() {
  for (;;) {
    const int count = static_cast<int>(imageTransforms.size());
    // Wraps past the last picture; with three pictures and currentIndex 0, the first one shown is
    // index 1, then 2, then 0.
    const int next = (currentIndex + 1) % count;
    StartSequence(Transition(next));
    co_await Seconds(slideInterval);
    currentIndex = next;
  }
}

Sequence ImageSlider::Transition(int index) {
  const Ref<UiRect> rect = imageTransforms[static_cast<size_t>(index)];
  float elapsed = 0;
  while (elapsed < fadeInDuration) {
    SetAlpha(rect, elapsed / fadeInDuration);
    elapsed += GetEngine().GetTime().DeltaTime();
    co_await NextFrame();
  }
  SetAlpha(rect, 1);
  elapsed = 0;
  // A duration of 0 skips the loop, and with it the division, and goes straight to the end value.
  while (elapsed < zoomInDuration) {
    SetZoom(rect, 1 + 0.5f * std::clamp(elapsed / zoomInDuration, 0.0f, 1.0f));
    elapsed += GetEngine().GetTime().DeltaTime();
    co_await NextFrame();
  }
  SetZoom(rect, 1.5f);
  elapsed = 0;
  while (elapsed < fadeOutDuration) {
    SetAlpha(rect, 1 - std::clamp(elapsed / fadeOutDuration, 0.0f, 1.0f));
    elapsed += GetEngine().GetTime().DeltaTime();
    co_await NextFrame();
  }
  SetAlpha(rect, 0);
  // Reset only once alpha is 0, so the jump back from 1.5 is not seen.
  SetZoom(rect, 1);
}

}  // namespace sky
