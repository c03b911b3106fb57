/*
 * Loads the control pictures on wake and, while enabled, keeps an overlay painter registered that
 * draws the input system's touch controls with them. The painter builds its look afresh on each
 * call, so a changed opacity shows at the next draw. The controls themselves live in the touch
 * control layer, which the painter only reads.
 */
#include "platform/input/TouchControlsView.h"

#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControlSprites.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

TouchControlsView::TouchControlsView() = default;
// Defined here because destroying the texture members needs render::Texture's full definition.
TouchControlsView::~TouchControlsView() = default;

std::unique_ptr<render::Texture> TouchControlsView::Load(const std::string& name) const {
  // An empty name means no picture is wanted, so nothing is logged.
  if (name.empty()) return nullptr;
  const auto path = GetEngine().ContentDir() / "sprites" / (name + ".png");
  render::Image image;
  std::string error;
  if (!render::Image::LoadPng(path, image, &error)) {
    // Drawn as a plain box instead; the name is bad content and says so.
    Log::Error("{}: TouchControlsView: sprite '{}': {}", GetNode().Path(), name, error);
    return nullptr;
  }
  return std::make_unique<render::Texture>(std::move(image));
}

void TouchControlsView::OnWake() {
  // Pictures are read on the CPU here; the renderer uploads them at first draw.
  base_ = Load(stickBase);
  knob_ = Load(stickKnob);
  up_ = Load(throttleIcon);
  down_ = Load(deThrottleIcon);
  fire_ = Load(fireIcon);
}

void TouchControlsView::OnEnabled() {
  // The painter captures a Ref, not a raw `this`, and draws nothing once the Ref no longer leads
  // to the component.
  Ref<TouchControlsView> self(this);
  painter_ = GetEngine().System<RenderSystem>().AddOverlayPainter([self](render::SpriteBatch& batch, int width,
                                                                         int height) {
    TouchControlsView* view = self.Get();
    if (view == nullptr) return;
    InputSystem& input = view->GetEngine().System<InputSystem>();
    TouchControlLook look;
    look.stickBase = view->base_.get();
    look.stickKnob = view->knob_.get();
    look.buttonIcons["throttle"] = view->up_.get();
    look.buttonIcons["deThrottle"] = view->down_.get();
    // Matched by button name, while the two above are matched by axis name.
    look.buttonIcons["Fire1"] = view->fire_.get();
    look.idle.a = view->idleOpacity;
    look.held.a = view->heldOpacity;
    AddTouchControlSprites(input.TouchControls(), input.State().ScreenSize(),
                           {static_cast<float>(width), static_cast<float>(height)}, look, batch);
  });
}

void TouchControlsView::OnDisabled() {
  if (RenderSystem* render = GetEngine().FindSystem<RenderSystem>()) render->RemoveOverlayPainter(painter_);
  painter_ = 0;
}

}  // namespace sky
