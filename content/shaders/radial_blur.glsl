// Image effect: radial blur towards the centre plus grey-out.
// _EffectAmount: blur strength (0 = sharp); _Samples: blur taps; _EffectGrayAmount: 0 colour .. 1 grey.
uniform float _EffectAmount;
uniform float _EffectGrayAmount;
uniform int _Samples;
void main() {
  vec2 toCentre = vec2(0.5) - v_uv;
  int samples = clamp(_Samples, 1, 32);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 32; ++i) {
    if (i >= samples) break;
    float t = samples > 1 ? float(i) / float(samples - 1) : 0.0;
    sum += texture(_MainTex, v_uv + toCentre * t * _EffectAmount);
  }
  vec4 colour = sum / float(samples);
  float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
  fragColour = vec4(mix(colour.rgb, vec3(grey), clamp(_EffectGrayAmount, 0.0, 1.0)), colour.a);
}
