// Image effect: lens dirt and darkened corners, growing towards the edges by _RadialAmount (0..1).
#include "lens_edge.glsl"

void main() {
  vec4 c = textureLod(_MainTex, v_uv, 0.0);
  fragColour = vec4(LensEdge(c.rgb, v_uv), c.a);
}
