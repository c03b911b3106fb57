// The camera image effects: the bloom chain's sizes and values, joining the camera's chain, and each effect
// drawn on the software renderer (grey-out, pass-through without a material, all three passes of PostEffects),
// and the grey-out blur, bloom and blur-dirt-glitch drawn merged against the same effects drawn one by one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "GlTestContext.h"
#include "effects/BloomEffect.h"
#include "effects/Distortion.h"
#include "effects/GlitchEffect.h"
#include "effects/LenseDirt.h"
#include "effects/LookUpScript.h"
#include "effects/MergedChain.h"
#include "effects/PostEffects.h"
#include "effects/RadialBlur.h"
#include "effects/RegisterEffectTypes.h"
#include "level/FindInterface.h"
#include "platform/render/Camera.h"
#include "platform/base/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "support/Sim.h"

namespace sky {
namespace {

using Size = BloomEffect::Size;

TEST(BloomChainTest, HalvesWhileTheHeightStaysAtTwoOrMore) {
  const struct {
    int width, height, iterations;
    std::vector<Size> chain;
  } cases[] = {
      {128, 64, 1, {{64, 32}}},                                     // the prefilter picture only
      {128, 64, 8, {{64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}}},  // stops after height 2
      {1280, 720, 4, {{640, 360}, {320, 180}, {160, 90}, {80, 45}}},
      {16, 4, 4, {{8, 2}}},
      {3, 64, 4, {}},   // under 4 pixels: passes through
      {64, 3, 4, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BloomEffect::ChainSizes(c.width, c.height, c.iterations), c.chain)
        << c.width << "x" << c.height << " x" << c.iterations;
  EXPECT_EQ(BloomEffect::ChainSizes(1 << 20, 1 << 20, 99).size(), 16u);  // never more than the slots
}

TEST(BloomChainTest, ThresholdKneeAndLinearIntensity) {
  const glm::vec4 f = BloomEffect::Filter(1, 0.5f);
  EXPECT_FLOAT_EQ(f.x, 1);
  EXPECT_FLOAT_EQ(f.y, 0.5f);
  EXPECT_FLOAT_EQ(f.z, 1);
  EXPECT_NEAR(f.w, 0.25f / 0.50001f, 1e-6);
  EXPECT_FLOAT_EQ(BloomEffect::GammaToLinear(1), 1);
  EXPECT_NEAR(BloomEffect::GammaToLinear(0.5f), 0.21404f, 1e-4);
  EXPECT_FLOAT_EQ(BloomEffect::GammaToLinear(0), 0);
}

TEST(MergedChainTest, TwoRadialBlursMergeIntoOneSetOfTaps) {
  // No blur: one read. One blur keeps its own taps.
  EXPECT_EQ(MergedChain::MergeTaps(0, 4, 0, 4).count, 1);
  const MergedChain::Taps one = MergedChain::MergeTaps(0.3f, 4, 0, 1);
  EXPECT_EQ(one.count, 4);
  EXPECT_FLOAT_EQ(one.step, 0.1f);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(one.weights[size_t(k)], 0.25f, 1e-6) << k;
  EXPECT_EQ(MergedChain::MergeTaps(0, 1, 0.3f, 4).count, 4);  // the same for the chain's blur alone

  // Two blurs of four taps: the 16 reads of the pair lie on 7 places, the middle weighing most. The weights add
  // up to one and their mean place is the mean of the 16 reads.
  const float a1 = 0.1f, a2 = 0.2f;
  const MergedChain::Taps two = MergedChain::MergeTaps(a1, 4, a2, 4);
  ASSERT_EQ(two.count, 7);
  float sum = 0, mean = 0, expectedMean = 0;
  for (int k = 0; k < two.count; ++k) {
    sum += two.weights[size_t(k)];
    mean += two.weights[size_t(k)] * two.step * float(k);
  }
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const float t2 = a2 * float(j) / 3, t1 = a1 * float(i) / 3;
      expectedMean += (t2 + t1 * (1 - t2)) / 16;
    }
  EXPECT_NEAR(sum, 1, 1e-5);
  EXPECT_NEAR(mean, expectedMean, 1e-5);
  EXPECT_NEAR(two.step * 6, a2 + a1 * (1 - a2), 1e-6) << "the last tap reads as far as the pair does";
  EXPECT_GT(two.weights[3], two.weights[0]);
  EXPECT_GT(two.weights[3], two.weights[6]);
  // Many taps are capped at sixteen.
  EXPECT_EQ(MergedChain::MergeTaps(0.1f, 32, 0.1f, 32).count, 16);
}

void Types(TypeRegistry& r) {
  RegisterRenderTypes(r);
  RegisterEffectTypes(r);
}

TEST(ImageEffectComponentsTest, EffectsJoinTheirCameraWhileEnabled) {
  LogCapture log;
  Sim sim(Types);
  sim.LoadJson(R"({"nodes": [{"name": "Cam", "components": [
    {"type": "Camera"},
    {"type": "RadialBlur", "blurMaterial": "radial_blur", "depth": "Depth"},
    {"type": "GlitchEffect"},
    {"type": "PostEffects", "dirtMaterial": "lense_dirt"}]}]})");
  sim.Frames(1);
  auto* camera = sim.Get<Camera>("Cam");
  auto* blur = sim.Get<RadialBlur>("Cam");
  ASSERT_TRUE(camera && blur);
  // The glitch without its material and the chain without its glitch switch themselves off.
  ASSERT_EQ(camera->Effects().size(), 1u);
  EXPECT_EQ(camera->Effects()[0].Get(), blur);
  EXPECT_EQ(camera->depthTextureMode, Camera::DepthTextureMode::Depth);
  EXPECT_FALSE(sim.Get<GlitchEffect>("Cam")->Enabled());
  EXPECT_FALSE(sim.Get<PostEffects>("Cam")->Enabled());
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "no glitchMat"));

  blur->SetEnabled(false);
  EXPECT_TRUE(camera->Effects().empty());
  blur->SetEnabled(true);
  EXPECT_EQ(camera->Effects().size(), 1u);

  // The level's failure sequence finds the effect on its node and greys the picture through the seam.
  GrayScreen* grey = FindInterface<GrayScreen>(sim.Find("Cam"));
  ASSERT_EQ(grey, static_cast<GrayScreen*>(blur));
  grey->SetGrayAmount(1);
  const render::EffectMaterial& m = blur->Material();
  EXPECT_EQ(m.Find("_EffectGrayAmount")->f, 1);
  EXPECT_FLOAT_EQ(m.Find("_EffectAmount")->f, 0.1f);
  EXPECT_EQ(m.Find("_Samples")->i, 4);
}

