// The sea and the lake: rings around the camera on the water's level, with waves in game time. Where the ground
// is shallow the colour turns to the shallows' and a band of surf runs up the shore; the sky is mirrored more at
// grazing angles, with a glint of the sun. PER_PIXEL (Medium and up) works the waves' normal, the depth and the
// surf out per pixel; without it each corner does, and the pixels only interpolate.
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_centre;     // the rings' centre on the water's level
uniform float u_time;      // game seconds
uniform vec2 u_wave;       // height in metres, speed in metres per second
uniform vec3 u_deep;
uniform vec3 u_shallow;
uniform vec3 u_foam;
uniform vec4 u_shore;      // the depth map's corner (x, z) and size (x, z) in metres
uniform sampler2D u_depth; // r: depth under the surface, 0..1 of u_mapDepth metres; 1 off the map
uniform float u_mapDepth;
uniform float u_shallowDepth;  // metres of water under which the colour is the deep one
uniform vec3 u_seabed;       // the sand showing through the shallows
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform vec3 u_ambientSky;
uniform vec3 u_fogColour;
uniform vec2 u_fog;

// Three wave trains crossing: the height and its slope along x and z.
vec3 Waves(vec2 p, float t) {
  const vec2 d1 = vec2(0.045, 0.021), d2 = vec2(-0.018, 0.052), d3 = vec2(0.13, -0.09);
  float s = u_wave.y * 6.2832;
  float a1 = dot(p, d1) - t * s * 0.05, a2 = dot(p, d2) - t * s * 0.04 + 1.3, a3 = dot(p, d3) - t * s * 0.11 + 0.7;
  float h = sin(a1) + sin(a2) + 0.35 * sin(a3);
  vec2 slope = cos(a1) * d1 + cos(a2) * d2 + 0.35 * cos(a3) * d3;
  return vec3(h, slope) * (u_wave.x * 0.5);
}

float Depth01(vec2 p) {
  vec2 uv = (p - u_shore.xy) / u_shore.zw;
  if (uv.x <= 0.0 || uv.y <= 0.0 || uv.x >= 1.0 || uv.y >= 1.0) return 1.0;
  return textureLod(u_depth, uv, 0.0).r;
}

// `fade` (1 near, 0 far) x: the waves' slope, y: the shallows and the surf, which far facets hundreds of metres
// wide would smear.
vec3 Shade(vec3 world, vec2 slope, float depth01, vec2 fade) {
  vec3 n = normalize(vec3(-slope.x * fade.x, 1.0, -slope.y * fade.x));
  vec3 toEye = normalize(u_cameraPosition - world);
  float metres = depth01 * u_mapDepth;
  float shallow = (1.0 - clamp(metres / u_shallowDepth, 0.0, 1.0)) * fade.y;
  vec3 body = mix(u_deep, u_shallow, shallow);
  body = mix(body, u_seabed, shallow * shallow * 0.4);  // clear water over sand
  body *= u_ambientSky * 0.75 + u_sunColour * (0.8 * max(dot(n, u_toSun), 0.0));
  // More of the sky at grazing angles (a cheap Schlick's term).
  float facing = clamp(dot(n, toEye), 0.0, 1.0);
  float f = 1.0 - facing, f2 = f * f;
  float fresnel = 0.04 + 0.66 * f2 * f2 * f;
  vec3 r = reflect(-toEye, n);
  vec3 sky = mix(u_horizon, u_zenith, sqrt(clamp(r.y, 0.0, 1.0)));
  vec3 colour = mix(body, sky, fresnel);
  float glint = max(dot(r, u_toSun), 0.0);
  glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint;  // ^32
  colour += u_sunColour * glint * 0.6;
  // Surf: a band where the water is under about a metre deep, breaking in and out towards the shore.
  float band = clamp((1.1 - metres) / 1.1, 0.0, 1.0);
  float breaking = 0.55 + 0.45 * sin(metres * 5.0 - u_time * 1.7 + world.x * 0.05);
  colour = mix(colour, u_foam, clamp(band * breaking * fade.y, 0.0, 1.0) * 0.85);
  float d = distance(world, u_cameraPosition);
  float fog = clamp((d - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
  return mix(colour, u_fogColour, fog * fog * (3.0 - 2.0 * fog));
}

#ifdef VERTEX
in vec3 a_position;
out vec3 v_world;
#ifdef PER_PIXEL
out vec2 v_fade;
#else
out vec3 v_colour;
#endif
void main() {
  vec3 world = vec3(u_centre.x + a_position.x, u_centre.y, u_centre.z + a_position.z);
  float ring = length(a_position.xz);
  // Waves fade out with distance, where they are too small to see and the facets are wide.
  vec2 fade = vec2(1.0 - clamp(ring / 400.0, 0.0, 1.0), 1.0 - clamp((ring - 700.0) / 900.0, 0.0, 1.0));
  vec3 w = Waves(world.xz, u_time);
  world.y += w.x * fade.x;
  v_world = world;
#ifdef PER_PIXEL
  v_fade = fade;
#else
  v_colour = Shade(world, w.yz, Depth01(world.xz), fade);
#endif
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 v_world;
#ifdef PER_PIXEL
in vec2 v_fade;
#else
in vec3 v_colour;
#endif
out vec4 fragColour;
void main() {
#ifdef PER_PIXEL
  vec3 w = Waves(v_world.xz, u_time);
  fragColour = vec4(Shade(v_world, w.yz, Depth01(v_world.xz), v_fade), 1.0);
#else
  fragColour = vec4(v_colour, 1.0);
#endif
}
#endif
