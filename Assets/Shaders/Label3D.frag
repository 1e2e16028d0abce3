in vec2 v_uv;

uniform sampler2D u_texture;
uniform float u_alpha;

layout(location = 0) out vec4 frag_colour;

void main() {
    vec4 texel = texture(u_texture, v_uv);
    if (texel.a * u_alpha < 0.01)
        discard;
    frag_colour = vec4(texel.rgb, texel.a * u_alpha);
}
