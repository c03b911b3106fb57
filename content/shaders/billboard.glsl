// Lines and particles: camera-facing quads built on the CPU; the shape comes in normal.z.
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;

#ifdef VERTEX
in vec3 a_position;
in vec3 a_normal;
in vec4 a_colour;
out vec3 v_world;
out vec3 v_corner;
out vec4 v_colour;
void main() {
  v_world = a_position;
  v_corner = a_normal;
  v_colour = a_colour;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 v_world;
in vec3 v_corner;
in vec4 v_colour;
uniform vec3 u_fogColour;
uniform vec2 u_fog;
out vec4 fragColour;
void main() {
  float alpha = v_colour.a;
  if (v_corner.z > 0.5 && v_corner.z < 1.5) {  // soft round puff
    float r = length(v_corner.xy);
    alpha *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.6;
  }
  if (alpha <= 0.003) discard;
  float d = distance(v_world, u_cameraPosition);
  float f = clamp((d - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
  fragColour = vec4(mix(v_colour.rgb, u_fogColour, f), min(alpha, 1.0));
}
#endif
