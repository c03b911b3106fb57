// Meshes: lit, unlit, transparent and vertex-coloured materials, drawn instanced.
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;

#ifdef VERTEX
in vec3 a_position;
in vec3 a_normal;
in vec4 a_colour;
in vec2 a_uv;
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_model3;
in vec4 a_tint;
uniform float u_vertexColourAmount;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_colour;
out vec2 v_uv;
out vec4 v_shadow;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(model) * a_normal;
  v_colour = mix(vec4(1.0), a_colour, u_vertexColourAmount) * a_tint;
  v_uv = a_uv;
  v_shadow = u_lightViewProjection * world;
  gl_Position = u_viewProjection * world;
}
#endif

#ifdef FRAGMENT
#include "common.glsl"
in vec3 v_world;
in vec3 v_normal;
in vec4 v_colour;
in vec2 v_uv;
in vec4 v_shadow;
uniform vec4 u_colour;
uniform int u_lit;
uniform float u_emission;
uniform sampler2D u_texture;
out vec4 fragColour;
void main() {
  vec4 albedo = u_colour * v_colour * texture(u_texture, v_uv);
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 colour = u_lit == 1 ? mix(Light(albedo.rgb, n, v_shadow), albedo.rgb, u_emission) : albedo.rgb;
  fragColour = vec4(Fog(colour, v_world, u_cameraPosition), albedo.a);
}
#endif
