// Image effect: progressive bloom. Passes: 0 threshold and box down-sample, 1 box down-sample,
// 2 box up-sample (drawn additively over the finer level), 3 bloom over the source (_SourceTex) with tint,
// chromatic fringe and lens dirt, 4 the bloom alone, 5 as 3 without dirt (one read fewer per pixel). Reads take level 0 (textureLod): the pictures have no
// mipmaps, and the software rasteriser skips the level-of-detail work.
// The merged chain (image_chain.glsl) uses its functions, without its main (EFFECT_PIECES).
// _Filter = (threshold, threshold - knee, 2 * knee, 0.25 / (knee + 0.00001)); _Intensity is linear.
uniform vec4 _Filter;
uniform float _Intensity;
uniform float _Chromatic;
uniform vec4 _Color;
uniform float _Radius;
uniform float _Hardness;
uniform sampler2D _SourceTex;
uniform sampler2D _LenseTex;

vec3 Box(vec2 uv, float spread) {
  vec2 o = _MainTex_TexelSize.xy * spread;
  return (textureLod(_MainTex, uv + vec2(-o.x, -o.y), 0.0).rgb + textureLod(_MainTex, uv + vec2(o.x, -o.y), 0.0).rgb +
          textureLod(_MainTex, uv + vec2(-o.x, o.y), 0.0).rgb + textureLod(_MainTex, uv + vec2(o.x, o.y), 0.0).rgb) *
         0.25;
}

vec3 Threshold(vec3 c) {
  // Bright parts pass; the knee eases the cut so the bloom does not pop in.
  float brightness = max(c.r, max(c.g, c.b));
  float soft = clamp(brightness - _Filter.y, 0.0, _Filter.z);
  soft = soft * soft * _Filter.w;
  float keep = max(soft, brightness - _Filter.x) / max(brightness, 0.00001);
  return c * keep;
}

// Colour fringes: red and blue bloom sampled this far towards and away from the centre.
vec2 FringeOffset(vec2 uv) { return (uv - 0.5) * _Chromatic * 0.01; }

// What the bloom is multiplied by where the lens dirt shows (towards the edges).
vec3 DirtGain(vec2 uv) {
  float edge = pow(clamp(length(uv - 0.5) * 2.0 / max(_Radius, 0.001), 0.0, 1.0), max(_Hardness, 0.001));
  return 1.0 + textureLod(_LenseTex, uv, 0.0).rgb * edge;
}

vec3 Fringed(vec2 uv) {
  // The bloom is half the output's size and already blurred, so one filtered read per channel is smooth enough
  // at full size.
  vec2 fromCentre = FringeOffset(uv);
  vec3 bloom = vec3(textureLod(_MainTex, uv + fromCentre, 0.0).r, textureLod(_MainTex, uv, 0.0).g,
                    textureLod(_MainTex, uv - fromCentre, 0.0).b);
  return bloom * _Intensity * _Color.rgb;
}

vec3 OverSource(vec3 bloom) {
#if PASS == 5
  return textureLod(_SourceTex, v_uv, 0.0).rgb + bloom;
#endif
  return textureLod(_SourceTex, v_uv, 0.0).rgb + bloom * DirtGain(v_uv);
}

#ifndef EFFECT_PIECES
void main() {
#if PASS == 0
  fragColour = vec4(Threshold(Box(v_uv, 1.0)), 1.0);
#elif PASS == 1
  fragColour = vec4(Box(v_uv, 1.0), 1.0);
#elif PASS == 2
  fragColour = vec4(Box(v_uv, 0.5), 1.0);
#elif PASS == 3 || PASS == 5
  fragColour = vec4(OverSource(Fringed(v_uv)), 1.0);
#else
  fragColour = vec4(Fringed(v_uv), 1.0);
#endif
}
#endif
