// The screens of a Sim drawn offscreen as a picture: the UI's draw list through the sprite batch over an empty
// frame, on the software renderer. For golden pictures of menus and panels (skip without GL first).
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace sky::test {

inline render::Image DrawUiPicture(Engine& engine, int width, int height) {
  UiDrawList list;
  engine.System<UiSystem>().BuildDrawList(list);
  render::SpriteBatch batch;
  ToSpriteBatch(list, batch);
  render::Renderer renderer(engine.ContentDir() / "shaders", [](const std::string&) {});
  renderer.SetQuality(5);
  render::DrawList frame;
  frame.environment.fog = false;
  frame.overlay = &batch;
  auto target = render::RenderTarget::Create(width, height, render::RenderTarget::Kind::Colour);
  renderer.Render(frame, *target);
  return target->ReadPixels();
}

}  // namespace sky::test
