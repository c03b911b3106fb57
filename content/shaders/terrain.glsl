// Height-field terrain: four ground layers (sand, grass, rock, snow) blended by per-sample weights and varied by a
// tiling detail texture that fades out at the base-map distance. Each corner works out its colour and its light;
// each facet keeps the light of its first corner (the faceted look, for nothing), and the pixels only add the
// detail, the sun's shadow and the fog. PER_PIXEL (Medium and up) varies each layer by its own detail pattern and
// reads the shadow map; without it one pattern serves every layer and there is no shadow.
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_terrainOrigin;
uniform vec4 u_layers[4];  // rgb colour, detail strength
uniform sampler2D u_detail;
uniform float u_basemapDistance;

// The detail texture repeats every this many metres.
const float kDetailTile = 48.0;

#ifdef VERTEX
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec2 u_fog;
in vec3 a_position;
in vec3 a_normal;
in vec4 a_colour;
in vec2 a_uv;
out vec3 v_albedo;
flat out vec3 v_ambient;
flat out vec3 v_sun;
out vec2 v_detailUv;
out vec4 v_detail;  // per layer: weight × strength × fade
out float v_fog;
#ifdef PER_PIXEL
out vec4 v_shadow;
#endif
void main() {
  vec4 world = vec4(a_position + u_terrainOrigin, 1.0);
  vec4 w = a_colour / max(dot(a_colour, vec4(1.0)), 0.0001);
  v_albedo = w.x * u_layers[0].rgb + w.y * u_layers[1].rgb + w.z * u_layers[2].rgb + w.w * u_layers[3].rgb;
  // Skirts hang in the cracks between levels; lit as flat ground they read as the gap's floor.
  vec3 n = a_uv.x > 0.0 ? vec3(0.0, 1.0, 0.0) : normalize(a_normal);
  v_ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) * 0.75;
  v_sun = u_sunColour * (max(dot(n, u_toSun), 0.0) * 0.8);
  float d = distance(world.xyz, u_cameraPosition);
  float detailFade = 1.0 - clamp(d / max(u_basemapDistance, 1.0), 0.0, 1.0);
  v_detail = w * vec4(u_layers[0].a, u_layers[1].a, u_layers[2].a, u_layers[3].a) * detailFade;
  v_detailUv = world.xz / kDetailTile;
  float f = clamp((d - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
  v_fog = f * f * (3.0 - 2.0 * f);
#ifdef PER_PIXEL
  v_shadow = u_lightViewProjection * world;
#endif
  gl_Position = u_viewProjection * world;
}
#endif

#ifdef FRAGMENT
#ifdef PER_PIXEL
#include "common.glsl"
#else
uniform vec3 u_fogColour;
#endif
in vec3 v_albedo;
flat in vec3 v_ambient;
flat in vec3 v_sun;
in vec2 v_detailUv;
in vec4 v_detail;
in float v_fog;
#ifdef PER_PIXEL
in vec4 v_shadow;
#endif
out vec4 fragColour;
void main() {
#ifdef PER_PIXEL
  vec4 noise = texture(u_detail, v_detailUv) * 2.0 - 1.0;
  vec3 albedo = v_albedo * (1.0 + dot(noise, v_detail));
  vec3 light = v_ambient + v_sun * SunVisibility(v_shadow, 1.0);
#else
  float noise = texture(u_detail, v_detailUv).g * 2.0 - 1.0;  // the grass pattern for every layer
  vec3 albedo = v_albedo * (1.0 + noise * dot(v_detail, vec4(1.0)));
  vec3 light = v_ambient + v_sun;
#endif
  fragColour = vec4(mix(albedo * light, u_fogColour, v_fog), 1.0);
}
#endif
