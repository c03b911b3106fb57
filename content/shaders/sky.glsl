// The sky: a gradient from the horizon to the zenith, the ground colour below, and a soft sun. Drawn after
// the opaque world, so only uncovered pixels pay for it; the view ray is made per corner and interpolated.
uniform mat4 u_inverseViewProjection;

#ifdef VERTEX
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = p * 2.0 - 1.0;
  // With the view's translation removed, the far-plane point is a direction and varies linearly on screen.
  vec4 far = u_inverseViewProjection * vec4(ndc, 1.0, 1.0);
  v_ray = far.xyz / far.w;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
out vec4 fragColour;
void main() {
  vec3 dir = normalize(v_ray);
  vec3 colour = dir.y >= 0.0 ? mix(u_horizon, u_zenith, sqrt(dir.y))
                             : mix(u_horizon, u_ground, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, u_toSun), 0.0);
  float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4;
  colour += u_sunColour * (smoothstep(0.9990, 0.9997, sun) * 1.2 + s8 * s4 * 0.12);
  fragColour = vec4(colour, 1.0);
}
#endif