// Drawn effects, on the software renderer.
class ImageEffectsDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKYHOOK_REQUIRE_GL();
    renderer = std::make_unique<render::Renderer>(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                                                  [this](const std::string& e) { errors.push_back(e); });
    source = render::RenderTarget::Create(64, 36, render::RenderTarget::Kind::Colour);
    output = render::RenderTarget::Create(64, 36, render::RenderTarget::Kind::Colour);
    list.environment.fog = false;
    renderer->Render(list, *source);  // the sky: a coloured gradient
    before = source->ReadPixels();
  }
  void TearDown() override {
    if (!errors.empty()) ADD_FAILURE() << errors.front();
  }
  render::Image Draw(render::PostEffect& effect) {
    effect.Render(renderer->Effects(), *source, *output);
    EXPECT_EQ(renderer->Effects().TemporariesInUse(), 0);
    return output->ReadPixels();
  }
  static int Delta(const render::Image& a, const render::Image& b) {
    return render::CompareImages(a, b, 0).maxChannelDelta;
  }

  std::vector<std::string> errors;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::RenderTarget> source, output;
  render::DrawList list;
  render::Image before;
};

TEST_F(ImageEffectsDrawTest, FullGreyTurnsEveryPixelGrey) {
  RadialBlur blur;
  blur.blurMaterial = "radial_blur";
  blur.grayAmount = 1;
  const render::Image grey = Draw(blur);
  int coloured = 0;
  for (int y = 0; y < grey.Height(); ++y)
    for (int x = 0; x < grey.Width(); ++x) {
      const std::uint8_t* p = grey.Pixel(x, y);
      coloured += (std::abs(p[0] - p[1]) > 2 || std::abs(p[1] - p[2]) > 2) ? 1 : 0;
    }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(Delta(before, grey), 20);  // the sky was coloured
}

