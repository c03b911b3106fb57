// Image effect: a plain copy (scaling with bilinear filtering).
void main() { fragColour = textureLod(_MainTex, v_uv, 0.0); }
