// Image effect: colour grading through a look-up table (_LUT: 16 slices of 16 × 16 side by side, 256 × 16),
// blended in by _Contribution (0..1). It changes each pixel's colour alone, so it can ride on the pass before it
// (Colour).
uniform sampler2D _LUT;
uniform float _Contribution;

vec3 Grade(vec3 c) {
  float blue = clamp(c.b, 0.0, 1.0) * 15.0;
  float lo = floor(blue), hi = min(lo + 1.0, 15.0);
  vec2 inSlice = (clamp(c.rg, 0.0, 1.0) * 15.0 + 0.5) / vec2(256.0, 16.0);
  vec3 a = textureLod(_LUT, inSlice + vec2(lo / 16.0, 0.0), 0.0).rgb;
  vec3 b = textureLod(_LUT, inSlice + vec2(hi / 16.0, 0.0), 0.0).rgb;
  return mix(a, b, blue - lo);
}

vec4 Colour(vec4 c, vec2 uv) { return vec4(mix(c.rgb, Grade(c.rgb), clamp(_Contribution, 0.0, 1.0)), c.a); }

#ifndef FOLD_SNIPPET
void main() { fragColour = Colour(textureLod(_MainTex, v_uv, 0.0), v_uv); }
#endif
