// The engine's rendering phase: each frame it is asked to draw, it collects the live scene (the main Camera
// and its image effects, the sun Light, the RenderEnvironment, MeshRenderers grouped for instancing,
// TerrainRenderers, LineRenderers, ParticleSystems, overlay painters) into a draw list and hands it to the
// renderer the front end attached. Holds the quality level and the shared model cache.
// Runs in frame step 7; headless it draws only on frames with rendering switched on.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SpriteBatch.h"
#include "platform/engine/EngineSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace sky {

class Engine;
namespace render {
class Renderer;
class RenderTarget;
}  // namespace render

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);

  // The front end's renderer and where it draws: an offscreen target, or the window of width × height.
  void Attach(render::Renderer* renderer, render::RenderTarget* target);
  void AttachScreen(render::Renderer* renderer, int width, int height);
  void Detach();
  int OutputWidth() const { return width_; }
  int OutputHeight() const { return height_; }

  void OnRender() override;
  // What the scene shows now (used by OnRender; tests read it without a GL context).
  void BuildDrawList(render::DrawList& list);
  const render::RenderStats& LastStats() const { return stats_; }

  // Quality levels 0 ("Very Low") .. 5 ("Ultra"); the default is 2 ("Medium").
  int QualityLevel() const { return quality_; }
  void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static int QualityLevelCount();
  static std::string QualityLevelName(int level);

  // Screen sprites and text: painters run in the order added, each frame that is drawn, over the effects.
  using OverlayPainter = std::function<void(render::SpriteBatch& batch, int width, int height)>;
  int AddOverlayPainter(OverlayPainter painter);  // returns an id for RemoveOverlayPainter
  void RemoveOverlayPainter(int id);

  RenderAssets& Assets() { return assets_; }

 private:
  Engine& engine_;
  RenderAssets assets_;
  render::Renderer* renderer_ = nullptr;
  render::RenderTarget* target_ = nullptr;
  int width_ = 1280, height_ = 720;
  int quality_ = 2;
  render::DrawList list_;
  render::SpriteBatch overlay_;
  render::RenderStats stats_;
  std::vector<std::pair<int, OverlayPainter>> painters_;
  int nextPainter_ = 1;
  bool warnedNoCamera_ = false;
};

}  // namespace sky
