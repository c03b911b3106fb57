#include "effects/MergedChain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/BloomEffect.h"
#include "effects/PostEffects.h"
#include "effects/RadialBlur.h"
#include "platform/render/RenderTarget.h"

namespace sky {
namespace {

// The passes of image_chain.glsl.
constexpr int kLevel1Pass = 20, kLevel2Pass = 21, kSumPass = 30, kSumWithLevel3Pass = 31;
constexpr int kPreparePass = 100, kFinalPass = 200;

struct Run {
  RadialBlur* blur = nullptr;
  BloomEffect* bloom = nullptr;
  PostEffects* chain = nullptr;
  size_t length = 0;
};

// The effects from `first` on that draw merged: each kind at most once, in the order grey-out blur, bloom,
// blur-dirt-glitch, each with the stock shaders the merged passes stand for.
Run Collect(render::PostEffect& first, std::span<render::PostEffect* const> next) {
  Run run;
  int stage = 0;
  for (size_t i = 0; i <= next.size(); ++i) {
    render::PostEffect* e = i == 0 ? &first : next[i - 1];
    if (auto* b = dynamic_cast<RadialBlur*>(e); b && stage < 1 && b->blurMaterial == "radial_blur") {
      run.blur = b;
      stage = 1;
    } else if (auto* l = dynamic_cast<BloomEffect*>(e); l && stage < 2 && l->bloomShader == "bloom" && !l->debug) {
      run.bloom = l;
      stage = 2;
    } else if (auto* c = dynamic_cast<PostEffects*>(e);
               c && stage < 3 && c->dirtMaterial == "lense_dirt" && c->glitchMat == "glitch" &&
               (c->blurMaterial.empty() || c->blurMaterial == "radial_blur")) {
      run.chain = c;
      stage = 3;
    } else {
      break;
    }
    ++run.length;
  }
  return run;
}

// Each effect in a pass of its own, each from the last one's picture: what the chain draws without merging.
void RenderSeparately(render::PostEffect& first, std::span<render::PostEffect* const> merged,
                      render::PostContext& context, const render::RenderTarget& source,
                      render::RenderTarget& destination) {
  const render::RenderTarget* current = &source;
  render::RenderTarget* held = nullptr;
  for (size_t i = 0; i <= merged.size(); ++i) {
    render::PostEffect& effect = i == 0 ? first : *merged[i - 1];
    const bool last = i == merged.size();
    render::RenderTarget* out = last ? &destination : context.Temporary(source.Width(), source.Height());
    if (!out) {  // the pool could not make a picture: show what has been drawn so far
      context.Blit(*current, destination, nullptr);
      break;
    }
    effect.Render(context, *current, *out);
    if (held) context.Release(held);
    held = last ? nullptr : out;
    current = out;
  }
  if (held) context.Release(held);
}

glm::vec4 Rect(int x, int y, int w, int h, const render::RenderTarget& in) {
  return {float(x) / float(in.Width()), float(y) / float(in.Height()), float(w) / float(in.Width()),
          float(h) / float(in.Height())};
}

}  // namespace

MergedChain::Taps MergedChain::MergeTaps(float a1, int n1, float a2, int n2) {
  n1 = a1 > 0 ? std::max(n1, 1) : 1;
  n2 = a2 > 0 ? std::max(n2, 1) : 1;
  // The chain's blur reads the grey-out blur's picture at its taps; each of those read the source along the
  // rest of the way to the centre, so the pair is one blur of the source with n1 x n2 reads.
  std::vector<std::pair<float, float>> reads;  // share of the way to the centre, weight
  for (int j = 0; j < n2; ++j) {
    const float t2 = n2 > 1 ? a2 * float(j) / float(n2 - 1) : 0.0f;
    for (int i = 0; i < n1; ++i) {
      const float t1 = n1 > 1 ? a1 * float(i) / float(n1 - 1) : 0.0f;
      reads.emplace_back(t2 + t1 * (1 - t2), 1.0f / float(n1 * n2));
    }
  }
  float far = 0;
  for (const auto& r : reads) far = std::max(far, r.first);
  Taps taps;
  if (far <= 0) return taps;
  // Evenly spaced taps, each read's weight shared between the two nearest: one blur alone keeps its own taps.
  const int singles = n1 > 1 && n2 > 1 ? n1 + n2 - 1 : std::max(n1, n2);
  taps.count = std::clamp(singles, 2, int(taps.weights.size()));
  taps.step = far / float(taps.count - 1);
  taps.weights.fill(0);
  for (const auto& [t, w] : reads) {
    const float x = std::clamp(t / taps.step, 0.0f, float(taps.count - 1));
    const int k = std::min(int(x), taps.count - 2);
    const float f = x - float(k);
    taps.weights[size_t(k)] += w * (1 - f);
    taps.weights[size_t(k + 1)] += w * f;
  }
  return taps;
}

size_t MergedChain::Plan(render::PostEffect& first, std::span<render::PostEffect* const> next) {
  const Run run = Collect(first, next);
  return run.length >= 2 ? run.length - 1 : 0;
}

void MergedChain::Render(render::PostEffect& first, std::span<render::PostEffect* const> merged,
                         render::PostContext& context, const render::RenderTarget& source,
                         render::RenderTarget& destination) {
  const Run run = Collect(first, merged);
  const int width = source.Width(), height = source.Height();
  std::vector<BloomEffect::Size> levels;
  if (run.bloom)
    levels = BloomEffect::ChainSizes(width, height, std::min(run.bloom->iterations, context.BloomLevelLimit()));
  // A world drawn smaller than the output (the lowest quality levels) is already coarse: at half of its size the
  // merged picture would show blurrier than the effects drawn one by one, so those keep their own passes (at
  // that size they cost a quarter as much anyway).
  const bool scaledUp = destination.Width() > width || destination.Height() > height;
  if (run.length != merged.size() + 1 || width < 4 || height < 4 || (run.bloom && levels.empty()) ||
      levels.size() > size_t(kMaxBloomLevels) || scaledUp)
    return RenderSeparately(first, merged, context, source, destination);

  render::EffectMaterial m("image_chain");
  // The blurs: the grey-out's, then the chain's; the grey-out's grey follows its blur, and grey commutes with
  // the blurs and the bloom after it, so it is laid on once, on the merged blur.
  const float a1 = run.blur ? run.blur->blurAmount : 0;
  const int n1 = run.blur ? RadialBlur::Taps(a1, run.blur->sampleAmount) : 1;
  const bool chainBlurs = run.chain && !run.chain->blurMaterial.empty() && run.chain->blurAmount > 0;
  const float a2 = chainBlurs ? run.chain->blurAmount : 0;
  const int n2 = chainBlurs ? RadialBlur::Taps(a2, run.chain->sampleAmount) : 1;
  const Taps taps = MergeTaps(a1, n1, a2, n2);
  const bool blurred = taps.count > 1;
  m.SetFloat("_EffectGrayAmount", run.blur ? run.blur->grayAmount : 0);
  m.SetFloat("_TapStep", taps.step);
  for (int v = 0; v < 4; ++v) {
    const float* w = &taps.weights[size_t(v * 4)];
    m.SetVector("_W" + std::to_string(v), {w[0], w[1], w[2], w[3]});
  }
  if (run.chain) {
    m.SetFloat("_GlitchEffect", run.chain->glitch);
    m.SetFloat("_RadialAmount", run.chain->dirtAmount);
  }
  if (run.bloom) run.bloom->SetValues(m);

  // Without the merged shader (a content folder from before it, or a broken file) each effect draws itself.
  const bool glitch = run.chain && run.chain->glitch != 0;
  const bool edge = run.chain && run.chain->dirtAmount != 0;
  const int glowKind = levels.size() < 2 ? 0 : levels.size() == 2 ? 1 : 2;
  const int preparePass = kPreparePass + (glitch ? 1 : 0) + (blurred ? 2 : 0) +
                          (run.bloom && run.bloom->HasDirt() ? 4 : 0) + (blurred && edge ? 8 : 0) + 16 * glowKind;
  const int mode = run.bloom ? (blurred ? 0 : 3) : (blurred ? 1 : 2);
  // With the bloom over the blurred picture, the darkened corners were laid on in the half-size pass.
  const bool edgeHere = edge && mode != 0;
  const int finalPass = kFinalPass + (glitch ? 1 : 0) + (edgeHere ? 2 : 0) + 4 * mode;
  std::vector<int> passes = {finalPass};
  if (blurred) passes.push_back(finalPass + 16);
  if (blurred || run.bloom) passes.push_back(taps.count);
  if (run.bloom) passes.push_back(preparePass);
  if (levels.size() >= 2) passes.push_back(kLevel1Pass);
  if (levels.size() >= 3) passes.insert(passes.end(), {kLevel2Pass, levels.size() >= 4 ? kSumWithLevel3Pass : kSumPass});
  for (int pass : passes)
    if (!context.Builds(m, pass)) return RenderSeparately(first, merged, context, source, destination);

  std::vector<render::RenderTarget*> held;
  auto temporary = [&](int w, int h) {
    render::RenderTarget* t = context.Temporary(w, h);
    if (t) held.push_back(t);
    return t;
  };
  auto releaseAll = [&] {
    for (render::RenderTarget* t : held) context.Release(t);
  };

  // The blurred (or, for the bloom alone, just halved) picture at half size.
  render::RenderTarget* half = nullptr;
  if (blurred || run.bloom) {
    half = temporary(std::max(1, width / 2), std::max(1, height / 2));
    if (!half) return releaseAll(), RenderSeparately(first, merged, context, source, destination);
    context.Blit(source, *half, &m, taps.count);
  }

  // The bloom: levels 1 and 2 side by side from the half-size picture in one pass, summed (with level 3's glow)
  // in a second; level 0 is the half-size picture itself, thresholded where it is read.
  render::RenderTarget* prepared = nullptr;
  if (run.bloom) {
    const render::RenderTarget* glow = nullptr;
    if (levels.size() >= 2) {
      const BloomEffect::Size l1 = levels[1], l2 = levels.size() >= 3 ? levels[2] : BloomEffect::Size{};
      render::RenderTarget* atlas = temporary(l1.width + l2.width, l1.height);
      if (!atlas) return releaseAll(), RenderSeparately(first, merged, context, source, destination);
      context.BlitArea(*half, *atlas, m, kLevel1Pass, {0, 0, l1.width, l1.height});
      glow = atlas;
      m.SetVector("_BloomRect", Rect(0, 0, l1.width, l1.height, *atlas));
      if (levels.size() >= 3) {
        context.BlitArea(*half, *atlas, m, kLevel2Pass, {l1.width, 0, l2.width, l2.height});
        render::RenderTarget* sum = temporary(l1.width, l1.height);
        if (!sum) return releaseAll(), RenderSeparately(first, merged, context, source, destination);
        m.SetVector("_LevelRect", Rect(l1.width, 0, l2.width, l2.height, *atlas));
        context.Blit(*atlas, *sum, &m, levels.size() >= 4 ? kSumWithLevel3Pass : kSumPass);
        glow = sum;
        m.SetVector("_BloomRect", {0, 0, 1, 1});
      }
      m.SetImage("_BloomTex", glow);
    }
    prepared = temporary(half->Width(), half->Height());
    if (!prepared) return releaseAll(), RenderSeparately(first, merged, context, source, destination);
    context.Blit(*half, *prepared, &m, preparePass);
  }

  // The one pass at the output's size.
  const render::RenderTarget* read = mode == 0 ? prepared : mode == 1 ? half : &source;
  if (mode == 3) m.SetImage("_BloomTex", prepared);
  context.Blit(*read, destination, &m, finalPass);
  if (blurred) {
    // Near the centre the blurs spread less than the half-size texels: drawn again there with the sharp source
    // mixed back, out to where the spread reaches three pixels.
    const float reach = taps.step * float(taps.count - 1);
    const float scale = float(destination.Width()) / float(source.Width());  // output pixels per source pixel
    const int radius = int(std::ceil(std::min(3.0f / std::max(reach, 1e-4f) * scale, 1e5f))) + 2;
    m.SetImage("_SourceTex", &source);
    m.SetImage("_HalfTex", half);
    m.SetFloat("_SharpReach", reach / scale);
    m.SetVector("_OutputSize", {float(destination.Width()), float(destination.Height()), 0, 0});
    // The pixels that read near the centre: bands the glitch slides read it from up to 0.04 x glitch of the
    // width along the row (glitch.glsl), and a distortion riding on the pass moves reads by up to 0.003.
    const int slide = glitch ? int(std::ceil(0.04f * std::abs(run.chain->glitch) * float(destination.Width()))) : 0;
    const int wave = int(std::ceil(0.003f * float(std::max(destination.Width(), destination.Height()))));
    const int rx = radius + slide + wave, ry = radius + wave;
    const int cx = destination.Width() / 2, cy = destination.Height() / 2;
    context.BlitClipped(*read, destination, m, finalPass + 16, {cx - rx, cy - ry, 2 * rx, 2 * ry});
  }
  releaseAll();
}

}  // namespace sky
