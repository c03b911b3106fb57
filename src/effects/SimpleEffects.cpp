// The single-material effects: glitch, lens dirt, distortion, look-up table, and the three-pass chain.
#include <glm/glm.hpp>

#include "effects/Distortion.h"
#include "effects/GlitchEffect.h"
#include "effects/LenseDirt.h"
#include "effects/LookUpScript.h"
#include "effects/PostEffects.h"
#include "effects/RadialBlur.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeInfo.h"

namespace sky {
namespace {

// Keeps a material's shader in step with the component's field (content may change it at run time).
render::EffectMaterial& Using(render::EffectMaterial& material, const std::string& shader) {
  // A replaced material loses the values set on it, so callers set theirs after this call, on each
  // draw. It is assigned in place, so references to the member stay good.
  if (material.Shader() != shader) material = render::EffectMaterial(shader);
  return material;
}

// Looks at the shader only when called, at wake. A field emptied later gets past it, which is why
// the Render methods test for an empty name again.
void DisableWithout(ImageEffect& effect, const std::string& shader, const char* field) {
  if (!shader.empty()) return;
  Log::Warn("{} on {}: no {}; the effect is switched off", effect.Type().name, effect.GetNode().Path(), field);
  effect.SetEnabled(false);
}

}  // namespace

void GlitchEffect::OnWake() { DisableWithout(*this, glitchMat, "glitchMat"); }

void GlitchEffect::Render(render::PostContext& context, const render::RenderTarget& source,
                          render::RenderTarget& destination) {
  if (glitchMat.empty()) return PassThrough(context, source, destination);
  render::EffectMaterial& m = Using(material_, glitchMat);
  m.SetFloat("_GlitchEffect", glitch);
  context.Blit(source, destination, &m);
}

void LenseDirt::OnWake() { DisableWithout(*this, PostProcessMat, "PostProcessMat"); }

// Fills the material with the same value as Render, so the dirt is equally strong whether it rides
// on another pass or has its own.
const render::EffectMaterial* LenseDirt::Fold(render::FoldedEffect::Kind& kind) {
  if (PostProcessMat.empty()) return nullptr;
  render::EffectMaterial& m = Using(material_, PostProcessMat);
  m.SetFloat("_RadialAmount", dirtAmount);
  kind = render::FoldedEffect::Kind::Colour;
  return &m;
}

void LenseDirt::Render(render::PostContext& context, const render::RenderTarget& source,
                       render::RenderTarget& destination) {
  if (PostProcessMat.empty()) return PassThrough(context, source, destination);
  render::EffectMaterial& m = Using(material_, PostProcessMat);
  m.SetFloat("_RadialAmount", dirtAmount);
  context.Blit(source, destination, &m);
}

const render::EffectMaterial* Distortion::Fold(render::FoldedEffect::Kind& kind) {
  if (mat.empty()) return nullptr;
  // Warp rather than Colour: the distortion moves where the picture is read instead of changing a
  // pixel's colour in place.
  kind = render::FoldedEffect::Kind::Warp;
  return &Using(material_, mat);
}

void Distortion::Render(render::PostContext& context, const render::RenderTarget& source,
                        render::RenderTarget& destination) {
  if (mat.empty()) return PassThrough(context, source, destination);
  context.Blit(source, destination, &Using(material_, mat));
}

render::Image LookUpScript::NeutralTable() {
  render::Image table(256, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) {
      std::uint8_t* p = table.Pixel(x, y);
      // 17 spreads 16 steps over the whole byte, as 15 x 17 = 255. At x = 37, y = 5 the slice is
      // 37 / 16 = 2 and red is 37 % 16 = 5, so the pixel becomes (85, 85, 34).
      p[0] = static_cast<std::uint8_t>((x % 16) * 17);
      p[1] = static_cast<std::uint8_t>(y * 17);
      p[2] = static_cast<std::uint8_t>((x / 16) * 17);
      p[3] = 255;
    }
  return table;
}

// Reads the table once, at wake: a later change to `lutTexture` is not picked up until this runs
// again, while `lutMaterial` and `lutAmount` are read on each draw.
void LookUpScript::OnWake() {
  render::Image image;
  if (!lutTexture.empty()) {
    std::string error;
    if (!render::Image::LoadPng(GetEngine().ContentDir() / lutTexture, image, &error)) {
      Log::Error("LookUpScript on {}: lutTexture: {}; using the neutral table", GetNode().Path(), error);
      image = render::Image();
    } else if (image.Width() != 256 || image.Height() != 16) {
      Log::Error("LookUpScript on {}: lutTexture '{}' is {}x{}, not 256x16; using the neutral table",
                 GetNode().Path(), lutTexture, image.Width(), image.Height());
      // This picture did load, so it has to be emptied for the test below to choose the neutral
      // table.
      image = render::Image();
    }
  }
  if (image.Empty()) image = NeutralTable();
  // The component owns the table and hands the material a bare pointer to it, so the table must
  // outlive the draws that use it.
  table_ = std::make_unique<render::Texture>(std::move(image));
}

const render::EffectMaterial* LookUpScript::Fold(render::FoldedEffect::Kind& kind) {
  // The table is null until OnWake has run; without it there is nothing to grade with, so the
  // effect is not folded.
  if (lutMaterial.empty() || !table_) return nullptr;
  render::EffectMaterial& m = Using(material_, lutMaterial);
  m.SetFloat("_Contribution", lutAmount);
  m.SetTexture("_LUT", table_.get());
  kind = render::FoldedEffect::Kind::Colour;
  return &m;
}

void LookUpScript::Render(render::PostContext& context, const render::RenderTarget& source,
                          render::RenderTarget& destination) {
  if (lutMaterial.empty() || !table_) return PassThrough(context, source, destination);
  render::EffectMaterial& m = Using(material_, lutMaterial);
  m.SetFloat("_Contribution", lutAmount);
  m.SetTexture("_LUT", table_.get());
  context.Blit(source, destination, &m);
}

void PostEffects::OnWake() {
  // One missing shader of the two switches off the whole effect, blur included. An empty
  // `blurMaterial` is allowed and not reported; with both others missing, the message names only
  // `dirtMaterial`.
  if (dirtMaterial.empty() || glitchMat.empty()) {
    Log::Warn("PostEffects on {}: no {}; the effect is switched off", GetNode().Path(),
              dirtMaterial.empty() ? "dirtMaterial" : "glitchMat");
    SetEnabled(false);
  }
}

// Lists the passes before drawing, because only the last one may write the destination and which
// one that is depends on the fields. With custom dirt and glitch shaders and a blur there are
// three; with the stock pair the dirt folds into the glitch and two remain.
void PostEffects::Render(render::PostContext& context, const render::RenderTarget& source,
                         render::RenderTarget& destination) {
  // Each pass reads the last one's result; the final pass writes the destination.
  struct Pass {
    render::EffectMaterial* material;
    int pass = 0;
  };
  std::vector<Pass> passes;
  if (!blurMaterial.empty() && blurAmount > 0) {  // a blur of no strength would only copy the picture
    render::EffectMaterial& m = Using(blur_, blurMaterial);
    m.SetFloat("_EffectAmount", blurAmount);
    // The blur shader can also grey the picture; 0 keeps full colour here.
    m.SetFloat("_EffectGrayAmount", 0);
    m.SetInt("_Samples", sampleAmount);
    // The pass number is the tap count, as in RadialBlur::Render.
    passes.push_back({&m, RadialBlur::Taps(blurAmount, sampleAmount)});
  }
  // The stock glitch shader can fold the stock dirt into its reads (its pass 1): one full-screen pass for two.
  const bool foldDirt = dirtMaterial == kFoldableDirt && glitchMat == kFoldableGlitch;
  if (!dirtMaterial.empty() && !foldDirt) {
    render::EffectMaterial& m = Using(dirt_, dirtMaterial);
    m.SetFloat("_RadialAmount", dirtAmount);
    passes.push_back({&m});
  }
  if (!glitchMat.empty()) {
    render::EffectMaterial& m = Using(glitch_, glitchMat);
    m.SetFloat("_GlitchEffect", glitch);
    // Pass 1 needs this to lay on the folded dirt; when pass 0 is chosen, a set dirt shader has
    // already had its own pass above.
    m.SetFloat("_RadialAmount", dirtAmount);
    passes.push_back({&m, foldDirt ? 1 : 0});
  }
  if (passes.empty()) return PassThrough(context, source, destination);

  const render::RenderTarget* current = &source;
  render::RenderTarget* held = nullptr;
  // Three passes run source to T1, T1 to T2, T2 to destination. T1 goes back to the pool once T2
  // is drawn, so at most two temporaries are held at a time.
  for (size_t i = 0; i < passes.size(); ++i) {
    const bool last = i + 1 == passes.size();
    render::RenderTarget* out = last ? &destination : context.Temporary(source.Width(), source.Height());
    if (!out) {  // the pool could not make a picture: show what has been drawn so far
      context.Blit(*current, destination, nullptr);
      break;
    }
    context.Blit(*current, *out, passes[i].material, passes[i].pass);
    // `held` is the picture the blit above has just read, so it can't be released any earlier.
    if (held) context.Release(held);
    held = last ? nullptr : out;
    current = out;
  }
  // Still set only when the loop broke off for want of a temporary; a full run ends with null.
  if (held) context.Release(held);
}

}  // namespace sky
