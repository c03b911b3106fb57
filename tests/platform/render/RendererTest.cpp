// The renderer against a real (software) GL context: culling and levels of detail, budgets, the image-effect
// chain and its temporary pictures, and screen text.
#include "GlTestContext.h"

#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Terrain.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

namespace sky::render {
namespace {

const std::filesystem::path kShaders = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders";

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKYHOOK_REQUIRE_GL();
    renderer = std::make_unique<Renderer>(kShaders, [this](const std::string& e) { errors.push_back(e); });
    target = RenderTarget::Create(64, 36, RenderTarget::Kind::Colour);
    MeshBuilder b;
    b.Box({0, 0, 0}, {1, 1, 1}, {1, 0.2f, 0.2f, 1});
    near = std::make_shared<Mesh>("near", std::move(b.Vertices()), std::move(b.Indices()));
    MeshBuilder c;
    c.Triangle({-0.5f, -0.5f, 0}, {0, 0.5f, 0}, {0.5f, -0.5f, 0}, {1, 1, 1, 1});
    far = std::make_shared<Mesh>("far", std::move(c.Vertices()), std::move(c.Indices()));
    list.environment.fog = false;
  }
  void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

  MeshDraw Boxes(std::initializer_list<glm::vec3> positions) {
    MeshDraw d;
    d.lods = {{near, 20}, {far, 100}};
    for (glm::vec3 p : positions) d.instances.push_back({glm::translate(glm::mat4(1.0f), p)});
    return d;
  }

  std::vector<std::string> errors;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderTarget> target;
  std::shared_ptr<Mesh> near, far;
  DrawList list;
};

TEST_F(RendererTest, CullsOutsideTheViewAndPicksDetailByDistance) {
  renderer->SetQuality(5);
  // The camera sits at the origin looking along +Z.
  list.meshes.push_back(Boxes({
      {0, 0, 5},     // near: full mesh
      {0, 0, 60},    // far: the low mesh
      {0, 0, -5},    // behind the camera
      {0, 0, 500},   // beyond the last level's distance
      {80, 0, 10},   // off to the side
  }));
  const RenderStats s = renderer->Render(list, *target);
  EXPECT_EQ(s.instancesDrawn, 2);
  EXPECT_EQ(s.instancesCulled, 3);
  EXPECT_EQ(s.triangles, 12 + 1);
}

// The shadow map covers a square around a point ahead of the camera: only instances in that box (and under the
// column of air towards the sun) are drawn into it, seen or not; what is seen but far away casts nothing.
TEST_F(RendererTest, OnlyInstancesInTheSunsBoxCastShadows) {
  renderer->SetQuality(3);  // shadow map over 100 m: a box of 50 m each way around a point 50 m ahead
  list.sun.direction = glm::normalize(glm::vec3(0, -1, 0.2f));
  list.meshes.push_back(Boxes({
      {0, 0, 10},    // seen, in the box
      {-40, 0, 25},  // out of sight to the side, in the box: throws its shadow into the view
      {0, 0, 400},   // seen, far beyond the shadow distance
      {0, 0, -80},   // behind the camera, out of the box
  }));
  list.meshes.back().lods = {{near}};
  const RenderStats withShadows = renderer->Render(list, *target);
  EXPECT_EQ(withShadows.shadowCasters, 2);
  EXPECT_EQ(withShadows.instancesDrawn, 2);

  list.meshes.back().material.castShadows = false;
  EXPECT_EQ(renderer->Render(list, *target).shadowCasters, 0);
}