TEST_F(ImageEffectsDrawTest, EffectsWithoutAMaterialPassThePictureThrough) {
  RadialBlur blur;
  BloomEffect bloom;
  LookUpScript lookUp;
  GlitchEffect glitch;
  LenseDirt dirt;
  PostEffects chain;
  for (render::PostEffect* e : std::initializer_list<render::PostEffect*>{&blur, &bloom, &lookUp, &glitch, &dirt, &chain})
    EXPECT_EQ(Delta(before, Draw(*e)), 0);
}

TEST_F(ImageEffectsDrawTest, AnEffectWhoseShaderIsMissingOrBrokenPassesThePictureThroughWithOneErrorLine) {
  // A shader folder with the copy shader and one effect shader that does not compile.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("skyhook-shaders-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders", folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "radial_blur.glsl") << "void main() { this is not a shader }\n";
  std::vector<std::string> faults;
  render::Renderer broken(folder, [&](const std::string& e) { faults.push_back(e); });
  for (const char* shader : {"radial_blur", "no_such_shader"}) {
    SCOPED_TRACE(shader);
    faults.clear();
    RadialBlur blur;
    blur.blurMaterial = shader;
    blur.grayAmount = 1;
    for (int frame = 0; frame < 3; ++frame) {
      blur.Render(broken.Effects(), *source, *output);
      EXPECT_EQ(Delta(before, output->ReadPixels()), 0) << "the world still shows, unchanged";
    }
    EXPECT_EQ(faults.size(), 1u) << "one error line, not one a frame";
  }
  std::filesystem::remove_all(folder);
}

TEST_F(ImageEffectsDrawTest, BloomOnATinyPicturePassesItThrough) {
  auto tiny = render::RenderTarget::Create(3, 3, render::RenderTarget::Kind::Colour);
  auto tinyOut = render::RenderTarget::Create(3, 3, render::RenderTarget::Kind::Colour);
  renderer->Effects().Blit(*source, *tiny, nullptr);
  BloomEffect bloom;
  bloom.bloomShader = "bloom";
  bloom.Render(renderer->Effects(), *tiny, *tinyOut);
  EXPECT_EQ(render::CompareImages(tiny->ReadPixels(), tinyOut->ReadPixels(), 0).maxChannelDelta, 0);
  EXPECT_EQ(renderer->Effects().TemporariesInUse(), 0);
}

TEST_F(ImageEffectsDrawTest, BloomBrightensAndReturnsItsWholeChain) {
  BloomEffect bloom;
  bloom.bloomShader = "bloom";
  bloom.threshold = 0.3f;
  bloom.iterations = 8;
  const render::Image bloomed = Draw(bloom);
  long sumBefore = 0, sumAfter = 0;
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 64; ++x) {
      sumBefore += before.Pixel(x, y)[1];
      sumAfter += bloomed.Pixel(x, y)[1];
    }
  EXPECT_GT(sumAfter, sumBefore);
  bloom.debug = true;
  EXPECT_GT(Delta(before, Draw(bloom)), 0);
}

TEST_F(ImageEffectsDrawTest, LowerQualityLevelsCapTheBloomChain) {
  // Each level is a down and an up pass (the finest level's up pass is the apply): 2 x levels passes.
  BloomEffect bloom;
  bloom.bloomShader = "bloom";
  bloom.iterations = 8;
  auto big = render::RenderTarget::Create(256, 256, render::RenderTarget::Kind::Colour);
  auto bigOut = render::RenderTarget::Create(256, 256, render::RenderTarget::Kind::Colour);
  // 256 pixels high holds seven levels (down to 2), so Ultra stops there.
  for (auto [quality, passes] : {std::pair{0, 4}, {1, 4}, {2, 6}, {3, 8}, {5, 14}}) {
    renderer->SetQuality(quality);
    renderer->Render(list, *big);  // the renderer hands its level's cap to the effects
    renderer->Effects().TakeWork();
    bloom.Render(renderer->Effects(), *big, *bigOut);
    EXPECT_EQ(renderer->Effects().TakeWork().passes, passes) << "quality " << quality;
    EXPECT_EQ(renderer->Effects().TemporariesInUse(), 0);
  }
}

