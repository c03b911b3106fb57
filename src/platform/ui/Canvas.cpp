/*
 * Keeps a canvas registered with UiSystem while enabled and fits its node and root rectangle to
 * the screen.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sky {

void Canvas::OnEnabled() { GetEngine().System<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisabled() {
  // Looked up with a null check, so disabling also works when there is no UiSystem.
  if (UiSystem* ui = GetEngine().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::LayOutOnScreen(Vec2 screen) {
  appliedScale_ = Scaler().ScaleFor(screen);
  // At a scale of 2, a 3840 by 2160 screen is 1920 by 1080 design units.
  size_ = screen / appliedScale_;
  // The canvas's pivot sits at the screen's centre; one design unit is `appliedScale_` pixels.
  Transform& t = GetTransform();
  const Vec3 pos{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  if (t.LocalPosition() != pos) t.SetLocalPosition(pos);
  if (t.LocalScale() != Vec3(appliedScale_, appliedScale_, 1.0f)) t.SetLocalScale({appliedScale_, appliedScale_, 1.0f});
  if (t.LocalRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
  if (UiRect* r = GetNode().Get<UiRect>()) {
    // Set before layout, overriding any other pivot, to match the centred position above.
    r->pivot = {0.5f, 0.5f};
    r->LayOutAsRoot(size_);
  }
}

}  // namespace sky
