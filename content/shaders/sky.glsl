// The sky: a gradient from the horizon to the zenith, the ground colour below, and a soft sun.
uniform mat4 u_inverseViewProjection;

#ifdef VERTEX
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_ndc = p * 2.0 - 1.0;
  gl_Position = vec4(v_ndc, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_ndc;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
out vec4 fragColour;
void main() {
  vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  vec3 colour = dir.y >= 0.0 ? mix(u_horizon, u_zenith, pow(dir.y, 0.55))
                             : mix(u_horizon, u_ground, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, u_toSun), 0.0);
  colour += u_sunColour * (pow(sun, 900.0) * 1.2 + pow(sun, 12.0) * 0.12);
  fragColour = vec4(colour, 1.0);
}
#endif
