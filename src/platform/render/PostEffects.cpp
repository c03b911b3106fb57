/*
 * Runs full-screen passes from one picture to another. Effects put named values into an
 * EffectMaterial and call one of the Blit methods, which lead to Draw; it chooses a program, binds
 * textures and uniforms, and draws one triangle. SetFolds lists effects to be compiled into the
 * pass that fills a given destination, which saves them passes of their own. Intermediate pictures
 * come from a pool by size and go back through Release or, at the latest, EndFrame.
 */
#include "platform/render/PostEffects.h"

#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace sky::render {

// Finds the property or adds it, so a name occurs once and setting it again replaces its type. The
// reference holds until the next property is added, which is why the setters write through it at
// once.
EffectMaterial::Property& EffectMaterial::Slot(const std::string& name, Type type) {
  for (Property& p : properties_)
    if (p.name == name) {
      p.type = type;
      return p;
    }
  properties_.push_back({name, type});
  return properties_.back();
}

void EffectMaterial::SetFloat(const std::string& name, float value) { Slot(name, Type::Float).f = value; }
void EffectMaterial::SetInt(const std::string& name, int value) { Slot(name, Type::Int).i = value; }
void EffectMaterial::SetVector(const std::string& name, glm::vec4 value) { Slot(name, Type::Vector).v = value; }
// Keeps the bare pointer, as SetImage does: the texture must outlive every draw that uses this
// material.
void EffectMaterial::SetTexture(const std::string& name, const Texture* t) { Slot(name, Type::Texture).texture = t; }
void EffectMaterial::SetImage(const std::string& name, const RenderTarget* t) { Slot(name, Type::Image).image = t; }