TEST_F(ImageEffectsDrawTest, TheLastEffectDrawsStraightOntoTheOutput) {
  // No copy after the chain, also when the world is drawn at a lower resolution and scaled up.
  RadialBlur grey;
  grey.blurMaterial = "radial_blur";
  grey.grayAmount = 1;
  grey.blurAmount = 0;
  Distortion idle;  // no material: passes the picture through
  GlitchEffect clean;
  clean.glitchMat = "glitch";
  clean.glitch = 0.01f;  // all but clean: a pass of its own
  for (int quality : {0, 5}) {
    renderer->SetQuality(quality);
    render::DrawList withEffects = list;
    withEffects.effects = {&clean, &idle, &grey};  // the grey-out rides on the pass of the copy before it
    const render::RenderStats stats = renderer->Render(withEffects, *output);
    EXPECT_EQ(stats.effectPasses, 2) << "quality " << quality;
    const float scale = renderer->Quality().resolutionScale;
    EXPECT_EQ(stats.scenePixels, std::lround(64 * scale) * std::lround(36 * scale));
    EXPECT_EQ(stats.effectPixels, stats.scenePixels + 64 * 36);  // the first at the world's size, the last at the output's
    const render::Image picture = output->ReadPixels();
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::uint8_t* p = picture.Pixel(x, y);
        ASSERT_LE(std::abs(int(p[0]) - int(p[2])), 1) << x << "," << y << " quality " << quality;
      }
    EXPECT_EQ(renderer->Render(list, *output).effectPasses, 1);  // no effects: the one copy
  }
}

TEST_F(ImageEffectsDrawTest, EffectsFoldedOntoThePassBeforeThemGiveThePictureOfTheirOwnPasses) {
  // A read that moves (distortion) and colour changes (dirt, half grey) after a plain pass: one pass for four.
  GlitchEffect clean;
  clean.glitchMat = "glitch";
  clean.glitch = 0.01f;  // all but clean
  Distortion wave;
  wave.mat = "distortion";
  LenseDirt dirt;
  dirt.PostProcessMat = "lense_dirt";
  dirt.dirtAmount = 1;
  RadialBlur grey;
  grey.blurMaterial = "radial_blur";
  grey.blurAmount = 0;
  grey.grayAmount = 0.5f;
  renderer->SetQuality(5);
  render::DrawList chain = list;
  chain.effects = {&clean, &wave, &dirt, &grey};
  const render::RenderStats stats = renderer->Render(chain, *output);
  EXPECT_EQ(stats.effectPasses, 1);
  const render::Image folded = output->ReadPixels();

  // The same effects each in a pass of its own, through temporary pictures.
  render::PostContext& fx = renderer->Effects();
  auto a = render::RenderTarget::Create(64, 36, render::RenderTarget::Kind::Colour);
  auto b = render::RenderTarget::Create(64, 36, render::RenderTarget::Kind::Colour);
  clean.Render(fx, *source, *a);
  wave.Render(fx, *a, *b);
  dirt.Render(fx, *b, *a);
  grey.Render(fx, *a, *b);
  const render::Image separate = b->ReadPixels();
  EXPECT_LE(Delta(separate, folded), 3);
  EXPECT_GT(Delta(before, folded), 10) << "the folded effects show";

  // A blur reads around each pixel: it keeps its own pass.
  grey.blurAmount = 0.2f;
  EXPECT_EQ(renderer->Render(chain, *output).effectPasses, 2);
}

TEST_F(ImageEffectsDrawTest, EffectsSetToChangeNothingCostNoPass) {
  GlitchEffect glitch;
  glitch.glitchMat = "glitch";
  glitch.glitch = 0;
  LenseDirt dirt;
  dirt.PostProcessMat = "lense_dirt";
  dirt.dirtAmount = 0;
  LookUpScript lookUp;
  lookUp.lutMaterial = "lookup";
  lookUp.lutAmount = 0;
  BloomEffect bloom;
  bloom.bloomShader = "bloom";
  bloom.intensity = 0;
  PostEffects chain;
  chain.blurMaterial = "radial_blur";
  chain.dirtMaterial = "lense_dirt";
  chain.glitchMat = "glitch";
  chain.blurAmount = chain.dirtAmount = chain.glitch = 0;
  renderer->SetQuality(5);
  render::DrawList off = list;
  off.effects = {&glitch, &dirt, &lookUp, &bloom, &chain};
  const render::RenderStats stats = renderer->Render(off, *output);
  EXPECT_EQ(stats.effectPasses, 1) << "the one copy onto the output";
  EXPECT_EQ(Delta(before, output->ReadPixels()), 0);
  // Each drawn anyway leaves the picture as it was: skipping it shows the same.
  for (render::PostEffect* e : off.effects) EXPECT_LE(Delta(before, Draw(*e)), 1);
  glitch.glitch = 0.3f;
  EXPECT_EQ(renderer->Render(off, *output).effectPasses, 1) << "the glitch draws straight onto the output";
  EXPECT_GT(Delta(before, output->ReadPixels()), 0);
}

