// Image effect: digital glitch. Bands of rows slide sideways and the colour channels split by _GlitchEffect
// (0 = clean, 1 = strong). Pass 1 first darkens each read as the lens-dirt effect would (_RadialAmount), so a
// dirt pass followed by a glitch pass costs one full-screen pass instead of two. The merged chain
// (image_chain.glsl) uses its functions, without its main (EFFECT_PIECES).
uniform float _GlitchEffect;
#include "lens_edge.glsl"

// A fixed value in 0..1 for a whole number n. Integer mixing picks the same bands on every GPU (a sine hash
// depends on how precisely sin is worked out) and costs the software rasteriser less than a sine per pixel.
float Hash(float n) {
  uint h = uint(int(n)) * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  return float(h & 0xFFFFu) / 65535.0;
}

// Where the pixel at uv reads: its band of rows slid sideways.
vec2 GlitchUv(vec2 uv) {
  float band = floor(uv.y * 24.0);
  float shift = (Hash(band) - 0.5) * step(0.6, Hash(band + 7.0)) * 0.08 * _GlitchEffect;
  return vec2(uv.x + shift, uv.y);
}

// Red reads this far to the right of that place, blue as far to the left.
vec2 GlitchSplit() { return vec2(0.006 * _GlitchEffect, 0.0); }

#ifndef EFFECT_PIECES
#if PASS == 1
#define READ(uv) LensEdge(textureLod(_MainTex, uv, 0.0).rgb, uv)
#else
#define READ(uv) textureLod(_MainTex, uv, 0.0).rgb
#endif

void main() {
  vec2 uv = GlitchUv(v_uv);
  vec2 split = GlitchSplit();
  fragColour = vec4(READ(uv + split).r, READ(uv).g, READ(uv - split).b, 1.0);
}
#endif
