// The cached screen-sprite layer (premultiplied colour) on the picture, one unfiltered read per pixel. LAYER
// alone: drawn with blending (one, one minus source alpha) over the tiles that hold sprites. WORLD: the world's
// smaller picture scaled up (filtered) in the same pass, under the layer with LAYER, alone without it.
uniform mat4 u_projection;

#ifdef VERTEX
in vec3 a_position;
void main() { gl_Position = u_projection * vec4(a_position.xy, 0.0, 1.0); }
#endif

#ifdef FRAGMENT
uniform sampler2D u_layer;
uniform sampler2D u_world;
uniform vec2 u_outputSize;
out vec4 fragColour;
void main() {
#ifdef WORLD
  vec4 world = textureLod(u_world, gl_FragCoord.xy / u_outputSize, 0.0);
#ifdef LAYER
  vec4 hud = texelFetch(u_layer, ivec2(gl_FragCoord.xy), 0);
  fragColour = hud + world * (1.0 - hud.a);
#else
  fragColour = world;
#endif
#else
  fragColour = texelFetch(u_layer, ivec2(gl_FragCoord.xy), 0);
#endif
}
#endif
