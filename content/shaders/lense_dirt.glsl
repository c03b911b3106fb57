// Image effect: lens dirt and darkened corners, growing towards the edges by _RadialAmount (0..1).
uniform float _RadialAmount;

void main() {
  vec4 c = texture(_MainTex, v_uv);
  float r = length(v_uv - 0.5) * 1.41421;
  float edge = smoothstep(0.35, 1.0, r) * clamp(_RadialAmount, 0.0, 1.0);
  fragColour = vec4(c.rgb * (1.0 - 0.6 * edge) + vec3(0.05, 0.045, 0.035) * edge, c.a);
}
