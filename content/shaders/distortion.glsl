// Image effect: a gentle wavy distortion (heat haze, underwater); it takes no values.
void main() {
  vec2 wave = vec2(sin(v_uv.y * 40.0), cos(v_uv.x * 34.0)) * 0.003;
  fragColour = textureLod(_MainTex, v_uv + wave, 0.0);
}
