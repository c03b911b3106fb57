// The grey-out radial blur, the bloom and the blur-dirt-glitch effect drawn together (content/shaders/
// image_chain.glsl) when a camera has two or more of them one after another, in that order, with their stock
// shaders. Each alone draws a few full-size passes; together their blurs merge into one set of taps at half
// size, the bloom's levels come from that picture in two small passes, one half-size pass lays bloom, fringe and
// the glitch's channel split together, and the one pass at the output's size reads one filtered value per
// pixel.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <span>

#include "platform/render/PostEffects.h"

namespace sky {

class RadialBlur;
class BloomEffect;
class PostEffects;

class MergedChain {
 public:
  // The run that starts at `first` and goes on into `next`: how many of `next` it takes (0: no merged drawing).
  static size_t Plan(render::PostEffect& first, std::span<render::PostEffect* const> next);
  // Draws `first` and the `merged` effects after it (as Plan took them) from source to destination.
  static void Render(render::PostEffect& first, std::span<render::PostEffect* const> merged,
                     render::PostContext& context, const render::RenderTarget& source,
                     render::RenderTarget& destination);

  // Where along the way to the centre the merged blur reads (as a share of the way, `step` apart) and how much
  // each read weighs: the grey-out blur's taps (amount a1, n1 taps) under the chain's blur (a2, n2), as one
  // blur of the source. n = 1 is no blur.
  struct Taps {
    int count = 1;
    float step = 0;
    std::array<float, 16> weights{1};
  };
  static Taps MergeTaps(float a1, int n1, float a2, int n2);
  static constexpr int kMaxBloomLevels = 4;  // more levels draw each effect on its own
};

}  // namespace sky
