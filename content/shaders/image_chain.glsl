// Image effect: the grey-out radial blur, the bloom and the blur-dirt-glitch effect drawn together in few passes
// (the effects' own shaders supply the math). Every full-size read costs the software rasteriser about as much as
// the pass itself, so what is blurry is worked out at half size and the one pass at the output's size reads one
// filtered value per pixel:
//   1-16    the blurs of the run merged into one set of taps (PASS taps along the way to the centre, spaced
//           _TapStep, weighted _W0.._W3) with the grey-out, from the source into a half-size picture;
//   20      bloom level 1 from that picture (4 reads, thresholded); 21 level 2 from it (16 reads: an 8 x 8 box);
//   30      levels 1 and 2 summed at level 1's size; 31 the same with level 3's wider glow (read from level 2);
//   100-147 (half size) the blurred picture plus the bloom with its fringe and dirt, each channel read where the
//           glitch will read it, so the last pass needs one read: +1 channel split, +2 the blurred picture under
//           the bloom, +4 lens dirt texture, +8 the chain's darkened corners, +16 x glow: 0 level 0 alone,
//           1 level 1 at _BloomRect in _BloomTex, 2 the summed levels in _BloomTex;
//   200-231 (output) the glitch's bands, the dirt's darkened corners and the picture: +1 glitch, +2 dirt,
//           +4 x mode: 0 the prepared picture, 1 the blurred half-size picture per channel, 2 the sharp source
//           per channel with the grey-out, 3 as 2 plus the prepared bloom (_BloomTex); +16 (modes 0 and 1, drawn
//           again around the centre only) the sharp source (_SourceTex) mixed back where the blurs spread less
//           than the half-size picture's texels: _SharpReach is their spread per pixel from the centre.
#define EFFECT_PIECES 1
#include "radial_blur.glsl"
#include "bloom.glsl"
#include "glitch.glsl"

uniform float _TapStep;
uniform vec4 _W0;
uniform vec4 _W1;
uniform vec4 _W2;
uniform vec4 _W3;
uniform sampler2D _HalfTex;   // the half-size picture (pass 40-55: also _MainTex)
uniform sampler2D _BloomTex;  // the coarser bloom levels (or the prepared bloom, pass 60-75)
uniform vec4 _BloomRect;      // where in _BloomTex: offset and size, as shares of its size
uniform vec4 _LevelRect;      // pass 30-31: where level 2 is in _MainTex
uniform float _SharpReach;   // with _SourceTex (bloom.glsl): the sharp source, passes 216-223
uniform vec4 _OutputSize;     // width, height of the output in pixels

float TapWeight(int k) {
  vec4 w = k < 4 ? _W0 : (k < 8 ? _W1 : (k < 12 ? _W2 : _W3));
  return w[k - (k / 4) * 4];
}

// A filtered read of one picture of several side by side, clamped at that picture's edges.
vec3 ReadRegion(sampler2D t, vec4 rect, vec2 uv) {
  vec2 texel = 0.5 / (rect.zw * vec2(textureSize(t, 0)));
  return textureLod(t, rect.xy + clamp(uv, texel, 1.0 - texel) * rect.zw, 0.0).rgb;
}

vec3 Half(vec2 uv) { return textureLod(_MainTex, uv, 0.0).rgb; }
vec3 Level0(vec2 uv) { return Threshold(Half(uv)); }

// The bloom's levels summed at one place (before tint and intensity).
vec3 Glow(vec2 uv) {
#if PASS >= 100 && PASS < 148 && (PASS - 100) / 16 == 1
  return Level0(uv) + ReadRegion(_BloomTex, _BloomRect, uv);
#elif PASS >= 100 && PASS < 148 && (PASS - 100) / 16 == 2
  return Level0(uv) + textureLod(_BloomTex, uv, 0.0).rgb;
#else
  return Level0(uv);
#endif
}

void main() {
#if PASS >= 1 && PASS <= 16
  vec4 sum = vec4(0.0);
  for (int k = 0; k < PASS; ++k)
    sum += TapWeight(k) * textureLod(_MainTex, v_uv + (vec2(0.5) - v_uv) * (_TapStep * float(k)), 0.0);
  fragColour = vec4(Colour(sum, v_uv).rgb, 1.0);
#elif PASS == 20 || PASS == 21
  vec2 o = _MainTex_TexelSize.xy;
  vec3 sum = vec3(0.0);
#if PASS == 20
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) sum += Level0(v_uv + o * vec2(float(x * 2 - 1), float(y * 2 - 1)));
  fragColour = vec4(sum * 0.25, 1.0);
#else
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sum += Level0(v_uv + o * vec2(float(x * 2 - 3), float(y * 2 - 3)));
  fragColour = vec4(sum * (1.0 / 16.0), 1.0);
#endif
#elif PASS == 30 || PASS == 31
  // Level 1 sits at the atlas's corner at this picture's size; level 2 is drawn up as the bloom's up-sampling
  // pass would (four reads half a texel apart).
  vec3 sum = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).rgb;
  vec2 o = 0.5 / (_LevelRect.zw * vec2(textureSize(_MainTex, 0)));
  vec3 up = ReadRegion(_MainTex, _LevelRect, v_uv + vec2(-o.x, -o.y)) +
            ReadRegion(_MainTex, _LevelRect, v_uv + vec2(o.x, -o.y)) +
            ReadRegion(_MainTex, _LevelRect, v_uv + vec2(-o.x, o.y)) + ReadRegion(_MainTex, _LevelRect, v_uv + o);
  sum += up * 0.25;
