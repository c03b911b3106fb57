// The headless picture front end: `skyhook --headless --screenshot out.png --frames N --size WxH` runs N
// frames on the virtual clock, draws only the last one offscreen (EGL, no display) and writes it as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sky {
class Engine;
}

namespace sky::app {

struct ScreenshotOptions {
  std::filesystem::path output;
  std::uint64_t frames = 1;  // the picture shows this frame (at least 1)
  int width = 1280, height = 720;
  int quality = -1;          // -1: the render system's level
};

// 0 on success; otherwise 1 with the reason logged (no GL context, the game quit early, the file not written).
int RunHeadlessScreenshot(Engine& engine, const ScreenshotOptions& options);

// "1280x720" -> 1280, 720. False for anything else (or sizes outside 1..8192).
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace sky::app