// The pointer goes stale once a setter adds another property.
const EffectMaterial::Property* EffectMaterial::Find(const std::string& name) const {
  for (const Property& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

PostContext::PostContext(ShaderLibrary& shaders, std::uint32_t emptyVao) : shaders_(shaders), vao_(emptyVao) {}
PostContext::~PostContext() = default;

// Lends a picture of exactly this size, reusing a free one if possible. A reused one still holds
// its last contents. Null when a new one cannot be created.
RenderTarget* PostContext::Temporary(int width, int height) {
  for (Pooled& p : pool_)
    if (!p.inUse && p.target->Width() == width && p.target->Height() == height) {
      p.inUse = true;
      p.idleFrames = 0;
      return p.target.get();
    }
  auto target = RenderTarget::Create(width, height, RenderTarget::Kind::Colour);
  if (!target) return nullptr;
  pool_.push_back({std::move(target), true, 0});
  return pool_.back().target.get();
}

// Hands the picture back to the pool without destroying it; a pointer the pool does not know
// changes nothing.
void PostContext::Release(RenderTarget* target) {
  for (Pooled& p : pool_)
    if (p.target.get() == target) p.inUse = false;
}

int PostContext::TemporariesInUse() const {
  int n = 0;
  for (const Pooled& p : pool_) n += p.inUse ? 1 : 0;
  return n;
}

// Takes back every temporary, released or not, so pointers from Temporary must not be kept beyond
// this call.
void PostContext::EndFrame() {
  for (Pooled& p : pool_) {
    p.inUse = false;
    // A picture used this frame goes from 0 to 1 here; three frames without use bring it to 4, and
    // it is dropped.
    ++p.idleFrames;
  }
  // Pictures of a size nobody asked for in a few frames (after a resize) are let go.
  std::erase_if(pool_, [](const Pooled& p) { return p.idleFrames > 3; });
}

// The folds stay in force until the next call, so an empty list is needed to end them. Their
// materials are held by pointer and must live that long.
void PostContext::SetFolds(const RenderTarget* destination, std::vector<FoldedEffect> folds) {
  foldTarget_ = folds.empty() ? nullptr : destination;
  folds_ = std::move(folds);
}

bool PostContext::CanFold(const EffectMaterial& material) {
  return !material.Shader().empty() && shaders_.Foldable(material.Shader());
}

bool PostContext::Builds(const EffectMaterial& material, int pass) {
  return !material.Shader().empty() && shaders_.GetEffect(material.Shader(), pass) != nullptr;
}

// The area becomes the viewport, so the pass is scaled into it. BlitClipped keeps the full
// viewport and cuts pixels off instead.
void PostContext::BlitArea(const RenderTarget& source, RenderTarget& destination, const EffectMaterial& material,
                           int pass, Area area) {
  Draw(source, destination, &material, pass, area);
}

void PostContext::BlitClipped(const RenderTarget& source, RenderTarget& destination, const EffectMaterial& material,
                              int pass, Area clip) {
  // The corner is clamped before the size, so the room left is never negative: in a picture 100
  // wide, x 90 with width 30 leaves width 10.
  clip.x = std::clamp(clip.x, 0, destination.Width());
  clip.y = std::clamp(clip.y, 0, destination.Height());
  clip.width = std::clamp(clip.width, 0, destination.Width() - clip.x);
  clip.height = std::clamp(clip.height, 0, destination.Height() - clip.y);
  if (clip.width == 0 || clip.height == 0) return;
  Draw(source, destination, &material, pass, {0, 0, destination.Width(), destination.Height()}, &clip);
}

// A null material means a plain copy.
void PostContext::Blit(const RenderTarget& source, RenderTarget& destination, const EffectMaterial* material,
                       int pass) {
  Draw(source, destination, material, pass, {0, 0, destination.Width(), destination.Height()});
}

void PostContext::Draw(const RenderTarget& source, RenderTarget& destination, const EffectMaterial* material,
                       int pass, const Area& area, const Area* clip) {
  const bool whole = area.x == 0 && area.y == 0 && area.width == destination.Width() &&
                     area.height == destination.Height();
  // Folds go into a pass that replaces the whole destination. In an additive pass they would
  // change what is added and not the finished picture.
  const bool replacing = !material || material->blend == EffectMaterial::Blend::Replace;
  const bool folding = replacing && whole && foldTarget_ == &destination && !folds_.empty();
  if (!material && !folding && whole && source.Framebuffer() != destination.Framebuffer()) {
    // A plain copy is a framebuffer blit: at the same size the software rasteriser copies memory instead of
    // running a shader per pixel, and scaled it filters in one read.
    glDisable(GL_SCISSOR_TEST);
    // The scissor test is switched off first because it would clip a framebuffer blit as well.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.Framebuffer());
    const bool same = source.Width() == destination.Width() && source.Height() == destination.Height();
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, destination.Width(), destination.Height(),
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    // Binds the destination for reading and drawing alike, the same state the shader path leaves.
    glBindFramebuffer(GL_FRAMEBUFFER, destination.Framebuffer());
    ++work_.passes;
    work_.pixels += long(destination.Width()) * destination.Height();
    return;
  }
  // Built in the order of folds_, since position k also selects the uniform suffix when the values
  // are set below.
  std::vector<ShaderLibrary::Fold> folds;
  if (folding)
    for (const FoldedEffect& f : folds_)
      folds.push_back({f.kind == FoldedEffect::Kind::Warp ? ShaderLibrary::Fold::Kind::Warp
                                                          : ShaderLibrary::Fold::Kind::Colour,
                       f.material->Shader()});
  ShaderProgram* program = material ? shaders_.GetFoldedEffect(material->Shader(), pass, folds)
                                    : shaders_.GetFoldedEffect("copy", 0, folds);
  if (!program && material) {
    // An effect whose shader is missing or does not compile (logged once, when it was built) passes the picture
    // through: a plain copy, or nothing for a pass that would only add to what the destination holds.
    if (material->blend == EffectMaterial::Blend::Additive) return;
    material = nullptr;
    program = shaders_.GetFoldedEffect("copy", 0, folds);
  }
  if (!program && !folds.empty()) {  // a fold that does not build: the pass alone (the error was reported)
    // Emptying the list also keeps the fold uniforms from being set on a program that does not
    // have them.
    folds.clear();
    program = material ? shaders_.GetEffect(material->Shader(), pass) : shaders_.GetEffect("copy", 0);
  }
  // Without even the copy shader nothing is drawn, and the pass is not counted.
  if (!program) return;
  glBindFramebuffer(GL_FRAMEBUFFER, destination.Framebuffer());
  glViewport(area.x, area.y, area.width, area.height);
  // Depth test, culling and depth writes are still off when Draw returns, so scene drawing after
  // it has to set its own state.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (material && material->blend == EffectMaterial::Blend::Additive) {
    glEnable(GL_BLEND);
    // Adds the shader's output to the destination unweighted; alpha does not scale it.
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_FALSE);
  glUseProgram(program->Handle());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.ColourTexture());
  glUniform1i(program->Location("_MainTex"), 0);
  // Texel size first, then the size itself: a source of 200 by 100 gives 0.005, 0.01, 200, 100.
  glUniform4f(program->Location("_MainTex_TexelSize"), 1.0f / float(source.Width()), 1.0f / float(source.Height()),
              float(source.Width()), float(source.Height()));
  // Next free texture unit. Unit 0 holds the source, depth takes 1 when there is any, and the
  // material and its folds share the count onwards.
  int unit = 1;
  if (sceneDepth_ && sceneDepth_->DepthTexture()) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, sceneDepth_->DepthTexture());
    glUniform1i(program->Location("_CameraDepthTexture"), unit++);
    glUniform4f(program->Location("_CameraClipPlanes"), clipPlanes_.x, clipPlanes_.y, 0, 0);
  }
  auto setProperties = [&](const EffectMaterial& m, const std::string& suffix) {
    for (const EffectMaterial::Property& p : m.Properties()) {
      const int location = program->Location(p.name + suffix);
      // A property the program does not use is skipped before it can take up a texture unit.
      if (location < 0) continue;
      switch (p.type) {
        case EffectMaterial::Type::Float: glUniform1f(location, p.f); break;
        case EffectMaterial::Type::Int: glUniform1i(location, p.i); break;
        case EffectMaterial::Type::Vector: glUniform4f(location, p.v.x, p.v.y, p.v.z, p.v.w); break;
        case EffectMaterial::Type::Texture:
        case EffectMaterial::Type::Image: {
          // A missing texture binds 0, so the shader cannot pick up what an earlier pass left on
          // the unit.
          GLuint handle = p.type == EffectMaterial::Type::Texture ? (p.texture ? p.texture->Handle() : 0)
                                                                  : (p.image ? p.image->ColourTexture() : 0);
          glActiveTexture(GL_TEXTURE0 + unit);
          glBindTexture(GL_TEXTURE_2D, handle);
          glUniform1i(location, unit++);
          break;
        }
      }
    }
  };
  if (material) setProperties(*material, "");
  // The suffix keeps apart folded effects whose uniforms have the same names.
  for (size_t k = 0; k < folds.size(); ++k) setProperties(*folds_[k].material, ShaderLibrary::FoldSuffix(k));
  if (clip) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip->x, clip->y, clip->width, clip->height);
  }
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (clip) glDisable(GL_SCISSOR_TEST);
  ++work_.passes;
  // Counts the pixels really covered: a clip of 50 by 20 in a picture of 200 by 100 adds 1000, not
  // 20000.
  work_.pixels += clip ? long(clip->width) * clip->height : long(area.width) * area.height;
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
}

