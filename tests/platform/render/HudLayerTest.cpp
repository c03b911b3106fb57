// The cached screen-sprite layer: which tiles count as changed between frames (no GL), and on a real context
// that a sprite which moves, changes or goes away never leaves its old pixels behind.
#include "GlTestContext.h"

#include "platform/render/HudLayer.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatch.h"

#include <gtest/gtest.h>

namespace sky::render {
namespace {

using Rect = HudTiles::Rect;
// Checks the layer in two stages: first HudTiles alone, as plain arithmetic on rectangles, then
// the pixels that a Renderer draws with it. Each Update is compared with the one just before it,
// so the calls in a test form a sequence of frames and their order matters. Changed gives what
// must be redrawn, Covered what holds sprites now. Sprites are placed from the top-left while the
// tile rectangles count rows from the bottom, which is why screen row y is looked up as kH - y.
constexpr int kW = 320, kH = 180;  // 10 x 6 tiles, the top row cut to 20 pixels

// Takes a corner and a size, whereas Sprite stores two corners; y grows downwards.
Sprite Box(float x, float y, float w, float h, glm::vec4 colour = {1, 1, 1, 1}) {
  Sprite s;
  s.min = {x, y};
  s.max = {x + w, y + h};
  s.colour = colour;
  return s;
}

// Adds the rectangles up without looking for overlap, so a pixel lying in two of them counts
// twice.
long Area(const std::vector<Rect>& rects) {
  long a = 0;
  for (const Rect& r : rects) a += long(r.width) * r.height;
  return a;
}

// The right and upper edges are exclusive, so neighbouring rectangles never both hold a pixel.
bool Holds(const std::vector<Rect>& rects, int x, int y) {  // GL pixel (x, y)
  for (const Rect& r : rects)
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  return false;
}

TEST(HudTilesTest, BoundsFollowRotationAndClipAndCountRowsFromTheBottom) {
  // 20 x 10 at the top-left: GL rows 170..180, one pixel of margin (the top one cut by the screen).
  EXPECT_EQ(HudTiles::Bounds(Box(10, 0, 20, 10), kW, kH), (Rect{9, 169, 22, 11}));
  Sprite turned = Box(100, 100, 40, 4);
  // The centre is (120, 102), so it spans x 118..122 and screen rows 82..122, which are GL rows
  // 58..98. One pixel of margin on each side gives 117, 57 and 6 x 42.
  turned.rotation = 90;  // stands upright: 4 wide, 40 high about the same centre
  EXPECT_EQ(HudTiles::Bounds(turned, kW, kH), (Rect{117, 57, 6, 42}));
  Sprite clipped = Box(0, 0, 100, 100);
  clipped.clip = {50, 50, 10, 10};
  // Screen rows 50..60 become GL rows 120..130. The margin does not reach past the clip, so the
  // size stays 10 x 10.
  EXPECT_EQ(HudTiles::Bounds(clipped, kW, kH), (Rect{50, 120, 10, 10}));
  Sprite invisible = Box(0, 0, 50, 50, {1, 1, 1, 0});
  EXPECT_EQ(HudTiles::Bounds(invisible, kW, kH).width, 0);
  EXPECT_EQ(HudTiles::Bounds(Box(-100, -100, 20, 20), kW, kH).width, 0);  // off the screen
}

TEST(HudTilesTest, OnlyTilesWhoseSpritesChangedAreRedrawn) {
  HudTiles tiles;
  const Sprite still = Box(8, 8, 40, 40), moving = Box(200, 100, 20, 20);
  tiles.Update({still, moving}, kW, kH);
  EXPECT_EQ(tiles.Changed(), (std::vector<Rect>{{0, 0, kW, kH}})) << "the first frame draws everything";

  tiles.Update({still, moving}, kW, kH);
  EXPECT_TRUE(tiles.Changed().empty()) << "nothing moved";
  // Covered still lists both sprites though nothing changed, since they must be laid over each new
  // picture.
  EXPECT_TRUE(Holds(tiles.Covered(), 20, kH - 20));
  EXPECT_TRUE(Holds(tiles.Covered(), 210, kH - 110));
  EXPECT_FALSE(Holds(tiles.Covered(), 300, 10));

  Sprite moved = moving;
  // Two whole tiles to the right, so the old and new places share no tile.
  moved.min.x += 64, moved.max.x += 64;
  tiles.Update({still, moved}, kW, kH);
  EXPECT_TRUE(Holds(tiles.Changed(), 210, kH - 110)) << "where it was";
  EXPECT_TRUE(Holds(tiles.Changed(), 274, kH - 110)) << "where it is";
  EXPECT_FALSE(Holds(tiles.Changed(), 20, kH - 20)) << "the still sprite's tiles";
  // With its margin the sprite spans x 199..221 and GL rows 59..81: one tile wide and two high.
  // Two tiles left and two entered make the four allowed.
  EXPECT_LE(Area(tiles.Changed()), 4L * 32 * 32);

  Sprite recoloured = still;
  recoloured.colour.g = 0.5f;
  tiles.Update({recoloured, moved}, kW, kH);
  EXPECT_TRUE(Holds(tiles.Changed(), 20, kH - 20));
  // The move belongs to the previous Update; against that frame this sprite is unchanged.
  EXPECT_FALSE(Holds(tiles.Changed(), 274, kH - 110));

  tiles.Update({moved, recoloured}, kW, kH);  // the same sprites in another order: different overlaps
  EXPECT_TRUE(tiles.Changed().empty()) << "they share no tile, so the order changes no pixel";
  tiles.Update({recoloured}, kW, kH);
  EXPECT_TRUE(Holds(tiles.Changed(), 274, kH - 110)) << "a sprite gone must be wiped";
  EXPECT_FALSE(Holds(tiles.Covered(), 274, kH - 110));

  tiles.Update({recoloured}, kW * 2, kH);
  // The exact sum also shows that the rectangles do not overlap.
  EXPECT_EQ(Area(tiles.Changed()), long(kW) * 2 * kH) << "a new screen size draws everything";
}

TEST(HudTilesTest, OverlappingSpritesInAnotherOrderChangeTheirSharedTiles) {
  HudTiles tiles;
  const Sprite a = Box(10, 10, 30, 30, {1, 0, 0, 1}), b = Box(20, 20, 30, 30, {0, 0, 1, 1});
  tiles.Update({a, b}, kW, kH);
  // Pixel (30, 30) lies in both boxes, so the one drawn last decides its colour. Comparing the
  // sprites of a tile without their order would miss this.
  tiles.Update({b, a}, kW, kH);
  EXPECT_TRUE(Holds(tiles.Changed(), 30, kH - 30));
}

TEST(HudTilesTest, NeighbouringChangedTilesMergeIntoFewRectangles) {
  HudTiles tiles;
  // Uses up the first frame, which reports the whole screen; without it the box's own tiles could
  // not be seen.
  tiles.Update({}, kW, kH);
  tiles.Update({Box(0, 0, 90, 90)}, kW, kH);  // 3 x 4 tiles (with the margin) at the top-left
  ASSERT_EQ(tiles.Changed().size(), 1u);
  EXPECT_EQ(tiles.Covered(), tiles.Changed());
}

class HudLayerDrawTest : public ::testing::Test {
 protected:
  // A skip in here also skips the test body, but TearDown still runs and then finds no errors.
  void SetUp() override {
    SKYHOOK_REQUIRE_GL();
    renderer = std::make_unique<Renderer>(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                                          [this](const std::string& e) { errors.push_back(e); });
    target = RenderTarget::Create(kW, kH, RenderTarget::Kind::Colour);
    list.camera.clearWithSky = false;
    list.camera.clearColour = {0, 0, 0, 1};
    list.overlay = &batch;
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }
  // Frames build on one another: the renderer keeps its layer between calls, so each picture also
  // tests what the earlier one left. The batch is emptied first, or old sprites would pile up.
  Image Frame(std::initializer_list<Sprite> sprites) {
    batch.Clear();
    for (const Sprite& s : sprites) batch.Add(s);
    renderer->Render(list, *target);
    return target->ReadPixels();
  }
  // Declared before the renderer, whose callback writes here, so it is destroyed after it.
  std::vector<std::string> errors;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderTarget> target;
  DrawList list;
  SpriteBatch batch;
};

TEST_F(HudLayerDrawTest, MovedChangedAndRemovedSpritesLeaveNothingBehind) {
  // Medium draws the world at the output's size (copied, the layer blended over it); Low at half size (scaled
  // up in the layer's own pass).
  for (int quality : {2, 1}) {
    SCOPED_TRACE(quality);
    // A new renderer for each level starts without a layer kept from the other one.
    renderer = std::make_unique<Renderer>(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                                          [this](const std::string& e) { errors.push_back(e); });
    renderer->SetQuality(quality);
    // Blue 0.4 is 102 of 255, so the world shows wherever no sprite covers it; under the half
    // green it drops to 51.
    list.camera.clearColour = {0, 0, 0.4f, 1};
    const Sprite red = Box(10, 10, 20, 20, {1, 0, 0, 1}), half = Box(200, 100, 40, 40, {0, 1, 0, 0.5f});
    // Pictures count rows from the top, as sprites do, so these lookups need no kH - y.
    Image a = Frame({red, half});
    EXPECT_EQ(a.Pixel(20, 20)[0], 255);
    EXPECT_EQ(a.Pixel(20, 20)[2], 0);
    EXPECT_NEAR(a.Pixel(220, 120)[1], 128, 2) << "half green over the world, as blending straight onto it";
    EXPECT_NEAR(a.Pixel(220, 120)[2], 51, 2);
    EXPECT_EQ(a.Pixel(100, 100)[0], 0);
    EXPECT_EQ(a.Pixel(300, 170)[2], 102) << "the world where no sprite is";

    Sprite moved = red;
    moved.min += glm::vec2(100, 0), moved.max += glm::vec2(100, 0);
    Image b = Frame({moved, half});
    EXPECT_EQ(b.Pixel(20, 20)[0], 0) << "the old place is wiped";
    EXPECT_EQ(b.Pixel(120, 20)[0], 255);
    // Half green laid over itself once more would read about 191 (127.5 + 63.75), so 128 also
    // rules out blending it twice.
    EXPECT_NEAR(b.Pixel(220, 120)[1], 128, 2) << "the untouched sprite is still laid over";

    Sprite blue = moved;
    blue.colour = {0, 0, 1, 1};
    Image c = Frame({blue});
    EXPECT_EQ(c.Pixel(120, 20)[2], 255);
    EXPECT_EQ(c.Pixel(120, 20)[0], 0);
    EXPECT_EQ(c.Pixel(220, 120)[1], 0) << "the removed sprite is gone";
    EXPECT_EQ(c.Pixel(220, 120)[2], 102);

    // An empty batch must still wipe the last sprite, or its blue would stay at 255.
    Image d = Frame({});
    EXPECT_EQ(d.Pixel(120, 20)[2], 102);
  }
}

}  // namespace
}  // namespace sky::render
