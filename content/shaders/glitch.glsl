// Image effect: digital glitch. Bands of rows slide sideways and the colour channels split by _GlitchEffect
// (0 = clean, 1 = strong). Pass 1 first darkens each read as the lens-dirt effect would (_RadialAmount), so a
// dirt pass followed by a glitch pass costs one full-screen pass instead of two.
uniform float _GlitchEffect;
#if PASS == 1
#include "lens_edge.glsl"
#define READ(uv) LensEdge(textureLod(_MainTex, uv, 0.0).rgb, uv)
#else
#define READ(uv) textureLod(_MainTex, uv, 0.0).rgb
#endif

float Hash(float n) { return fract(sin(n * 91.3458) * 47453.5453); }

void main() {
  float band = floor(v_uv.y * 24.0);
  float shift = (Hash(band) - 0.5) * step(0.6, Hash(band + 7.0)) * 0.08 * _GlitchEffect;
  vec2 uv = vec2(v_uv.x + shift, v_uv.y);
  vec2 split = vec2(0.006 * _GlitchEffect, 0.0);
  fragColour = vec4(READ(uv + split).r, READ(uv).g, READ(uv - split).b, 1.0);
}