TEST_F(ImageEffectsDrawTest, TheGlitchSlidesSomeBandsOfRowsAndLeavesTheOthers) {
  // Green is not split: a row's green differs from the source only where its band slides. A band that slides
  // must be seen sliding (its values are set once a frame, not worked out per pixel).
  GlitchEffect glitch;
  glitch.glitchMat = "glitch";
  glitch.glitch = 1;
  const render::Image slid = Draw(glitch);
  int still = 0, moved = 0;
  for (int y = 0; y < slid.Height(); ++y) {
    int rowDelta = 0;
    for (int x = 4; x < slid.Width() - 4; ++x)
      rowDelta = std::max(rowDelta, std::abs(int(slid.Pixel(x, y)[1]) - int(before.Pixel(x, y)[1])));
    (rowDelta == 0 ? still : moved) += 1;
  }
  EXPECT_GT(still, 0) << "some bands stay";
  EXPECT_GT(moved, 0) << "some bands slide";
}

TEST_F(ImageEffectsDrawTest, ThePostEffectsChainShowsEveryPass) {
  // The chain's result differs from the glitch alone: the blur and the darkened corners show through.
  PostEffects chain;
  chain.blurMaterial = "radial_blur";
  chain.blurAmount = 0.3f;
  chain.dirtMaterial = "lense_dirt";
  chain.dirtAmount = 1;
  chain.glitchMat = "glitch";
  chain.glitch = 0;  // a clean glitch pass: any change comes from the passes before it
  const render::Image all = Draw(chain);
  GlitchEffect glitch;
  glitch.glitchMat = "glitch";
  glitch.glitch = 0;
  const render::Image glitchOnly = Draw(glitch);
  EXPECT_EQ(Delta(before, glitchOnly), 0);
  EXPECT_GT(Delta(glitchOnly, all), 10);
  // Corners darkened by the dirt pass.
  EXPECT_LT(all.Pixel(0, 0)[2] + 5, before.Pixel(0, 0)[2]);
}

// The gameplay camera's effects as the failure sequence and a damaged helicopter set them, each a knob away
// from its default so a mixed-up value shows.
struct CameraEffects {
  RadialBlur blur;
  BloomEffect bloom;
  PostEffects chain;
  Distortion wave;
  CameraEffects() {
    blur.blurMaterial = "radial_blur";
    blur.blurAmount = 0.15f;
    blur.grayAmount = 0.6f;
    bloom.bloomShader = "bloom";
    bloom.threshold = 0.5f;
    bloom.intensity = 1.2f;
    bloom.colorTint = {1, 0.9f, 0.8f, 1};
    bloom.chromatic = 2;
    chain.blurMaterial = "radial_blur";
    chain.blurAmount = 0.1f;
    chain.dirtMaterial = "lense_dirt";
    chain.dirtAmount = 0.8f;
    chain.glitchMat = "glitch";
    chain.glitch = 0.5f;
    wave.mat = "distortion";
  }
};

