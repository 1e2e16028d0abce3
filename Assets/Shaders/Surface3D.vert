// The 3D map's surfaces: one draw covers every copy of a mesh with one
// material; each copy brings its model matrix, its opacity and its share of
// a cross-fade (see the fragment shader). Built with CORNER_LIT, it lights
// the corners itself, for far stand-ins whose faces are flat and a few
// pixels across: there a corner's light is the face's.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_tangent;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in float a_alpha;
layout(location = 9) in float a_dither;

uniform mat4 u_view_projection;

#ifdef CORNER_LIT
uniform vec4 u_albedo;
uniform sampler2D u_albedo_texture;
uniform sampler2D u_roughness_texture;
uniform bool u_unshaded;

out vec4 v_colour;
flat out float v_dither;

// The texel under a texture coordinate, the texture repeating.
vec4 texel_at(sampler2D picture, vec2 uv) {
    ivec2 size = textureSize(picture, 0);
    ivec2 at = clamp(ivec2(floor(fract(uv) * vec2(size))), ivec2(0), size - ivec2(1));
    return texelFetch(picture, at, 0);
}

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // One texel read as it stands: a stand-in's corners sit at the centres
    // of its palette's cells, where a filtered read gives the same colour at
    // several times the cost.
    vec4 base = u_albedo * texel_at(u_albedo_texture, a_uv);
    float alpha = base.a * a_alpha;
    if (u_unshaded) {
        v_colour = vec4(base.rgb + u_emission, alpha);
    } else {
        vec3 n = normalize(mat3(model) * a_normal);
        float rough = texel_at(u_roughness_texture, a_uv).g;
        v_colour = vec4(lit_colour(base.rgb, n, world.xyz, rough), alpha);
    }
    v_dither = a_dither;
    gl_Position = u_view_projection * world;
}
#else
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tangent;
out float v_alpha;
flat out float v_dither;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 linear = mat3(model);
    v_world = world.xyz;
    v_normal = linear * a_normal;
    v_tangent = vec4(linear * a_tangent.xyz, a_tangent.w);
    v_uv = a_uv;
    v_alpha = a_alpha;
    v_dither = a_dither;
    gl_Position = u_view_projection * world;
}
#endif
