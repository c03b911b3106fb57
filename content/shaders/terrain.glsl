// Height-field terrain: four ground layers blended by per-sample weights, faceted by screen-space normals,
// with a detail texture that fades out at the base-map distance.
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_terrainOrigin;

#ifdef VERTEX
in vec3 a_position;
in vec4 a_colour;
in vec2 a_uv;
out vec3 v_world;
out float v_skirt;
out vec4 v_weights;
out vec4 v_shadow;
void main() {
  vec4 world = vec4(a_position + u_terrainOrigin, 1.0);
  v_world = world.xyz;
  v_weights = a_colour;
  v_skirt = a_uv.x;
  v_shadow = u_lightViewProjection * world;
  gl_Position = u_viewProjection * world;
}
#endif

#ifdef FRAGMENT
#include "common.glsl"
in vec3 v_world;
in vec4 v_weights;
in vec4 v_shadow;
in float v_skirt;
uniform vec4 u_layers[4];  // rgb colour, detail strength
uniform sampler2D u_detail;
uniform float u_basemapDistance;
out vec4 fragColour;
void main() {
  // Flat facets: the normal of the triangle under this pixel, pointing up.
  vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
  if (n.y < 0.0) n = -n;
  if (v_skirt > 0.0) n = vec3(0.0, 1.0, 0.0);
  float d = distance(v_world, u_cameraPosition);
  float detailFade = 1.0 - clamp(d / max(u_basemapDistance, 1.0), 0.0, 1.0);
  vec4 noise = texture(u_detail, v_world.xz * 0.11) * 2.0 - 1.0;
  vec4 w = v_weights / max(dot(v_weights, vec4(1.0)), 0.0001);
  vec3 albedo = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    float vary = 1.0 + noise[i] * u_layers[i].a * detailFade;
    albedo += w[i] * u_layers[i].rgb * vary;
  }
  fragColour = vec4(Fog(Light(albedo, n, v_shadow), v_world, u_cameraPosition), 1.0);
}
#endif
