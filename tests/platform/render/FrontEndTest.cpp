// The two front ends that draw: the headless screenshot and the SDL window (on SDL's offscreen video driver,
// so no display is needed). Focus events from SDL reach the game's focus hooks.
#include "GlTestContext.h"

#include "app/HeadlessScreenshot.h"
#include "app/WindowFrontEnd.h"
#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/engine/Engine.h"
#include "support/Sim.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sky {
namespace {

// Plays small JSON scenes through each front end and checks what the run leaves behind: the return
// code, the saved PNG, the renderer's statistics, the log and a probe component's record. The
// scene types are registered as the Sim is built, before LoadJson names them, and then the front
// end itself drives the engine for a set number of frames. The window test also disturbs the EGL
// display that other GL tests share, so it has to renew their context before it ends. Size parsing
// is tested alone and needs no engine.
constexpr const char* kCrateScene = R"({"nodes": [
  {"name": "Cam", "transform": {"position": [0, 1, -5]}, "components": [{"type": "Camera"}]},
  {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "cargo_crate.glb"}]}
]})";

// Counts focus hooks, and on its second frame sends SDL the window losing focus.
struct FocusProbe : Component {
  int frames = 0;
  std::vector<bool> focus;
  void OnFrame() {
    // The counter equals 2 on one call only, so a single event is sent however long the run lasts.
    if (++frames != 2) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
  }
  // Keeps every call in order, so a repeated loss of focus would show up as a second entry.
  void OnFocus(bool focused) { focus.push_back(focused); }
};

// Both numbers must be there, above zero and with nothing after them; 99999x5 shows that there is
// an upper limit too.
TEST(ParseSizeTest, AcceptsWidthByHeightOnly) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"320x180", true}, {"1x1", true}, {"320", false}, {"x180", false}, {"320x", false},
               {"0x10", false},   {"320x180x2", false}, {"-5x5", false}, {"99999x5", false}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(app::ParseSize(c.text, w, h), c.ok) << c.text;
  }
}

TEST(FrontEndTest, ScreenshotWritesThePictureOfTheLastFrame) {
  SKYHOOK_REQUIRE_GL();
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(kCrateScene);
  const auto file = std::filesystem::temp_directory_path() / "skyhook_screenshot_test.png";
  // Five frames at 96 by 54 on quality level 1; the checks below find each of these again in the
  // picture or the engine.
  ASSERT_EQ(app::RunHeadlessScreenshot(sim.engine(), {file, 5, 96, 54, 1}), 0);
  render::Image picture;
  std::string error;
  ASSERT_TRUE(render::Image::LoadPng(file, picture, &error)) << error;
  std::filesystem::remove(file);
  EXPECT_EQ(picture.Width(), 96);
  EXPECT_EQ(picture.Height(), 54);
  EXPECT_EQ(sim.engine().GetTime().FrameCount(), 5u);
  EXPECT_GT(sim.engine().System<RenderSystem>().LastStats().triangles, 0);
  EXPECT_EQ(sim.engine().System<RenderSystem>().QualityLevel(), 1);
}

TEST(FrontEndTest, ScreenshotRefusesWhenTheGameQuitsFirst) {
  SKYHOOK_REQUIRE_GL();
  LogCapture log;
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(kCrateScene);
  // Asked for before the run begins, hence the 0 of 5 in the message, the code 1 and no file.
  sim.engine().RequestQuit();
  const auto file = std::filesystem::temp_directory_path() / "skyhook_screenshot_quit.png";
  EXPECT_EQ(app::RunHeadlessScreenshot(sim.engine(), {file, 5, 32, 32, -1}), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "quit after 0 of 5 frames"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(FrontEndTest, WindowRunsFramesDrawsAndPassesFocusOn) {
  // Has to come before RunWindow, because SDL reads the variable when its video starts; the 1
  // replaces a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Sim sim([](TypeRegistry& r) {
    RegisterRenderTypes(r);
    r.Register<FocusProbe>("FocusProbe");
  });
  sim.LoadJson(R"({"nodes": [
    {"name": "Cam", "transform": {"position": [0, 1, -5]}, "components": [{"type": "Camera"}]},
    {"name": "Probe", "components": [{"type": "FocusProbe"}]},
    {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "cargo_crate.glb"}]}
  ]})");
  app::WindowOptions options;
  options.width = 160, options.height = 90, options.frames = 4, options.targetFps = 240;
  const app::WindowResult result = app::RunWindow(sim.engine(), options);
  // Stands before the skip because GTEST_SKIP leaves the test at once, and later GL tests need a
  // working context on that path too.
  render::testing::RenewSharedGlContext();
  if (result == app::WindowResult::NoWindow) GTEST_SKIP() << "SDL cannot open a GLES window here";
  auto* probe = sim.Get<FocusProbe>("Probe");
  EXPECT_EQ(probe->frames, 4);
  // One entry means that the event pushed in frame 2 arrived within the four frames, and that no
  // gain of focus was reported.
  EXPECT_EQ(probe->focus, std::vector<bool>{false});
  EXPECT_FALSE(sim.engine().HasFocus());
  EXPECT_GT(sim.engine().System<RenderSystem>().LastStats().drawCalls, 0);
  sim.engine().SetFocus(true);
}

}  // namespace
}  // namespace sky
