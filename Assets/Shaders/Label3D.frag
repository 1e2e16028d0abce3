in vec2 v_uv;
in float v_alpha;

uniform sampler2D u_texture;

layout(location = 0) out vec4 frag_colour;

void main() {
    vec4 texel = texture(u_texture, v_uv);
    if (texel.a * v_alpha < 0.01)
        discard;
    frag_colour = vec4(texel.rgb, texel.a * v_alpha);
}
