/*
 * Runs the level QA to its end on a headless runner and captures one frame on the way. The QA's
 * callback raises a flag, the loop draws the next frame and saves it, and the QA's exit code is
 * returned unless the picture of a completed level is lacking.
 */
#include "app/DemoRun.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "qa/LevelQa.h"

namespace sky::app {

int RunDemo(Engine& engine, const std::filesystem::path& picture, int width, int height, std::ostream& out) {
  LevelQa& qa = engine.System<LevelQa>();
  bool wanted = false, written = false, saved = false;
  qa.OnCompletionScreen([&] { wanted = true; });
  qa.Start(0, 0, out);

  // Drawing needs an offscreen context; without one the demo still plays, only the picture is missing.
  std::string error;
  // Declared before the renderer and target, so it is destroyed after them.
  auto context = render::GlContext::CreateOffscreen(&error);
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::RenderTarget> target;
  if (context) {
    renderer = std::make_unique<render::Renderer>(engine.ContentDir() / "shaders",
                                                  [](const std::string& e) { Log::Error("render: {}", e); });
    target = render::RenderTarget::Create(width, height, render::RenderTarget::Kind::Colour);
  }
  if (!target) Log::Error("demo: no offscreen picture can be drawn{}{}", error.empty() ? "" : ": ", error);
  RenderSystem& rs = engine.System<RenderSystem>();
  if (target) rs.Attach(renderer.get(), target.get());

  HeadlessRunner runner(engine);
  // Only the frame of the picture is drawn; the others run the game alone, as fast as they can.
  while (!engine.QuitRequested()) {
    // Read before the frame runs, so a completion screen reported during one frame is drawn in the
    // following one.
    const bool draw = target && wanted && !written;
    engine.SetRenderEnabled(draw);
    runner.Frame();
    if (!draw) continue;
    // Set before saving, so a failed save is not tried again on later frames.
    written = true;
    if (target->ReadPixels().SavePng(picture, &error)) {
      saved = true;
      out << "demo: the completion screen is in " << picture.string() << std::endl;
    } else {
      Log::Error("demo: the picture is not written: {}", error);
    }
  }
  engine.SetRenderEnabled(false);
  // The render system was given raw pointers to locals, so it must let go before they are
  // destroyed here.
  if (target) rs.Detach();
  const int code = engine.ExitCode();
  // Only a completed run is turned into 1 for a lost picture; a failed level keeps its own code.
  if (code == LevelQa::kCompleted && !saved) {
    Log::Error("demo: the level was completed but no picture of its completion screen was written");
    return 1;
  }
  return code;
}

}  // namespace sky::app
