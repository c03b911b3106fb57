// Image effect: digital glitch. Bands of rows slide sideways and the colour channels split by _GlitchEffect
// (0 = clean, 1 = strong).
uniform float _GlitchEffect;

float Hash(float n) { return fract(sin(n * 91.3458) * 47453.5453); }

void main() {
  float band = floor(v_uv.y * 24.0);
  float shift = (Hash(band) - 0.5) * step(0.6, Hash(band + 7.0)) * 0.08 * _GlitchEffect;
  vec2 uv = vec2(v_uv.x + shift, v_uv.y);
  float split = 0.006 * _GlitchEffect;
  fragColour = vec4(texture(_MainTex, uv + vec2(split, 0.0)).r, texture(_MainTex, uv).g,
                    texture(_MainTex, uv - vec2(split, 0.0)).b, 1.0);
}
