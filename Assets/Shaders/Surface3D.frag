// Lit surfaces (Burley diffuse, Schlick-GGX specular, one sun and a sky
// light), unshaded ones, emission and alpha. Without tangents the normal
// map's frame comes from the surface's screen-space derivatives.
//
// Built with DITHERED, a copy may draw only a share of its pixels, picked by
// a 4 x 4 pattern over the screen: a share s above zero keeps the pixels
// whose pattern value is below s, a share -s those at or above 1 - s. A
// model and its stand-in given s and -(1 - s) thus cover each pixel exactly
// once between them, opaque, as the one hands over to the other.
//
// Built with CORNER_LIT, the corners were lit (far stand-ins, a few pixels
// across): the pixel only takes its share of their colours.
#ifdef CORNER_LIT
in vec4 v_colour;
flat in float v_dither;
#else
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tangent;
in float v_alpha;
flat in float v_dither;

uniform vec4 u_albedo;
uniform sampler2D u_albedo_texture;
uniform sampler2D u_roughness_texture;
uniform sampler2D u_normal_texture;
uniform bool u_normal_enabled;
uniform bool u_has_tangents;
uniform bool u_unshaded;
#endif

layout(location = 0) out vec4 frag_colour;

#ifndef CORNER_LIT
vec3 surface_normal() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    if (!u_normal_enabled)
        return n;
    vec3 t;
    vec3 b;
    if (u_has_tangents) {
        t = normalize(v_tangent.xyz);
        b = cross(n, t) * v_tangent.w;
    } else {
        vec3 dp1 = dFdx(v_world);
        vec3 dp2 = dFdy(v_world);
        vec2 duv1 = dFdx(v_uv);
        vec2 duv2 = dFdy(v_uv);
        vec3 dp2perp = cross(dp2, n);
        vec3 dp1perp = cross(n, dp1);
        t = dp2perp * duv1.x + dp1perp * duv2.x;
        b = dp2perp * duv1.y + dp1perp * duv2.y;
        float scale = max(dot(t, t), dot(b, b));
        if (scale < 1e-12)
            return n;
        float inv = inversesqrt(scale);
        t *= inv;
        b *= inv;
    }
    vec3 m = texture(u_normal_texture, v_uv).xyz * 2.0 - 1.0;
    return normalize(t * m.x + b * m.y + n * m.z);
}
#endif

#ifdef DITHERED
float pattern_value() {
    const float ORDER[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0,
                                      7.0, 13.0, 5.0);
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    return (ORDER[cell.y * 4 + cell.x] + 0.5) / 16.0;
}
#endif

void main() {
#ifdef DITHERED
    if (v_dither < 1.0) {
        float value = pattern_value();
        if (v_dither >= 0.0 ? value >= v_dither : value < 1.0 + v_dither)
            discard;
    }
#endif
#ifdef CORNER_LIT
    frag_colour = v_colour;
#else
    vec4 base = u_albedo * texture(u_albedo_texture, v_uv);
    float alpha = base.a * v_alpha;
    if (u_unshaded) {
        frag_colour = vec4(base.rgb + u_emission, alpha);
        return;
    }
    vec3 n = surface_normal();
    vec3 colour = lit_colour(base.rgb, n, v_world, texture(u_roughness_texture, v_uv).g);
    frag_colour = vec4(colour, alpha);
#endif
}
