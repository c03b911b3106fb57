#include "app/HeadlessScreenshot.h"

#include "platform/base/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

#include <charconv>

namespace sky::app {

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  auto [pw, ew] = std::from_chars(text.data(), text.data() + x, w);
  auto [ph, eh] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (ew != std::errc() || eh != std::errc() || pw != text.data() + x || ph != text.data() + text.size()) return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  width = w, height = h;
  return true;
}

int RunHeadlessScreenshot(Engine& engine, const ScreenshotOptions& options) {
  std::string error;
  auto context = render::GlContext::CreateOffscreen(&error);
  if (!context) {
    Log::Error("screenshot: {}", error);
    return 1;
  }
  render::Renderer renderer(engine.ContentDir() / "shaders", [](const std::string& e) { Log::Error("render: {}", e); });
  auto target = render::RenderTarget::Create(options.width, options.height, render::RenderTarget::Kind::Colour);
  if (!target) {
    Log::Error("screenshot: cannot make a {}x{} picture", options.width, options.height);
    return 1;
  }
  RenderSystem& rs = engine.System<RenderSystem>();
  if (options.quality >= 0) rs.SetQualityLevel(options.quality);
  rs.Attach(&renderer, target.get());
  HeadlessRunner runner(engine);
  const std::uint64_t frames = std::max<std::uint64_t>(1, options.frames);
  std::uint64_t ran = 0;
  // Only the frame of the picture is drawn; the others run the game alone, as fast as they can.
  for (; ran < frames && !engine.QuitRequested(); ++ran) {
    engine.SetRenderEnabled(ran + 1 == frames);
    runner.Frame();
  }
  rs.Detach();
  engine.SetRenderEnabled(false);
  if (ran < frames) {
    Log::Error("screenshot: the game quit after {} of {} frames; no picture written", ran, frames);
    return 1;
  }
  if (!target->ReadPixels().SavePng(options.output, &error)) {
    Log::Error("screenshot: {}", error);
    return 1;
  }
  Log::Info("screenshot: frame {} written to {} ({}x{}, {} triangles)", frames, options.output.string(),
            options.width, options.height, rs.LastStats().triangles);
  return 0;
}

}  // namespace sky::app