TEST_F(RendererTest, QualityLevelsBoundParticlesAndDrawDistance) {
  renderer->SetQuality(0);
  ParticleSimulation burst(ParticleSimulation::Preset(ParticlePreset::Confetti));
  burst.SetEmitterPose({0, 0, 10}, glm::quat(1, 0, 0, 0));
  burst.Emit(300);
  list.particles.push_back(&burst);
  list.meshes.push_back(Boxes({{0, 0, 15}}));
  list.meshes.back().lods = {{near}};
  list.meshes.back().instances[0].model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 900));
  ParticleSimulation second(ParticleSimulation::Preset(ParticlePreset::Confetti));
  second.Emit(100);
  list.particles.push_back(&second);
  const RenderStats s = renderer->Render(list, *target);
  EXPECT_EQ(s.particlesDrawn, QualityLevel(0).particleBudget);  // of 400, shared by both systems
  EXPECT_EQ(s.instancesDrawn, 0);  // 900 m is past Very Low's draw distance
}

TEST_F(RendererTest, GreyEffectTurnsEveryPixelGreyAndReturnsItsPictures) {
  list.meshes.push_back(Boxes({{0, 0, 3}}));
  GreyscaleEffect grey;
  grey.amount = 1;
  list.effects.push_back(&grey);
  renderer->Render(list, *target);
  const Image picture = target->ReadPixels();
  int coloured = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t* p = picture.Pixel(x, y);
      coloured += (std::abs(p[0] - p[1]) > 2 || std::abs(p[1] - p[2]) > 2) ? 1 : 0;
    }
  EXPECT_EQ(coloured, 0);
  EXPECT_EQ(renderer->Effects().TemporariesInUse(), 0);

  // At amount 0 the effect stands aside and the sky keeps its blue.
  grey.amount = 0;
  renderer->Render(list, *target);
  const Image sky = target->ReadPixels();
  const std::uint8_t* top = sky.Pixel(32, 1);
  EXPECT_GT(top[2], top[0] + 40);
}

// A two-step effect like the bloom chain: half-size and quarter-size temporaries, then back up.
class ChainEffect : public PostEffect {
 public:
  EffectMaterial material{"radial_blur"};
  int inUseDuring = 0;
  void Render(PostContext& fx, const RenderTarget& source, RenderTarget& destination) override {
    RenderTarget* half = fx.Temporary(source.Width() / 2, source.Height() / 2);
    RenderTarget* quarter = fx.Temporary(source.Width() / 4, source.Height() / 4);
    fx.Blit(source, *half, nullptr);
    fx.Blit(*half, *quarter, &material);
    inUseDuring = fx.TemporariesInUse();
    fx.Release(half);
    material.SetImage("_SourceTex", &source);
    fx.Blit(*quarter, destination, &material);
    fx.Release(quarter);
  }
};

TEST_F(RendererTest, EffectChainsShareThePoolAndEndTheFrameWithNoneInUse) {
  ChainEffect a, b;
  list.effects = {&a, &b};
  renderer->Render(list, *target);
  // The chain's own output picture plus this effect's two.
  EXPECT_EQ(a.inUseDuring, 3);
  EXPECT_EQ(renderer->Effects().TemporariesInUse(), 0);
}

TEST_F(RendererTest, MissingShaderIsReportedOnceAndTheFrameStillEnds) {
  MaterialEffect broken("no_such_shader");
  list.effects = {&broken};
  renderer->Render(list, *target);
  renderer->Render(list, *target);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no_such_shader"), std::string::npos);
  errors.clear();
}

TEST_F(RendererTest, TextDrawsFromTheDistanceFieldAtlas) {
  std::string error;
  auto font = Font::Load(std::filesystem::path(SKYHOOK_FONT_DIR) / "DejaVuSans-Bold.ttf", 32, &error);
  ASSERT_TRUE(font) << error;
  EXPECT_GT(font->Glyph(U'W').advance, font->Glyph(U'i').advance);
  EXPECT_EQ(&font->Glyph(U'\u4e00'), &font->Glyph(U'?'));  // not in the atlas: '?'
  EXPECT_NE(&font->Glyph(U'\u00e4'), &font->Glyph(U'?'));  // Latin-1 is
  EXPECT_GT(font->Glyph(U'\u00e4').size.x, 0);
  // Kerning pulls "AV" together.
  EXPECT_LT(font->MeasureWidth("AV", 32), font->MeasureWidth("A", 32) + font->MeasureWidth("V", 32));

  list.camera.clearWithSky = false;
  list.camera.clearColour = {0, 0, 0, 1};
  SpriteBatch overlay;
  overlay.AddText(*font, "HI", {4, 30}, 30, {1, 1, 1, 1});
  list.overlay = &overlay;
  renderer->Render(list, *target);
  const Image picture = target->ReadPixels();
  int white = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) white += picture.Pixel(x, y)[0] > 200 ? 1 : 0;
  EXPECT_GT(white, 60);   // two bold capitals
  EXPECT_LT(white, 900);  // but not a filled box
}

}  // namespace
}  // namespace sky::render