void MaterialEffect::Render(PostContext& context, const RenderTarget& source, RenderTarget& destination) {
  context.Blit(source, destination, &material, pass_);
}

GreyscaleEffect::GreyscaleEffect() : material_("radial_blur") {}

// Copies the public fields into the material on each call, so changes to them show in the next
// frame drawn.
void GreyscaleEffect::Render(PostContext& context, const RenderTarget& source, RenderTarget& destination) {
  material_.SetFloat("_EffectGrayAmount", amount);
  material_.SetFloat("_EffectAmount", blurAmount);
  material_.SetInt("_Samples", samples);
  // The shader's pass is its number of blur taps; without blur one read does.
  context.Blit(source, destination, &material_, blurAmount > 0 ? std::clamp(samples, 1, 32) : 1);
}

// Offers the effect for folding into another pass, with the grey amount set as of this call. Null
// means it needs its own pass, and `kind` is then left alone. The returned material belongs to
// this effect, which must outlive the fold.
const EffectMaterial* GreyscaleEffect::Fold(FoldedEffect::Kind& kind) {
  if (blurAmount > 0) return nullptr;  // a blur reads around each pixel: a pass of its own
  material_.SetFloat("_EffectGrayAmount", amount);
  kind = FoldedEffect::Kind::Colour;
  return &material_;
}

}  // namespace sky::render
