// Lit surfaces (Burley diffuse, Schlick-GGX specular, one sun and a sky
// light), unshaded ones, emission and alpha. Without tangents the normal
// map's frame comes from the surface's screen-space derivatives.
//
// Built with DITHERED, a copy may draw only a share of its pixels, picked by
// a 4 x 4 pattern over the screen: a share s above zero keeps the pixels
// whose pattern value is below s, a share -s those at or above 1 - s. A
// model and its stand-in given s and -(1 - s) thus cover each pixel exactly
// once between them, opaque, as the one hands over to the other.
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
uniform float u_roughness;
uniform float u_metallic;
uniform float u_specular;
uniform vec3 u_emission;
uniform vec3 u_camera_position;
uniform vec3 u_sun_direction;

layout(location = 0) out vec4 frag_colour;

const float PI = 3.14159265;

// x to the fifth, by multiplying: a power costs a logarithm and an
// exponential in every pixel.
float fifth(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}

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
    vec4 base = u_albedo * texture(u_albedo_texture, v_uv);
    float alpha = base.a * v_alpha;
    if (u_unshaded) {
        frag_colour = vec4(base.rgb + u_emission, alpha);
        return;
    }
    vec3 n = surface_normal();
    vec3 v = normalize(u_camera_position - v_world);
    vec3 l = normalize(u_sun_direction);
    vec3 h = normalize(l + v);
    float rough = clamp(u_roughness * texture(u_roughness_texture, v_uv).g, 0.04, 1.0);
    float a = rough * rough;
    float n_l = max(dot(n, l), 0.0);
    float n_v = max(dot(n, v), 1e-4);
    float n_h = max(dot(n, h), 0.0);
    float l_h = max(dot(l, h), 0.0);

    // Burley diffuse.
    float fd90 = 0.5 + 2.0 * l_h * l_h * rough;
    float fl = 1.0 + (fd90 - 1.0) * fifth(1.0 - n_l);
    float fv = 1.0 + (fd90 - 1.0) * fifth(1.0 - n_v);
    vec3 diffuse = base.rgb * (1.0 - u_metallic) * fl * fv / PI;

    // GGX distribution, Schlick-GGX geometry, Schlick Fresnel.
    float a2 = a * a;
    float d = n_h * n_h * (a2 - 1.0) + 1.0;
    float distribution = a2 / (PI * d * d);
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float geometry = (n_l / (n_l * (1.0 - k) + k)) * (n_v / (n_v * (1.0 - k) + k));
    vec3 f0 = mix(vec3(0.16 * u_specular * u_specular), base.rgb, u_metallic);
    vec3 fresnel = f0 + (1.0 - f0) * fifth(1.0 - l_h);
    vec3 specular = distribution * geometry * fresnel / max(4.0 * n_l * n_v, 1e-4);

    vec3 sun = vec3(1.0, 0.97, 0.9) * 2.6;
    vec3 sky = mix(vec3(0.32, 0.3, 0.28), vec3(0.55, 0.62, 0.72), n.y * 0.5 + 0.5);
    vec3 colour = (diffuse + specular) * sun * n_l + base.rgb * sky * (1.0 - u_metallic * 0.5);
    frag_colour = vec4(colour + u_emission, alpha);
}
