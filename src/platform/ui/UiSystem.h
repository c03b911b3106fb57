// The UI's engine system: keeps the enabled canvases, lays their widget trees out (anchors to screen pixels),
// answers pointer hit tests for the input's pointer routing (topmost graphic in draw order, opacity groups and
// clipping applied) and builds the frame's draw list in draw order. Created by the first Canvas; it plugs
// itself into the InputSystem's pointer router and the RenderSystem's overlay (taking the picture's size as
// the screen size each drawn frame).
//
// In a frame: layout before pointer routing (OnPointerPhase, and again at each hit test), then again before
// drawing (BuildDrawList), so hooks that moved widgets during the frame are drawn where they now are.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/PointerLayer.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiDrawList.h"

namespace sky {

class Engine;
class Node;
class Canvas;
class UiSprites;
class UiFonts;

class UiSystem final : public EngineSystem, public PointerLayer {
 public:
  // The UI's place among the pointer layers: before the touch controls (InputSystem::kTouchControlsOrder).
  static constexpr int kPointerOrder = 0;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // The screen (or offscreen picture) in pixels; canvases scale to it. Default 1920 x 1080.
  void SetScreenSize(Vec2 pixels);
  Vec2 ScreenSize() const { return screen_; }

  UiSprites& Sprites() { return *sprites_; }
  UiFonts& Fonts() { return *fonts_; }

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Enabled root canvases in draw order (lowest sortingOrder first, then the order they were enabled).
  std::vector<Canvas*> Canvases() const;

  // Lays out every canvas now.
  void LayOut();
  // Lays out, then fills `out` with the frame's quads in draw order.
  void BuildDrawList(UiDrawList& out);

  // The topmost node under a screen point that takes pointers (a graphic with raycastTarget, not in a group
  // that lets pointers through, inside its clip), or null.
  Node* NodeAt(Vec2 screen);

  // PointerLayer: the press target is the nearest node from the hit one upwards with a press hook (down,
  // up or click), the drag target the nearest with a drag hook. A hit node with neither still takes the
  // pointer, so a panel blocks the world and the widgets beneath it.
  PointerTargets HitTest(glm::vec2 position) override;
  bool Deliver(std::uint64_t target, PointerHook hook, const PointerEvent& event) override;

  // Taps the centre of `node`'s rect through the input's pointer routing, as a finger would (down and up in
  // one go): for scenario tests and the autopilot. False when something else is on top there, or the node has
  // no laid-out rect; the tap is made anyway, so a blocker swallows it as it would a finger's.
  bool Tap(const Node& node);

  void OnPointerPhase() override { LayOut(); }
  void OnSceneUnloading(Scene& scene) override;

  static std::uint64_t TargetId(const Node& node);
  static Node* TargetNode(std::uint64_t id);

 private:
  struct HitEntry {
    Node* node;
    Rect rect;
    Vec4 clip;
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    uint64_t order;
  };
  void CollectHits();

  Engine& engine_;
  Vec2 screen_{1920.0f, 1080.0f};
  std::unique_ptr<UiSprites> sprites_;
  std::unique_ptr<UiFonts> fonts_;
  std::vector<CanvasEntry> canvases_;
  uint64_t nextOrder_ = 0;
  std::vector<HitEntry> hits_;
  UiDrawList frameList_;
};

}  // namespace sky
