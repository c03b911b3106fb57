// Sun, ambient, shadow and fog shared by the world's shaders (pasted in by the renderer's #include).
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform int u_shadows;
uniform float u_shadowStrength;
uniform int u_shadowTaps;  // 1 or 4 filtered comparisons per pixel
uniform highp sampler2DShadow u_shadowMap;
uniform vec3 u_fogColour;
uniform vec2 u_fog;  // start, end in metres

float SunVisibility(vec4 shadowPosition, float facing) {
  if (u_shadows == 0 || facing <= 0.0) return 1.0;
  vec3 p = shadowPosition.xyz / shadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015;
  // One comparison (of the nearest texel) for the middle levels; the higher ones soften edges with four filtered.
  if (u_shadowTaps == 1) return mix(1.0 - u_shadowStrength, 1.0, texture(u_shadowMap, vec3(p.xy, p.z - bias)));
  vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
  float lit = 0.0;
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return mix(1.0 - u_shadowStrength, 1.0, lit * 0.25);
}

vec3 Light(vec3 albedo, vec3 normal, vec4 shadowPosition) {
  float facing = dot(normal, u_toSun);
  float sun = max(facing, 0.0) * SunVisibility(shadowPosition, facing);
  vec3 ambient = mix(u_ambientGround, u_ambientSky, normal.y * 0.5 + 0.5);
  return albedo * (ambient * 0.75 + u_sunColour * sun * 0.8);
}

vec3 Fog(vec3 colour, vec3 worldPosition, vec3 cameraPosition) {
  float d = distance(worldPosition, cameraPosition);
  float f = clamp((d - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
  return mix(colour, u_fogColour, f * f * (3.0 - 2.0 * f));
}
