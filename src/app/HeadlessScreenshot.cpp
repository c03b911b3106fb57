#include "app/HeadlessScreenshot.h"

#include "platform/base/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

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

namespace {

// Milliseconds since this process started (Linux: its start time in the kernel's process table, in clock
// ticks since boot), so start-up costs before main count too. 0 when it cannot be read.
double ProcessAgeMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');  // the program name may hold spaces; the fields follow it
  if (end == std::string::npos) return 0;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return 0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double sinceBoot = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
  return std::max(0.0, sinceBoot - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK)));
}

}  // namespace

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
  const render::Image picture = target->ReadPixels();  // waits for the rasteriser: the frame is done
  Log::Info("screenshot: frame {} drawn {:.0f} ms after the program started", frames, ProcessAgeMs());
  if (!picture.SavePng(options.output, &error)) {
    Log::Error("screenshot: {}", error);
    return 1;
  }
  Log::Info("screenshot: frame {} written to {} ({}x{}, {} triangles)", frames, options.output.string(),
            options.width, options.height, rs.LastStats().triangles);
  return 0;
}

}  // namespace sky::app