// A picture with edges and bright parts: sky, a white box for the bloom and a dark one, off the centre.
class MergedChainDrawTest : public ImageEffectsDrawTest {
 protected:
  void SetUp() override {
    ImageEffectsDrawTest::SetUp();
    if (IsSkipped()) return;
    render::MeshBuilder b;
    b.Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    box = std::make_shared<render::Mesh>("box", std::move(b.Vertices()), std::move(b.Indices()));
    auto draw = [&](glm::vec3 at, glm::vec4 colour) {
      render::MeshDraw d;
      d.lods = {{box, 100}};
      d.material.shading = render::Shading::Unlit;
      d.material.colour = colour;
      d.instances.push_back({glm::translate(glm::mat4(1.0f), at)});
      list.meshes.push_back(d);
    };
    draw({-1.2f, 0.3f, 5}, {1, 1, 1, 1});
    draw({1.5f, -0.6f, 6}, {0.1f, 0.15f, 0.3f, 1});
    // Large enough for the bloom's four levels to stay clear of their edges.
    source = render::RenderTarget::Create(128, 72, render::RenderTarget::Kind::Colour);
    output = render::RenderTarget::Create(128, 72, render::RenderTarget::Kind::Colour);
    renderer->SetQuality(5);
    renderer->Render(list, *source);
    before = source->ReadPixels();
  }
  // The effects drawn one by one, each from the last one's picture.
  render::Image Separately(const std::vector<render::PostEffect*>& effects) {
    render::PostContext& fx = renderer->Effects();
    auto a = render::RenderTarget::Create(source->Width(), source->Height(), render::RenderTarget::Kind::Colour);
    auto b = render::RenderTarget::Create(source->Width(), source->Height(), render::RenderTarget::Kind::Colour);
    const render::RenderTarget* from = source.get();
    for (size_t i = 0; i < effects.size(); ++i) {
      render::RenderTarget& to = i % 2 ? *b : *a;
      effects[i]->Render(fx, *from, to);
      from = &to;
    }
    fx.EndFrame();
    return from->ReadPixels();
  }
  std::shared_ptr<render::Mesh> box;
};