namespace sky::render {
namespace {

TEST_F(RendererTest, EveryEffectShaderPassDraws) {
  const struct {
    const char* shader;
    int pass;
  } cases[] = {
      {"copy", 0},       {"radial_blur", 0}, {"bloom", 0},      {"bloom", 1},   {"bloom", 2}, {"bloom", 3},
      {"bloom", 4},      {"glitch", 0},      {"lense_dirt", 0}, {"lookup", 0},  {"distortion", 0},
  };
  renderer->Render(list, *target);  // a sky picture as the source
  auto source = RenderTarget::Create(64, 36, RenderTarget::Kind::Colour);
  renderer->Effects().Blit(*target, *source, nullptr);
  for (const auto& c : cases) {
    EffectMaterial m(c.shader);
    m.SetImage("_SourceTex", source.get());
    m.SetFloat("_Intensity", 1);
    m.SetVector("_Color", {1, 1, 1, 1});
    renderer->Effects().Blit(*source, *target, &m, c.pass);
    EXPECT_TRUE(errors.empty()) << c.shader << " pass " << c.pass << ": " << (errors.empty() ? "" : errors[0]);
    errors.clear();
  }
}

TEST_F(RendererTest, BloomSpreadsBrightLightIntoItsSurroundings) {
  // A small white unlit box on black: after a bloom chain, pixels beside it are lit.
  list.camera.clearWithSky = false;
  list.camera.clearColour = {0, 0, 0, 1};
  MeshDraw d = Boxes({{0, 0, 3}});  // about ten pixels across
  d.material.shading = Shading::Unlit;
  list.meshes.push_back(d);
  auto source = RenderTarget::Create(64, 36, RenderTarget::Kind::Colour);
  renderer->Render(list, *source);
  const std::uint8_t before = source->ReadPixels().Pixel(32 + 9, 18)[0];

  PostContext& fx = renderer->Effects();
  EffectMaterial bloom("bloom");
  bloom.SetVector("_Filter", {0.5f, 0.25f, 0.5f, 0.25f / 0.25f});  // threshold 0.5, soft knee 0.5
  bloom.SetFloat("_Intensity", 2);
  bloom.SetVector("_Color", {1, 1, 1, 1});
  RenderTarget* half = fx.Temporary(32, 18);
  RenderTarget* quarter = fx.Temporary(16, 9);
  fx.Blit(*source, *half, &bloom, 0);
  fx.Blit(*half, *quarter, &bloom, 1);
  bloom.blend = EffectMaterial::Blend::Additive;
  fx.Blit(*quarter, *half, &bloom, 2);
  bloom.blend = EffectMaterial::Blend::Replace;
  bloom.SetImage("_SourceTex", source.get());
  fx.Blit(*half, *target, &bloom, 3);
  fx.Release(half);
  fx.Release(quarter);
  const std::uint8_t after = target->ReadPixels().Pixel(32 + 9, 18)[0];
  EXPECT_LT(before, 5);
  EXPECT_GT(after, before + 20);
}

}  // namespace
}  // namespace sky::render

