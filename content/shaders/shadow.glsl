// Depth of shadow casters as the sun sees them.
uniform mat4 u_viewProjection;

#ifdef VERTEX
in vec3 a_position;
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_model3;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
#endif