#if PASS == 31
  // Level 3 is a box of level 2 drawn up twice: about 1.8 of level 2's texels wide; a centre read and four
  // 1.6 texels out give that width without gaps.
  vec2 w = o * 3.2;
  sum += 0.2 * (ReadRegion(_MainTex, _LevelRect, v_uv) + ReadRegion(_MainTex, _LevelRect, v_uv + vec2(-w.x, -w.y)) +
                ReadRegion(_MainTex, _LevelRect, v_uv + vec2(w.x, -w.y)) +
                ReadRegion(_MainTex, _LevelRect, v_uv + vec2(-w.x, w.y)) + ReadRegion(_MainTex, _LevelRect, v_uv + w));
#endif
  fragColour = vec4(sum, 1.0);
#elif PASS >= 100 && PASS < 148
#define BIT(n) ((PASS - 100) / n - ((PASS - 100) / (n * 2)) * 2 == 1)
#if BIT(1)
  vec2 s = GlitchSplit();
#else
  vec2 s = vec2(0.0);
#endif
  vec2 pr = v_uv + s, pb = v_uv - s;
  vec3 c = vec3(Glow(pr + FringeOffset(pr)).r, Glow(v_uv).g, Glow(pb - FringeOffset(pb)).b);
  c *= _Intensity * _Color.rgb;
#if BIT(4)
  c *= DirtGain(v_uv);
#endif
#if BIT(2) && BIT(1)
  c += vec3(Half(pr).r, Half(v_uv).g, Half(pb).b);
#elif BIT(2)
  c += Half(v_uv);
#endif
#if BIT(8)
  // The bloom's own picture held no more than white before the dirt darkened it.
  c = min(c, vec3(1.0));
  c = vec3(LensEdge(c, pr).r, LensEdge(c, v_uv).g, LensEdge(c, pb).b);
#endif
  fragColour = vec4(c, 1.0);
#elif PASS >= 200 && PASS < 232
#define GLITCH ((PASS - 200) - ((PASS - 200) / 2) * 2 == 1)
#define EDGE ((PASS - 200) / 2 - ((PASS - 200) / 4) * 2 == 1)
#define MODE ((PASS - 200) / 4 - ((PASS - 200) / 16) * 4)
#define SHARP ((PASS - 200) / 16 == 1)
#if GLITCH
  vec2 uv = GlitchUv(v_uv);
  vec2 s = GlitchSplit();
#else
  vec2 uv = v_uv;
  vec2 s = vec2(0.0);
#endif
#if MODE == 0
  vec3 c = textureLod(_MainTex, uv, 0.0).rgb;
#elif MODE == 1 && GLITCH
  vec3 c = vec3(textureLod(_MainTex, uv + s, 0.0).r, textureLod(_MainTex, uv, 0.0).g,
                textureLod(_MainTex, uv - s, 0.0).b);
#elif MODE == 1
  vec3 c = textureLod(_MainTex, uv, 0.0).rgb;
#elif GLITCH
  vec3 c = vec3(Colour(textureLod(_MainTex, uv + s, 0.0), uv).r, Colour(textureLod(_MainTex, uv, 0.0), uv).g,
                Colour(textureLod(_MainTex, uv - s, 0.0), uv).b);
#else
  vec3 c = Colour(textureLod(_MainTex, uv, 0.0), uv).rgb;
#endif
#if MODE == 3
  c += textureLod(_BloomTex, uv, 0.0).rgb;
#endif
#if SHARP
  // How far the blurs spread where the pixel reads (a band the glitch slid reads along the row).
  float sharp = 1.0 - smoothstep(1.0, 3.0, _SharpReach * length((uv - 0.5) * _OutputSize.xy));
  vec3 fine = vec3(Colour(textureLod(_SourceTex, uv + s, 0.0), uv).r, Colour(textureLod(_SourceTex, uv, 0.0), uv).g,
                   Colour(textureLod(_SourceTex, uv - s, 0.0), uv).b);
#if MODE == 1
  c = mix(c, fine, sharp);
#else
  // The prepared picture holds the half-size picture under the bloom, darkened at the corners: swap it.
  vec3 coarse = vec3(textureLod(_HalfTex, uv + s, 0.0).r, textureLod(_HalfTex, uv, 0.0).g,
                     textureLod(_HalfTex, uv - s, 0.0).b);
  vec3 gain = vec3(LensEdge(vec3(1.0), uv + s).r - LensEdge(vec3(0.0), uv + s).r,
                   LensEdge(vec3(1.0), uv).g - LensEdge(vec3(0.0), uv).g,
                   LensEdge(vec3(1.0), uv - s).b - LensEdge(vec3(0.0), uv - s).b);
  c += sharp * gain * (fine - coarse);
#endif
#endif
#if EDGE
  c = vec3(LensEdge(c, uv + s).r, LensEdge(c, uv).g, LensEdge(c, uv - s).b);
#endif
  fragColour = vec4(c, 1.0);
#else
  fragColour = textureLod(_MainTex, v_uv, 0.0);
#endif
}