namespace sky::render {
namespace {

TEST_F(RendererTest, OnlyTheNearestTreesGetTheFullMesh) {
  auto terrain = Terrain::Create(33, 33, {64, 1, 64}, std::vector<float>(33 * 33, 0.0f), nullptr);
  ASSERT_TRUE(terrain);
  terrain->treePrototypes.push_back({near, far, {}});
  // Ten trees in a row ahead of the camera, stored far to near.
  for (int i = 9; i >= 0; --i) terrain->trees.push_back({{0.5f, 0, 0.1f + 0.04f * float(i)}});
  terrain->settings.treeMaximumFullLODCount = 3;
  list.terrains.push_back({terrain.get(), {-32, -1, 0}});
  list.camera.position = {0, 1, 0};
  renderer->SetQuality(5);
  RenderStats s = renderer->Render(list, *target);
  EXPECT_EQ(s.triangles - s.terrainTriangles, 3 * 12 + 7 * 1);
  // Beyond the billboard distance every tree is far.
  terrain->settings.treeBillboardDistance = 1;
  s = renderer->Render(list, *target);
  EXPECT_EQ(s.triangles - s.terrainTriangles, 10);
}

// Far trees switch to their distant mesh only beyond its distance, never before the near mesh's distance, and a
// prototype without one keeps its far mesh.
TEST_F(RendererTest, DistantTreesGetTheDistantMeshBeyondItsDistance) {
  auto terrain = Terrain::Create(33, 33, {2000, 1, 2000}, std::vector<float>(33 * 33, 0.0f), nullptr);
  ASSERT_TRUE(terrain);
  MeshBuilder quad;  // two triangles, to tell it from the near box (12) and the far triangle (1)
  quad.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {1, 1, 1, 1});
  auto distant = std::make_shared<Mesh>("distant", std::move(quad.Vertices()), std::move(quad.Indices()));
  terrain->treePrototypes.push_back({near, far, {}, distant});
  // Trees straight ahead of the camera at these distances (metres).
  for (float d : {30.0f, 300.0f, kTreeDistantMeshDistance - 10, kTreeDistantMeshDistance + 10, 900.0f})
    terrain->trees.push_back({{0.5f, 0, d / 2000}});
  list.terrains.push_back({terrain.get(), {-1000, -1, 0}});
  list.camera.position = {0, 1, 0};
  list.camera.farPlane = 2000;
  renderer->SetQuality(5);
  const struct {
    const char* what;
    float billboardDistance;
    bool hasDistantMesh;
    long trees;  // triangles of the trees drawn
  } cases[] = {
      {"near, far, far, distant, distant", 50, true, 12 + 1 + 1 + 2 + 2},
      {"without a distant mesh the far mesh stays", 50, false, 12 + 1 + 1 + 1 + 1},
      // The quality's level-of-detail bias doubles the near distance to 800 m: only the last tree is distant.
      {"never before the near mesh's distance", 400, true, 12 + 12 + 12 + 12 + 2},
  };
  for (const auto& c : cases) {
    terrain->settings.treeBillboardDistance = c.billboardDistance;
    terrain->treePrototypes[0].distantMesh = c.hasDistantMesh ? distant : nullptr;
    const RenderStats s = renderer->Render(list, *target);
    EXPECT_EQ(s.triangles - s.terrainTriangles, c.trees) << c.what;
  }
}

}  // namespace
}  // namespace sky::render

