// The camera's image-effect chain: each effect turns a source picture into a destination picture through
// materials (a shader file from the content's shader folder plus named values), using temporary pictures from a
// pool that every effect returns within the frame. The renderer runs the chain after the world and before the
// screen sprites; the game's effect components (grey-out, blur, bloom, glitch, ...) are PostEffects.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sky::render {

class RenderTarget;
class Texture;
class ShaderLibrary;

// A shader with the values its uniforms get. Effect shaders hold only a fragment stage; they read the source
// picture as `_MainTex` and the varying `v_uv`, and write `fragColour`; `PASS` tells which pass is compiled.
class EffectMaterial {
 public:
  enum class Type { Float, Int, Vector, Texture, Image };
  struct Property {
    std::string name;
    Type type = Type::Float;
    float f = 0;
    int i = 0;
    glm::vec4 v{0.0f};
    const Texture* texture = nullptr;
    const RenderTarget* image = nullptr;
  };

  explicit EffectMaterial(std::string shader) : shader_(std::move(shader)) {}
  const std::string& Shader() const { return shader_; }

  // How a pass lands on the destination: replace it, or add to what is there (bloom's up-sampling).
  enum class Blend { Replace, Additive };
  Blend blend = Blend::Replace;

  void SetFloat(const std::string& name, float value);
  void SetInt(const std::string& name, int value);
  void SetVector(const std::string& name, glm::vec4 value);
  void SetTexture(const std::string& name, const Texture* texture);
  void SetImage(const std::string& name, const RenderTarget* image);  // e.g. the source picture for a combine pass
  const Property* Find(const std::string& name) const;
  const std::vector<Property>& Properties() const { return properties_; }

 private:
  Property& Slot(const std::string& name, Type type);
  std::string shader_;
  std::vector<Property> properties_;
};

// An effect folded onto another's pass: its kind and the values it sends (see ShaderLibrary::Fold).
struct FoldedEffect {
  enum class Kind { Warp, Colour };
  Kind kind = Kind::Colour;
  const EffectMaterial* material = nullptr;
};

class PostContext {
 public:
  PostContext(ShaderLibrary& shaders, std::uint32_t emptyVao);
  ~PostContext();

  // A picture of w × h from the pool (made when none is free); give it back with Release in the same frame.
  RenderTarget* Temporary(int width, int height);
  void Release(RenderTarget* target);
  int TemporariesInUse() const;

  // Draws `source` over all of `destination` through `material`'s pass (a plain copy when material is null).
  // A pass that replaces `destination` while folds are set for it also runs the folded effects.
  void Blit(const RenderTarget& source, RenderTarget& destination, const EffectMaterial* material, int pass = 0);
  // The same into one rectangle of `destination` (pixels; `v_uv` runs 0..1 over it): several pictures side by
  // side in one target are drawn without the software rasteriser finishing the target in between.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };
  void BlitArea(const RenderTarget& source, RenderTarget& destination, const EffectMaterial& material, int pass,
                Area area);
  // A pass over all of `destination` (with its folds) that only writes inside `clip`: a second, costlier pass for
  // a small part of a picture another pass drew whole.
  void BlitClipped(const RenderTarget& source, RenderTarget& destination, const EffectMaterial& material, int pass,
                   Area clip);

  // The effects that follow one in the chain and ride on the pass that draws into `destination` (the chain
  // sets them around that effect's Render; empty clears them).
  void SetFolds(const RenderTarget* destination, std::vector<FoldedEffect> folds);
  // Whether `material`'s shader can be folded (its file offers its work as a function).
  bool CanFold(const EffectMaterial& material);
  // Whether `material`'s shader builds for `pass` (a missing or broken file is reported once, when first asked).
  bool Builds(const EffectMaterial& material, int pass);

