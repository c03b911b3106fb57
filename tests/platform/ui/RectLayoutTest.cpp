#include "platform/ui/RectLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/CanvasScaler.h"

namespace sky {
namespace {

struct ScreenRect {
  glm::vec2 min, max;
};

// A canvas that fills the screen, laid out at 1920x1080, holding a top-right button and a panel stretched to
// 100 units inside the canvas edges with a child pinned to its lower-left corner.
struct SampleLayout {
  ScreenRect button, panel, child;
};

ScreenRect Bounds(const glm::mat4& world, const Rect& r) {
  const auto c = RectCorners(world, r);
  ScreenRect out{c[0], c[0]};
  for (const auto& p : c) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

SampleLayout LayOut(glm::vec2 screen, float match) {
  CanvasScaler scaler;
  scaler.referenceResolution = {1920, 1080};
  scaler.matchWidthOrHeight = match;
  const float s = scaler.ScaleFor(screen);
  const Rect canvas{-scaler.CanvasSizeFor(screen) * 0.5f, scaler.CanvasSizeFor(screen)};
  const glm::mat4 canvasWorld = RectLocalMatrix(screen * 0.5f, 0.0f, glm::vec2(s));

  RectSettings button;
  button.anchorMin = button.anchorMax = button.pivot = {1, 1};
  button.anchoredPosition = {-20, -20};
  button.sizeDelta = {100, 50};
  const RectPlacement b = PlaceRect(button, canvas);

  RectSettings panel;
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {-200, -200};
  const RectPlacement p = PlaceRect(panel, canvas);
  const glm::mat4 panelWorld = canvasWorld * RectLocalMatrix(p.localPosition, 0, glm::vec2(1));

  RectSettings child;
  child.anchorMin = child.anchorMax = child.pivot = {0, 0};
  child.anchoredPosition = {10, 10};
  child.sizeDelta = {200, 80};
  const RectPlacement c = PlaceRect(child, p.rect);

  return {Bounds(canvasWorld * RectLocalMatrix(b.localPosition, 0, glm::vec2(1)), b.rect), Bounds(panelWorld, p.rect),
          Bounds(panelWorld * RectLocalMatrix(c.localPosition, 0, glm::vec2(1)), c.rect)};
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST(RectLayout, AnchoredRectsHoldAcrossScreenSizes) {
  struct Row {
    glm::vec2 screen;
    float match;
    float scale;
    ScreenRect button, panel, child;
  };
  const Row rows[] = {
      // design resolution: units are pixels
      {{1920, 1080}, 0.5f, 1.0f, {{1800, 1010}, {1900, 1060}}, {{100, 100}, {1820, 980}}, {{110, 110}, {310, 190}}},
      // same aspect, smaller: everything scales by 2/3
      {{1280, 720}, 0.5f, 0.666667f, {{1200, 673.333f}, {1266.667f, 706.667f}}, {{66.667f, 66.667f}, {1213.333f, 653.333f}},
       {{73.333f, 73.333f}, {206.667f, 126.667f}}},
      // 4:3 tablet, blended halfway between the width and height ratios
      {{1024, 768}, 0.5f, 0.615840f, {{950.099f, 724.891f}, {1011.683f, 755.683f}}, {{61.584f, 61.584f}, {962.416f, 706.416f}},
       {{67.742f, 67.742f}, {190.910f, 117.010f}}},
      // 4:3 following the width only
      {{1024, 768}, 0.0f, 0.533333f, {{960, 730.667f}, {1013.333f, 757.333f}}, {{53.333f, 53.333f}, {970.667f, 714.667f}},
       {{58.667f, 58.667f}, {165.333f, 101.333f}}},
      // 4:3 following the height only
      {{1024, 768}, 1.0f, 0.711111f, {{938.667f, 718.222f}, {1009.778f, 753.778f}}, {{71.111f, 71.111f}, {952.889f, 696.889f}},
       {{78.222f, 78.222f}, {220.444f, 135.111f}}},
      // 20:9 phone, landscape: the button stays in the corner, the panel widens
      {{2400, 1080}, 0.5f, 1.118034f, {{2265.836f, 1001.738f}, {2377.639f, 1057.639f}},
       {{111.803f, 111.803f}, {2288.197f, 968.197f}}, {{122.984f, 122.984f}, {346.591f, 212.426f}}},
      // the same phone held upright
      {{1080, 2400}, 0.5f, 1.118034f, {{945.836f, 2321.738f}, {1057.639f, 2377.639f}},
       {{111.803f, 111.803f}, {968.197f, 2288.197f}}, {{122.984f, 122.984f}, {346.591f, 212.426f}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.screen.x << "x" << row.screen.y << " match " << row.match);
    CanvasScaler scaler;
    scaler.matchWidthOrHeight = row.match;
    EXPECT_NEAR(scaler.ScaleFor(row.screen), row.scale, 1e-5f);
    const SampleLayout l = LayOut(row.screen, row.match);
    ExpectNear(l.button.min, row.button.min, "button min");
    ExpectNear(l.button.max, row.button.max, "button max");
    ExpectNear(l.panel.min, row.panel.min, "panel min");
    ExpectNear(l.panel.max, row.panel.max, "panel max");
    ExpectNear(l.child.min, row.child.min, "child min");
    ExpectNear(l.child.max, row.child.max, "child max");
  }
}

TEST(RectLayout, ConstantPixelSizeAndDegenerateScreens) {
  CanvasScaler scaler;
  scaler.mode = CanvasScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({800, 600}), 2.0f);
  scaler.mode = CanvasScaleMode::ScaleWithScreenSize;
  // a minimised window has no size: keep a usable factor rather than 0 or infinity
  EXPECT_FLOAT_EQ(scaler.ScaleFor({0, 0}), 1.0f);
}

TEST(RectLayout, PivotRotationAndScaleMoveTheCornersAboutThePivot) {
  RectSettings settings;
  settings.pivot = {0, 0};
  settings.sizeDelta = {100, 20};
  const RectPlacement p = PlaceRect(settings, Rect{{-500, -500}, {1000, 1000}});
  EXPECT_EQ(p.localPosition, glm::vec2(0, 0));
  EXPECT_EQ(p.rect, (Rect{{0, 0}, {100, 20}}));
  // a needle turned a quarter turn counter-clockwise about its base, drawn at twice the size
  const auto c = RectCorners(RectLocalMatrix(p.localPosition, 90.0f, glm::vec2(2)), p.rect);
  ExpectNear(c[0], {0, 0}, "base");
  ExpectNear(c[1], {0, 200}, "tip");
  ExpectNear(c[2], {-40, 200}, "tip side");
  EXPECT_TRUE(RectContainsWorldPoint(RectLocalMatrix(p.localPosition, 90.0f, glm::vec2(2)), p.rect, {-20, 100}));
  EXPECT_FALSE(RectContainsWorldPoint(RectLocalMatrix(p.localPosition, 90.0f, glm::vec2(2)), p.rect, {20, 100}));
  // scaled to nothing, it takes no taps
  EXPECT_FALSE(RectContainsWorldPoint(RectLocalMatrix({0, 0}, 0.0f, glm::vec2(0)), p.rect, {0, 0}));
}

TEST(RectLayout, MovingByTransformOrResizingKeepsTheAnchors) {
  const Rect parent{{-400, -300}, {800, 600}};
  RectSettings settings;
  settings.anchorMin = {0, 1};
  settings.anchorMax = {1, 1};
  settings.pivot = {0.5f, 1};
  settings.anchoredPosition = {0, -10};
  settings.sizeDelta = {-40, 60};
  const RectPlacement p = PlaceRect(settings, parent);
  EXPECT_EQ(p.localPosition, glm::vec2(0, 290));
  EXPECT_EQ(p.rect.size, glm::vec2(760, 60));
  // a tween moved the node's local position 50 down: the anchored position follows
  EXPECT_EQ(AnchoredPositionFor(settings, parent, {0, 240}), glm::vec2(0, -60));
  // asked to be 300 wide with stretched anchors, the size delta absorbs the difference
  EXPECT_EQ(SizeDeltaFor(settings, parent, {300, 60}), glm::vec2(-500, 60));
}

}  // namespace
}  // namespace sky
