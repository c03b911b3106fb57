// Lens dirt and darkened corners as a function, shared by the dirt effect and the glitch pass that folds the
// dirt in. _RadialAmount (0..1) grows the effect towards the edges.
uniform float _RadialAmount;

vec3 LensEdge(vec3 c, vec2 uv) {
  float r = length(uv - 0.5) * 1.41421;
  float edge = smoothstep(0.35, 1.0, r) * clamp(_RadialAmount, 0.0, 1.0);
  return c * (1.0 - 0.6 * edge) + vec3(0.05, 0.045, 0.035) * edge;
}
