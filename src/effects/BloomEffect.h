// A progressive bloom on a camera's picture: bright parts are cut out at half size, blurred down a chain of
// halving pictures and back up, then laid over the source with a tint, colour fringes and lens dirt.
// Runs in the camera's effect chain each drawn frame; every temporary picture goes back in the same frame.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "effects/ImageEffect.h"
#include "platform/render/Texture.h"

namespace sky {

class BloomEffect final : public ImageEffect {
 public:
  static constexpr int BoxDownPrefilterPass = 0;
  static constexpr int BoxDownPass = 1;
  static constexpr int BoxUpPass = 2;
  static constexpr int ApplyBloomPass = 3;
  static constexpr int DebugBloomPass = 4;
  static constexpr int ApplyBloomWithoutDirtPass = 5;
  static constexpr int kMaxIterations = 16;

  std::string lenseDirt;    // PNG path inside content; none: no dirt
  std::string bloomShader;  // shader ("bloom"); none: the picture passes unchanged
  Color colorTint{1, 1, 1, 1};
  float intensity = 1;
  int iterations = 4;
  float threshold = 1;
  float softThreshold = 0.5f;
  float chromatic = 1;
  float radius = 1;
  float hardness = 1;
  bool debug = false;
  Camera::DepthTextureMode depth = Camera::DepthTextureMode::None;

  static void Reflect(auto& r) {
    r.Field("lenseDirt", &BloomEffect::lenseDirt);
    r.Field("bloomShader", &BloomEffect::bloomShader);
    r.Field("colorTint", &BloomEffect::colorTint);
    r.Field("intensity", &BloomEffect::intensity).Min(0);
    r.Field("iterations", &BloomEffect::iterations).Range(1, kMaxIterations);
    r.Field("threshold", &BloomEffect::threshold).Min(0);
    r.Field("softThreshold", &BloomEffect::softThreshold).Range(0, 1);
    r.Field("chromatic", &BloomEffect::chromatic);
    r.Field("radius", &BloomEffect::radius);
    r.Field("hardness", &BloomEffect::hardness);
    r.Field("debug", &BloomEffect::debug);
    r.Field("depth", &BloomEffect::depth).Enum({"None", "Depth"});
  }

  void OnWake();
  // A bloom of no intensity adds nothing (unless shown alone): no pass.
  bool Active() const override { return Enabled() && (intensity > 0 || debug); }
  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;

  struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
  };
  // The down-sampling chain for a source of width x height: half size first, then halving while the height
  // stays at 2 or more, at most `iterations` levels. Empty when the source is under 4 pixels either way.
  static std::vector<Size> ChainSizes(int width, int height, int iterations);
  // The threshold knee as the shader takes it.
  static glm::vec4 Filter(float threshold, float softThreshold);
  static float GammaToLinear(float value);
  const render::EffectMaterial& Material() const { return bloom_; }
  // Sets the values the bloom shader's functions take (threshold, intensity, tint, fringe, dirt) on `material`.
  void SetValues(render::EffectMaterial& material) const;
  bool HasDirt() const { return dirt_ != nullptr; }
  // With another effect's passes it draws the same as alone (see MergedChain).
  size_t Merges(std::span<render::PostEffect* const> next) override;
  void RenderMerged(render::PostContext& context, std::span<render::PostEffect* const> merged,
                    const render::RenderTarget& source, render::RenderTarget& destination) override;
  // Alone too: with the stock shader its merged passes (levels from one half-size picture) cost less than its
  // own chain of down and up passes.
  bool MergesAlone() const override { return bloomShader == "bloom" && !debug; }

 protected:
  Camera::DepthTextureMode WantedDepth() const override { return depth; }

 private:
  std::array<render::RenderTarget*, kMaxIterations> textures{};
  std::unique_ptr<render::Texture> dirt_;
  render::EffectMaterial bloom_{""};  // made on first use
};

}  // namespace sky
