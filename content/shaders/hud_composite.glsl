// Lays the cached screen-sprite layer (premultiplied colour) over the picture, one unfiltered read per pixel;
// drawn with blending (one, one minus source alpha) over the tiles that hold sprites.
uniform mat4 u_projection;

#ifdef VERTEX
in vec3 a_position;
void main() { gl_Position = u_projection * vec4(a_position.xy, 0.0, 1.0); }
#endif

#ifdef FRAGMENT
uniform sampler2D u_layer;
out vec4 fragColour;
void main() { fragColour = texelFetch(u_layer, ivec2(gl_FragCoord.xy), 0); }
#endif
