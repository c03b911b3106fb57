// The F3 overlay: frame time (with a graph of the last frames), physics steps in the frame, draw calls and
// triangles of the last picture, the time scale, and the current level's checkpoint chains, drawn with Dear
// ImGui. ImGui is set to make only axis-aligned quads (no rounding, no anti-aliasing), so its vertex lists go
// through the game's own sprite batcher into the screen overlay, over everything else; no second GL path.
// One per engine (Engine::System<DebugOverlay>()), made by the program; hidden until F3.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"

struct ImGuiContext;

namespace sky {

class Engine;
namespace render {
class SpriteBatch;
class Texture;
}  // namespace render

class DebugOverlay final : public EngineSystem {
 public:
  static constexpr int kHistory = 120;  // frames in the frame-time graph

  explicit DebugOverlay(Engine& engine);
  ~DebugOverlay() override;

  bool Visible() const { return visible_; }
  void SetVisible(bool on);

  // What the overlay shows, one line each (tests read these; the window draws them).
  std::vector<std::string> Lines() const;
  // The current level's checkpoint chains, each as "Kind name > Kind name ...", a live one marked with *.
  std::vector<std::string> CheckpointChains() const;
  int PhysicsStepsLastFrame() const { return stepsLastFrame_; }

  // Draws the overlay into `batch` for a screen of width x height pixels (the render system's painter).
  void Paint(render::SpriteBatch& batch, int width, int height);

  void OnPointerPhase() override;  // F3
  void OnEndOfFrame() override;    // frame time and physics steps

 private:
  void BuildWindow();

  Engine& engine_;
  ImGuiContext* context_ = nullptr;
  std::unique_ptr<render::Texture> fontTexture_;
  bool visible_ = false;
  bool laidOut_ = false;
  int painter_ = -1;
  double lastFixedTime_ = 0;
  int stepsLastFrame_ = 0;
  float frameMs_ = 0;
  std::array<float, kHistory> history_{};
  int historyNext_ = 0;
};

}  // namespace sky
