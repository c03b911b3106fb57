// Height-field terrain: four ground layers (sand, grass, rock, snow) blended by per-sample weights and varied by a
// tiling detail texture that fades out at the base-map distance. PER_PIXEL (Medium and up): faceted by screen-space
// normals, lit and shadowed per pixel, each layer with its own detail pattern. Without it each corner is lit
// (smooth normals, no shadows) and the pixels only add one detail read and the fog.
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_terrainOrigin;
uniform vec4 u_layers[4];  // rgb colour, detail strength
uniform sampler2D u_detail;
uniform float u_basemapDistance;

// The detail texture repeats every this many metres.
const float kDetailTile = 48.0;

#ifdef PER_PIXEL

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
out vec4 fragColour;
void main() {
  // Flat facets: the normal of the triangle under this pixel, pointing up.
  vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
  if (n.y < 0.0) n = -n;
  if (v_skirt > 0.0) n = vec3(0.0, 1.0, 0.0);
  float d = distance(v_world, u_cameraPosition);
  float detailFade = 1.0 - clamp(d / max(u_basemapDistance, 1.0), 0.0, 1.0);
  vec4 noise = texture(u_detail, v_world.xz / kDetailTile) * 2.0 - 1.0;
  vec4 w = v_weights / max(dot(v_weights, vec4(1.0)), 0.0001);
  vec3 albedo = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    float vary = 1.0 + noise[i] * u_layers[i].a * detailFade;
    albedo += w[i] * u_layers[i].rgb * vary;
  }
  fragColour = vec4(Fog(Light(albedo, n, v_shadow), v_world, u_cameraPosition), 1.0);
}
#endif

#else  // lit per corner

uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColour;
uniform vec2 u_fog;

#ifdef VERTEX
in vec3 a_position;
in vec3 a_normal;
in vec4 a_colour;
out vec3 v_colour;
out vec2 v_detailUv;
out float v_detail;
out float v_fog;
void main() {
  vec4 world = vec4(a_position + u_terrainOrigin, 1.0);
  vec4 w = a_colour / max(dot(a_colour, vec4(1.0)), 0.0001);
  vec3 albedo = w.x * u_layers[0].rgb + w.y * u_layers[1].rgb + w.z * u_layers[2].rgb + w.w * u_layers[3].rgb;
  vec3 n = normalize(a_normal);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  v_colour = albedo * (ambient * 0.75 + u_sunColour * max(dot(n, u_toSun), 0.0) * 0.8);
  float d = distance(world.xyz, u_cameraPosition);
  float detailFade = 1.0 - clamp(d / max(u_basemapDistance, 1.0), 0.0, 1.0);
  v_detail = dot(w, vec4(u_layers[0].a, u_layers[1].a, u_layers[2].a, u_layers[3].a)) * detailFade;
  v_detailUv = world.xz / kDetailTile;
  float f = clamp((d - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
  v_fog = f * f * (3.0 - 2.0 * f);
  gl_Position = u_viewProjection * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_colour;
in vec2 v_detailUv;
in float v_detail;
in float v_fog;
out vec4 fragColour;
void main() {
  // The grass pattern for every layer: one read.
  float noise = texture(u_detail, v_detailUv).g * 2.0 - 1.0;
  fragColour = vec4(mix(v_colour * (1.0 + noise * v_detail), u_fogColour, v_fog), 1.0);
}
#endif

#endif
