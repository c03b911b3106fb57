// The driver's shader compiler code handed back to the kernel: when the renderer asks for it, and that drawing
// goes on unchanged after it, new shaders included (their compile reads the code back from the library file).
// How much it takes back depends on who else maps the library (the kernel leaves shared pages), so that is
// the memory benchmark's figure, not a check here.
#include "GlTestContext.h"
#include "RenderScenes.h"

#include "platform/render/CompilerCode.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky::render::testing {
namespace {

TEST(CompilerCode, KnowsTheCompilerLibraryByItsFileName) {
  struct Case {
    const char* path;
    bool compiler;
  };
  const Case cases[] = {
      {"/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", true},
      {"/usr/lib/libLLVM.so", true},
      {"libLLVM-17.so", true},
      {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", false},
      {"/usr/lib/x86_64-linux-gnu/libLLVMSupport.a", false},  // not a shared library
      {"/opt/libLLVM-15/libGLX.so.0", false},                  // the folder's name does not count
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCompilerLibrary(c.path), c.compiler) << c.path;
}

// Frames in order: how many programs were built by then, and whether the release falls due after that frame.
TEST(CompilerCode, ReleasesAfterAQuietStretchAndAgainAfterEachLaterCompile) {
  CompilerCodeReleaser releaser;
  const int quiet = CompilerCodeReleaser::kQuietFrames;
  int frame = 0;
  std::vector<int> released;
  auto run = [&](std::size_t programs, int frames) {
    for (int i = 0; i < frames; ++i, ++frame)
      if (releaser.FrameDrawn(programs)) released.push_back(frame);
  };
  run(4, 1);          // frame 0 builds four programs
  run(4, quiet + 5);  // the quiet stretch: due after frame `quiet`, once
  run(6, 1);          // a later compile
  run(6, quiet);      // due again
  releaser.Rearm();   // a new quality level: the driver compiles new states of the same programs
  run(6, quiet);
  releaser.SetEnabled(false);
  run(7, quiet * 2);  // turned off: never
  EXPECT_EQ(released, (std::vector<int>{quiet, 2 * quiet + 6, 3 * quiet + 6}));
}

Image Draw(Renderer& renderer, const DrawList& list, RenderTarget& target) {
  renderer.Render(list, target);
  return target.ReadPixels();
}

void ExpectSame(const Image& expected, const Image& actual, const char* what) {
  const ImageComparison c = CompareImages(expected, actual, 0);
  EXPECT_TRUE(c.sameSize) << what;
  EXPECT_EQ(c.differentPixels, 0) << what;
}

TEST(CompilerCode, DrawingAndNewShadersWorkAfterTheRelease) {
  SKYHOOK_REQUIRE_GL();
  SceneAssets assets;
  std::string error;
  ASSERT_TRUE(LoadModels(SKYHOOK_CONTENT_DIR, assets, &error)) << error;
  DrawList list;
  BuildGoldenScene(GoldenScene::Valley, assets, list);
  auto target = RenderTarget::Create(160, 90, RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  std::vector<std::string> errors;
  const auto shaders = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders";

  // The pictures of a low and a high level (shadows, ground and water lit per pixel: other programs), drawn by
  // a renderer that never releases anything.
  Renderer reference(shaders, [&](const std::string& e) { errors.push_back(e); });
  reference.SetReleaseCompilerCode(false);
  reference.SetQuality(0);
  const Image low = Draw(reference, list, *target);
  reference.SetQuality(3);
  const Image high = Draw(reference, list, *target);

  // A second renderer builds its own programs, so everything below compiles again.
  Renderer renderer(shaders, [&](const std::string& e) { errors.push_back(e); });
  renderer.SetQuality(0);
  ExpectSame(low, Draw(renderer, list, *target), "before the release");
  const CompilerCodeRelease release = ReleaseCompilerCode();
  if (release.mappings == 0) GTEST_SKIP() << "the GL driver maps no shader compiler library here";
  EXPECT_TRUE(release.advised) << "the kernel refused the advice";
  EXPECT_GT(release.bytes, 0u);
  EXPECT_EQ(release.unmapped, release.mappings);  // nothing of the library's code was written by the process
  ExpectSame(low, Draw(renderer, list, *target), "drawn again after the release");
  renderer.SetQuality(3);  // new programs, compiled after the release
  ExpectSame(high, Draw(renderer, list, *target), "new shaders compiled after the release");

  // The renderer's own release, after a quiet stretch of frames: the picture stays the same all along.
  renderer.SetQuality(0);
  for (int i = 0; i <= CompilerCodeReleaser::kQuietFrames; ++i) renderer.Render(list, *target);
  ExpectSame(low, target->ReadPixels(), "after the renderer's own release");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace sky::render::testing