  // The scene's depth, for effects that need it (null when the camera drew none). Shaders read it as
  // `_CameraDepthTexture` (0..1, not linear) with `_CameraClipPlanes` = (near, far, 0, 0) in metres.
  const RenderTarget* SceneDepth() const { return sceneDepth_; }
  void SetSceneDepth(const RenderTarget* target, float nearPlane = 0.3f, float farPlane = 1000) {
    sceneDepth_ = target;
    clipPlanes_ = glm::vec2(nearPlane, farPlane);
  }
  void EndFrame();  // returns temporaries an effect forgot, and frees ones unused for a while

  // The quality level's cap on bloom levels (the renderer sets it each frame).
  int BloomLevelLimit() const { return bloomLevelLimit_; }
  void SetBloomLevelLimit(int levels) { bloomLevelLimit_ = std::max(1, levels); }

  // Passes drawn and pixels written since the last call (the renderer's frame statistics).
  struct Work {
    int passes = 0;
    long pixels = 0;
  };
  Work TakeWork() { return std::exchange(work_, Work{}); }

 private:
  struct Pooled {
    std::unique_ptr<RenderTarget> target;
    bool inUse = false;
    int idleFrames = 0;
  };
  ShaderLibrary& shaders_;
  std::uint32_t vao_;
  std::vector<Pooled> pool_;
  const RenderTarget* sceneDepth_ = nullptr;
  glm::vec2 clipPlanes_{0.3f, 1000.0f};
  Work work_;
  int bloomLevelLimit_ = 16;
  const RenderTarget* foldTarget_ = nullptr;
  std::vector<FoldedEffect> folds_;
  void Draw(const RenderTarget& source, RenderTarget& destination, const EffectMaterial* material, int pass,
            const Area& area, const Area* clip = nullptr);
};

class PostEffect {
 public:
  virtual ~PostEffect() = default;
  virtual bool Active() const { return true; }  // inactive effects are skipped (no copy)
  virtual void Render(PostContext& context, const RenderTarget& source, RenderTarget& destination) = 0;
  // An effect whose whole work is where its one read lands (Warp) or what it does to each pixel's colour
  // (Colour) may return its material, filled for this picture, and ride on the pass before it; null: it draws
  // its own pass.
  virtual const EffectMaterial* Fold(FoldedEffect::Kind& kind) {
    (void)kind;
    return nullptr;
  }
  // An effect that draws together with some of the active effects after it (`next`, in chain order) in fewer
  // passes than each alone says how many of them it takes along (0: none); the chain then calls RenderMerged
  // with them instead of Render, and skips them.
  virtual size_t Merges(std::span<PostEffect* const> next) {
    (void)next;
    return 0;
  }
  // Whether it draws through RenderMerged (with none taken along) also on its own: its merged passes are
  // cheaper than its own.
  virtual bool MergesAlone() const { return false; }
  virtual void RenderMerged(PostContext& context, std::span<PostEffect* const> merged, const RenderTarget& source,
                            RenderTarget& destination) {
    (void)merged;
    Render(context, source, destination);
  }
};

// One material drawn once from source to destination: grey-out, radial blur, glitch, lens dirt, look-up tables.
class MaterialEffect : public PostEffect {
 public:
  explicit MaterialEffect(std::string shader, int pass = 0) : material(std::move(shader)), pass_(pass) {}
  EffectMaterial material;
  bool enabled = true;
  bool Active() const override { return enabled; }
  void Render(PostContext& context, const RenderTarget& source, RenderTarget& destination) override;

 private:
  int pass_;
};

// Turns the picture grey by `amount` (0 = full colour, 1 = fully grey), with an optional radial blur.
class GreyscaleEffect : public PostEffect {
 public:
  GreyscaleEffect();
  float amount = 1;
  float blurAmount = 0;  // 0 = sharp
  int samples = 4;
  bool Active() const override { return amount > 0 || blurAmount > 0; }
  void Render(PostContext& context, const RenderTarget& source, RenderTarget& destination) override;
  const EffectMaterial* Fold(FoldedEffect::Kind& kind) override;

 private:
  EffectMaterial material_;
};

}  // namespace sky::render
