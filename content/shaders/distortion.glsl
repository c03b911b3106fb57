// Image effect: a gentle wavy distortion (heat haze, underwater); it takes no values. Its one read only moves,
// so it can ride on the pass before it (Warp).
vec2 Warp(vec2 uv) { return uv + vec2(sin(uv.y * 40.0), cos(uv.x * 34.0)) * 0.003; }

#ifndef FOLD_SNIPPET
void main() { fragColour = textureLod(_MainTex, Warp(v_uv), 0.0); }
#endif