namespace sky::render {
namespace {

TEST_F(RendererTest, TransparentMeshesBlendOverTheWorldFarToNear) {
  list.camera.clearWithSky = false;
  list.camera.clearColour = {0, 0, 0, 1};
  MeshDraw wall = Boxes({{0, 0, 10}});
  wall.instances[0].model = glm::scale(wall.instances[0].model, glm::vec3(20, 20, 1));
  wall.material.shading = Shading::Lit;  // Lit ignores the box's red vertex colours
  wall.material.colour = {0, 0, 1, 1};
  wall.material.emission = 1;            // and full emission shows the colour as it is
  MeshDraw glass = Boxes({{0, 0, 5}, {0, 0, 4}});  // two panes in front of the wall
  for (Instance& i : glass.instances) i.model = glm::scale(i.model, glm::vec3(4, 4, 0.1f));
  glass.material.shading = Shading::Transparent;
  glass.material.colour = {1, 1, 1, 0.5f};
  glass.material.emission = 1;
  list.meshes = {glass, wall};  // listed before the wall: drawing order must not depend on it
  renderer->SetQuality(5);
  renderer->Render(list, *target);
  const Image picture = target->ReadPixels();
  const std::uint8_t* centre = picture.Pixel(32, 18);
  const std::uint8_t* edge = picture.Pixel(2, 18);
  EXPECT_LT(edge[0], 10);   // the blue wall alone
  EXPECT_GT(edge[2], 200);
  // Two half-transparent red panes over blue: mostly red, some blue left.
  EXPECT_GT(centre[0], 150);
  EXPECT_GT(centre[2], 30);
  EXPECT_LT(centre[2], 120);
}

// A drawn mesh lets its memory copy go (the GPU holds it); it draws the same from its counts, and a new content
// set later is drawn in its place.
TEST_F(RendererTest, DrawnMeshesLetTheirMemoryCopyGoAndDrawTheSame) {
  renderer->SetQuality(1);
  list.meshes.push_back(Boxes({{0, 0, 5}}));
  const RenderStats first = renderer->Render(list, *target);
  const Image picture = target->ReadPixels();
  EXPECT_TRUE(near->Vertices().empty());
  EXPECT_TRUE(near->Indices().empty());
  EXPECT_EQ(near->IndexCount(), 36u);
  EXPECT_EQ(near->TriangleCount(), 12u);
  EXPECT_FALSE(far->Vertices().empty());  // never drawn: kept
  const RenderStats again = renderer->Render(list, *target);
  EXPECT_EQ(again.triangles, first.triangles);
  EXPECT_EQ(CompareImages(picture, target->ReadPixels(), 0).differentPixels, 0);

  MeshBuilder small;
  small.Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}, {0.2f, 1, 0.2f, 1});
  near->Set(std::move(small.Vertices()), std::move(small.Indices()));
  EXPECT_EQ(near->IndexCount(), 36u);
  renderer->Render(list, *target);
  EXPECT_GT(CompareImages(picture, target->ReadPixels(), 0).differentPixels, 0);  // the small green box now
  EXPECT_TRUE(near->Vertices().empty());
}

// A map of one value kept as one grey channel on one level samples as the same grey, opaque, as the full picture.
TEST_F(RendererTest, GreyOneLevelTexturesSampleAsTheFullPicture) {
  renderer->SetQuality(1);
  Image grey(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = grey.Pixel(x, y);
      p[0] = p[1] = p[2] = std::uint8_t(40 + 25 * x);
      p[3] = 255;
    }
  auto draw = [&](Texture::Filter filter, Texture::Storage storage) {
    DrawList l = list;
    MeshDraw d = Boxes({{0, 0, 1}});  // the near face fills the picture
    d.material.shading = Shading::Lit;  // the texture's colour alone, lit
    d.material.texture = std::make_shared<Texture>(grey, filter, false, storage);
    l.meshes.push_back(d);
    renderer->Render(l, *target);
    return target->ReadPixels();
  };
  const Image full = draw(Texture::Filter::Linear, Texture::Storage::Rgba);
  const Image one = draw(Texture::Filter::LinearOneLevel, Texture::Storage::Grey);
  // Drawn larger than the map: the first level only, either way.
  const ImageComparison c = CompareImages(full, one, 0);
  EXPECT_EQ(c.differentPixels, 0) << "max delta " << c.maxChannelDelta;
  const std::uint8_t* centre = one.Pixel(32, 18);
  EXPECT_GT(centre[1], 20);  // grey in every channel, not the red alone
  EXPECT_GT(centre[2], 20);
}

}  // namespace
}  // namespace sky::render
