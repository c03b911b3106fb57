// The sky: a grid over the screen and a fan for the sun's disc, coloured per corner on the CPU (gradient, ground
// below the horizon, the sun's glow). Drawn after the opaque world on the far plane, so only uncovered pixels pay
// for it, and each of those only interpolates a colour.

#ifdef VERTEX
in vec3 a_position;  // clip x, y, w
in vec4 a_colour;
out vec3 v_colour;
void main() {
  gl_Position = vec4(a_position.xy, a_position.z, a_position.z);  // on the far plane
  v_colour = a_colour.rgb;
}
#endif

#ifdef FRAGMENT
in vec3 v_colour;
out vec4 fragColour;
void main() { fragColour = vec4(v_colour, 1.0); }
#endif
