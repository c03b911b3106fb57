// The sky: a dome of directions coloured per corner on the CPU (gradient, ground below the horizon, the sun's
// glow and disc). Drawn after the opaque world on the far plane, so only uncovered pixels pay for it, and each
// of those only interpolates a colour.
uniform mat4 u_viewRotationProjection;  // the view without its translation

#ifdef VERTEX
in vec3 a_position;
in vec4 a_colour;
out vec3 v_colour;
void main() {
  vec4 p = u_viewRotationProjection * vec4(a_position, 1.0);
  gl_Position = p.xyww;  // on the far plane
  v_colour = a_colour.rgb;
}
#endif

#ifdef FRAGMENT
in vec3 v_colour;
out vec4 fragColour;
void main() { fragColour = vec4(v_colour, 1.0); }
#endif
