// Screen sprites and signed-distance-field text, in pixels.
uniform mat4 u_projection;

#ifdef VERTEX
in vec3 a_position;
in vec4 a_colour;
in vec2 a_uv;
out vec4 v_colour;
out vec2 v_uv;
void main() {
  v_colour = a_colour;
  v_uv = a_uv;
  gl_Position = u_projection * vec4(a_position.xy, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec4 v_colour;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform int u_distanceField;
out vec4 fragColour;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (u_distanceField == 1) {
    // The glyph's edge sits at half; the smoothing width follows the on-screen scale.
    float d = t.a;
    float w = max(fwidth(d) * 0.7, 0.01);
    fragColour = vec4(v_colour.rgb, v_colour.a * smoothstep(0.5 - w, 0.5 + w, d));
  } else {
    fragColour = v_colour * t;
  }
}
#endif