TEST_F(MergedChainDrawTest, MergedEffectsDrawThePictureOfTheirOwnPassesWritingFewerPixels) {
  CameraEffects e;
  RadialBlur greyOnly;
  greyOnly.blurMaterial = "radial_blur";
  greyOnly.blurAmount = 0;
  greyOnly.grayAmount = 1;
  // A strong glitch and fringe: the channels land pixels apart, so one read from the wrong side shows.
  CameraEffects strong;
  strong.chain.glitch = 4;
  strong.bloom.chromatic = 12;
  PostEffects sharpChain;
  sharpChain.dirtMaterial = "lense_dirt";
  sharpChain.dirtAmount = 0.8f;
  sharpChain.glitchMat = "glitch";
  sharpChain.glitch = 0.5f;
  sharpChain.blurAmount = 0;
  const struct {
    const char* name;
    std::vector<render::PostEffect*> effects;
    double pixelShare = 0.75;  // of the pixels the effects write one by one, at most
    double differentShare = 0.01;  // of the pixels that differ clearly, at most
  } cases[] = {
      {"blur, bloom, chain, distortion", {&e.blur, &e.bloom, &e.chain, &e.wave}},
      // Where slid bands read past the picture's sides, one by one each channel's read is clamped to the side,
      // merged the side's own colour is split: a few columns at the sides of those bands differ.
      {"strong glitch and fringe", {&strong.blur, &strong.bloom, &strong.chain}, 0.75, 0.02},
      {"blur and chain", {&e.blur, &e.chain}},
      {"bloom and chain", {&e.bloom, &e.chain}},
      {"blur and bloom", {&e.blur, &e.bloom}},
      {"grey-out and bloom", {&greyOnly, &e.bloom}},
      {"grey-out and the chain without blur", {&greyOnly, &sharpChain}},
      // Its levels come from one half-size picture: fewer passes, about as many pixels.
      {"bloom alone", {&e.bloom}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const render::Image separate = Separately(c.effects);
    const render::PostContext::Work separateWork = renderer->Effects().TakeWork();
    render::DrawList withEffects = list;
    withEffects.effects = c.effects;
    const render::RenderStats stats = renderer->Render(withEffects, *output);
    const render::Image merged = output->ReadPixels();
    EXPECT_LE(stats.effectPasses, separateWork.passes);
    EXPECT_LT(double(stats.effectPixels), double(separateWork.pixels) * c.pixelShare);
    EXPECT_EQ(renderer->Effects().TemporariesInUse(), 0);
    // Blurs worked out at half size differ a little at edges; the effects themselves show in full.
    const render::ImageComparison d = render::CompareImages(separate, merged, 24);
    EXPECT_LT(d.meanChannelDelta, 2.5);
    EXPECT_LT(d.differentFraction, c.differentShare);
    EXPECT_GT(render::CompareImages(before, merged, 0).meanChannelDelta, 8.0) << "the effects show";
  }
}

// An effect the chain cannot merge with others: it draws only on its own.
class Alone final : public render::PostEffect {
 public:
  explicit Alone(render::PostEffect& effect) : effect_(effect) {}
  bool Active() const override { return effect_.Active(); }
  void Render(render::PostContext& c, const render::RenderTarget& s, render::RenderTarget& d) override {
    effect_.Render(c, s, d);
  }

 private:
  render::PostEffect& effect_;
};

TEST_F(MergedChainDrawTest, AWorldDrawnSmallerThanTheOutputKeepsEachEffectsOwnPasses) {
  // On the lowest quality levels half of the world's size would be coarser than the effects' own pictures.
  CameraEffects e;
  Alone blur(e.blur), bloom(e.bloom), chain(e.chain);
  renderer->SetQuality(0);
  render::DrawList merged = list, alone = list;
  merged.effects = {&e.blur, &e.bloom, &e.chain};
  alone.effects = {&blur, &bloom, &chain};
  const render::RenderStats a = renderer->Render(merged, *output);
  const render::Image picture = output->ReadPixels();
  const render::RenderStats b = renderer->Render(alone, *output);
  EXPECT_EQ(a.effectPasses, b.effectPasses);
  EXPECT_EQ(Delta(output->ReadPixels(), picture), 0);
}

TEST_F(MergedChainDrawTest, WithoutTheMergedShaderEachEffectDrawsItselfWithOneErrorLine) {
  // A shader folder from before the merged passes: everything but image_chain.glsl.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("skyhook-shaders-merged-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders", folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(folder / "image_chain.glsl");
  std::vector<std::string> faults;
  render::Renderer old(folder, [&](const std::string& e) { faults.push_back(e); });
  old.SetQuality(5);
  CameraEffects e;
  Alone blur(e.blur), bloom(e.bloom), chain(e.chain);
  render::DrawList merged = list, alone = list;
  merged.effects = {&e.blur, &e.bloom, &e.chain};
  alone.effects = {&blur, &bloom, &chain};
  for (int frame = 0; frame < 3; ++frame) old.Render(merged, *output);
  const render::Image picture = output->ReadPixels();
  old.Render(alone, *output);
  EXPECT_EQ(Delta(output->ReadPixels(), picture), 0);
  ASSERT_EQ(faults.size(), 1u) << "one error line, not one a frame";
  EXPECT_NE(faults[0].find("image_chain"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST_F(MergedChainDrawTest, EffectsOutOfTheMergedOrderDrawOneByOne) {
  // The chain before the grey-out blur: grey over the glitch's colour split, not the other way round.
  CameraEffects e;
  const std::vector<render::PostEffect*> order = {&e.chain, &e.blur, &e.bloom};
  const render::Image separate = Separately(order);
  const int separatePasses = renderer->Effects().TakeWork().passes;
  render::DrawList withEffects = list;
  withEffects.effects = order;
  const render::RenderStats stats = renderer->Render(withEffects, *output);
  // The chain draws alone; the blur and the bloom after it merge.
  EXPECT_LT(stats.effectPasses, separatePasses);
  const render::ImageComparison d = render::CompareImages(separate, output->ReadPixels(), 24);
  EXPECT_LT(d.meanChannelDelta, 3.0);  // the glitch's split edges blurred at half size
  // Effects with shaders of their own are not stood in for by the merged passes.
  e.bloom.bloomShader = "copy";
  EXPECT_EQ(MergedChain::Plan(e.blur, std::vector<render::PostEffect*>{&e.bloom, &e.chain}), 0u);
  EXPECT_EQ(MergedChain::Plan(e.bloom, std::vector<render::PostEffect*>{&e.chain}), 0u);
}

TEST_F(ImageEffectsDrawTest, NeutralLookUpTableKeepsTheColours) {
  LookUpScript lookUp;
  lookUp.lutMaterial = "lookup";
  // Without a wake the table is missing: pass-through; the neutral table itself grades to the same colours.
  EXPECT_EQ(Delta(before, Draw(lookUp)), 0);
  const render::Image table = LookUpScript::NeutralTable();
  EXPECT_EQ(table.Pixel(15 + 16 * 3, 7)[0], 255);
  EXPECT_EQ(table.Pixel(15 + 16 * 3, 7)[1], 7 * 17);
  EXPECT_EQ(table.Pixel(15 + 16 * 3, 7)[2], 3 * 17);
}

}  // namespace
}  // namespace sky
