// Image effect: radial blur towards the centre plus grey-out.
// _EffectAmount: blur strength (0 = sharp); _EffectGrayAmount: 0 colour .. 1 grey. PASS is the number of blur
// taps (1 = grey-out alone): a loop of fixed length unrolls, where one bounded by a uniform costs the software
// rasteriser several times as much. Without blur it changes each pixel's colour alone (grey-out), and then it
// can ride on the pass before it (Colour).
uniform float _EffectAmount;
uniform float _EffectGrayAmount;

vec4 Colour(vec4 colour, vec2 uv) {
  float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
  return vec4(mix(colour.rgb, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), colour.a);
}

#if !defined(FOLD_SNIPPET) && !defined(EFFECT_PIECES)
void main() {
#if PASS <= 1
  vec4 colour = textureLod(_MainTex, v_uv, 0.0);
#else
  vec2 stride = (vec2(0.5) - v_uv) * (_EffectAmount / float(PASS - 1));
  vec4 sum = vec4(0.0);
  for (int i = 0; i < PASS; ++i) sum += textureLod(_MainTex, v_uv + stride * float(i), 0.0);
  vec4 colour = sum * (1.0 / float(PASS));
#endif
  fragColour = Colour(colour, v_uv);
}
#endif
