// skyhook-thumbnails <output folder>: draws each catalogue helicopter from the front three-quarter on a clear
// background, 256x256, as <folder>/<jet name, lower case>.png (heli01.png ...): the helicopter thumbnails, kept in
// content/sprites. Run it from the repository root after changing a model, then skyhook-icons (which lists them).
// skyhook-thumbnails --check <folder> draws them without writing and fails when a stored one differs (a test).
#include "common/FolderArgument.h"
#include "HeliPortrait.h"
#include "app/RegisterAllTypes.h"
#include "heli/HeliMainEngine.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Each n x n block becomes one pixel: colours averaged by their coverage (alpha), so edges against the clear
// background do not darken.
sky::render::Image Shrink(const sky::render::Image& big, int n) {
  sky::render::Image small(big.Width() / n, big.Height() / n);
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x) {
      double rgb[3] = {0, 0, 0}, alpha = 0;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const std::uint8_t* p = big.Pixel(x * n + i, y * n + j);
          for (int c = 0; c < 3; ++c) rgb[c] += double(p[c]) * p[3];
          alpha += p[3];
        }
      std::uint8_t* q = small.Pixel(x, y);
      for (int c = 0; c < 3; ++c) q[c] = alpha > 0 ? std::uint8_t(rgb[c] / alpha + 0.5) : 0;
      q[3] = std::uint8_t(alpha / (n * n) + 0.5);
    }
  return small;
}

// The exit status of a check that could not draw at all (no offscreen OpenGL here): the test counts it skipped.
constexpr int kCannotDraw = 77;

// Whether the stored thumbnail is the one drawn now: channels within 24 and at most 0.1% of pixels off, a tenth
// of what the game's picture tests allow, since the same tool drew both (a helicopter a millimetre lower already
// moves 0.5% of the pixels). Says which and how far when not.
bool UpToDate(const sky::render::Image& drawn, const std::filesystem::path& stored) {
  sky::render::Image old;
  std::string error;
  if (!sky::render::Image::LoadPng(stored, old, &error)) {
    std::fprintf(stderr, "skyhook-thumbnails: %s\n", error.c_str());
    return false;
  }
  const auto cmp = sky::render::CompareImages(old, drawn, 24);
  if (cmp.sameSize && cmp.differentFraction <= 0.001) {
    std::printf("%s is up to date\n", stored.string().c_str());
    return true;
  }
  if (!cmp.sameSize)
    std::fprintf(stderr, "skyhook-thumbnails: %s is %dx%d, not the %dx%d drawn\n", stored.string().c_str(), old.Width(),
                 old.Height(), drawn.Width(), drawn.Height());
  else
    std::fprintf(stderr, "skyhook-thumbnails: %s is out of date: %d pixels differ (up to %d); run skyhook-thumbnails on its folder\n",
                 stored.string().c_str(), cmp.differentPixels, cmp.maxChannelDelta);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sky;
  const char* usage = "usage: skyhook-thumbnails [--check] <folder>\n"
                      "Draws a 256x256 thumbnail of each catalogue helicopter (heli01.png ...) into the folder.\n"
                      "--check: writes nothing; exits 1 when a thumbnail in the folder is not what is drawn now.\n";
  // The checking run takes the same one-folder command line after its option.
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (check) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  int exitCode = 0;
  const auto folderArgument = sky::tools::FolderArgument(argc, argv, usage, exitCode);
  if (!folderArgument) return exitCode;
  const std::filesystem::path out = *folderArgument;
  std::error_code ec;
  if (check && !std::filesystem::is_directory(out, ec)) {
    std::fprintf(stderr, "skyhook-thumbnails: %s is not a folder\n", out.string().c_str());
    return 2;
  }
  if (!check) std::filesystem::create_directories(out, ec);
  constexpr int kSize = 256, kSamples = 3;  // drawn three times as large and averaged down: smooth edges

  EngineOptions options;
  options.clock = Clock::Mode::Virtual;
  options.seed = 1;
  options.contentDir = SKYHOOK_CONTENT_DIR;
  // Nothing is saved, but the engine wants a data folder: a scratch one, removed at the end.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("skyhook-thumbnails-data-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data, ec);
  options.dataDir = data;
  Engine engine(options);
  RegisterAllTypes(engine.Types());
  HeadlessRunner runner(engine);
  std::string error;
  auto context = render::GlContext::CreateOffscreen(&error);
  if (!context) {
    std::fprintf(stderr, "skyhook-thumbnails: %s\n", error.c_str());
    std::filesystem::remove_all(data, ec);
    return check ? kCannotDraw : 1;
  }
  render::Renderer renderer(engine.ContentDir() / "shaders", [](const std::string& e) { Log::Error("render: {}", e); });
  auto target = render::RenderTarget::Create(kSize * kSamples, kSize * kSamples, render::RenderTarget::Kind::Colour);
  if (!target) {
    std::fputs("skyhook-thumbnails: cannot make a picture\n", stderr);
    return 1;
  }
  engine.System<RenderSystem>().Attach(&renderer, target.get());
  engine.SetRenderEnabled(true);
  engine.LoadScene("HeliPortrait", LoadMode::Single);
  // The helicopter alone on a clear background: no hangar, no platform, no shadow to fall on nothing.
  Scene& scene = engine.ActiveScene();
  for (const char* hidden : {"Hangar", "Apron", "Platform"})
    if (Node* n = scene.Find(hidden)) n->SetActive(false);
  if (Node* sun = scene.Find("Sun"))
    if (auto* light = sun->Get<Light>()) light->shadows = Light::Shadows::None;
  if (Node* cam = scene.Find("PortraitCamera"))
    if (auto* camera = cam->Get<Camera>()) {
      camera->clearFlags = Camera::ClearFlags::SolidColor;
      camera->backgroundColor = {0, 0, 0, 0};
    }

  int failures = 0;
  for (const std::string& name : portrait::HelicopterTemplates()) {
    std::string file = name.substr(name.find('/') + 1);
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    Node* heli = portrait::Pose(engine, name, 1.0f, 1.6f, &error);
    if (heli && error.empty()) {
      // Held where it was put: with nothing under it the body would drop by however many physics steps fall in
      // the frames before the picture, so a thumbnail would move with the order the helicopters are drawn in.
      if (auto* body = heli->Get<RigidBody>()) body->SetKinematic(true);
      // No rescue line is drawn here, so its hook would float under the helicopter.
      if (auto* main = heli->Get<HeliMainEngine>())
        if (Node* hook = main->attachmentPoint.Get()) hook->SetActive(false);
      runner.Frame();
      runner.Frame();
      const auto path = out / (file + ".png");
      const render::Image drawn = Shrink(target->ReadPixels(), kSamples);
      if (check) {
        if (!UpToDate(drawn, path)) ++failures;
      } else if (drawn.SavePng(path, &error)) {
        std::printf("%s\n", path.string().c_str());
      } else {
        std::fprintf(stderr, "skyhook-thumbnails: %s\n", error.c_str());
        ++failures;
      }
    } else {
      std::fprintf(stderr, "skyhook-thumbnails: %s: %s\n", name.c_str(), error.c_str());
      ++failures;
    }
    if (heli) engine.Destroy(*heli);
    runner.Frame();
    error.clear();
  }
  engine.System<RenderSystem>().Detach();
  std::filesystem::remove_all(data, ec);
  return failures == 0 ? 0 : 1;
}
