// Image effect: lens dirt and darkened corners, growing towards the edges by _RadialAmount (0..1). It changes
// each pixel's colour alone, so it can ride on the pass before it (Colour).
#include "lens_edge.glsl"

vec4 Colour(vec4 c, vec2 uv) { return vec4(LensEdge(c.rgb, uv), c.a); }

#ifndef FOLD_SNIPPET
void main() { fragColour = Colour(textureLod(_MainTex, v_uv, 0.0), v_uv); }
#endif
