// Image effect: a gentle wavy distortion (heat haze, underwater); it takes no values. Its one read only moves,
// so it can ride on the pass before it (Warp).
// A sine wave from a parabola, within 0.2% of its height: the warp moves pixels by a few pixels, and the
// built-in sine costs the software rasteriser several times as much per pixel.
float Wave(float x) {
  float s = 2.0 * fract(x * 0.1591549) - 1.0;  // where x is in its period, -1..1
  float y = 4.0 * s * (1.0 - abs(s));
  return -(y + 0.225 * y * (abs(y) - 1.0));
}

vec2 Warp(vec2 uv) { return uv + vec2(Wave(uv.y * 40.0), Wave(uv.x * 34.0 + 1.5707963)) * 0.003; }

#ifndef FOLD_SNIPPET
void main() { fragColour = textureLod(_MainTex, Warp(v_uv), 0.0); }
#endif
