// Image effect: a plain copy (scaling with bilinear filtering).
void main() { fragColour = texture(_MainTex, v_uv); }
