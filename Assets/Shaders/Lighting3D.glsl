// The lit surface's light (Burley diffuse, Schlick-GGX specular, one sun
// and a sky light, emission), shared by the pixel stage and by the corner
// stage that lights far stand-ins.
uniform float u_roughness;
uniform float u_metallic;
uniform float u_specular;
uniform vec3 u_emission;
uniform vec3 u_camera_position;
uniform vec3 u_sun_direction;

const float PI = 3.14159265;

// x to the fifth, by multiplying: a power costs a logarithm and an
// exponential in every pixel.
float fifth(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}

// The colour of a point of `base` colour facing `n` at `world`, with the
// roughness texture's sample there.
vec3 lit_colour(vec3 base, vec3 n, vec3 world, float rough_sample) {
    vec3 v = normalize(u_camera_position - world);
    vec3 l = normalize(u_sun_direction);
    vec3 h = normalize(l + v);
    float rough = clamp(u_roughness * rough_sample, 0.04, 1.0);
    float a = rough * rough;
    float n_l = max(dot(n, l), 0.0);
    float n_v = max(dot(n, v), 1e-4);
    float n_h = max(dot(n, h), 0.0);
    float l_h = max(dot(l, h), 0.0);

    // Burley diffuse.
    float fd90 = 0.5 + 2.0 * l_h * l_h * rough;
    float fl = 1.0 + (fd90 - 1.0) * fifth(1.0 - n_l);
    float fv = 1.0 + (fd90 - 1.0) * fifth(1.0 - n_v);
    vec3 diffuse = base * (1.0 - u_metallic) * fl * fv / PI;

    // GGX distribution, Schlick-GGX geometry, Schlick Fresnel.
    float a2 = a * a;
    float d = n_h * n_h * (a2 - 1.0) + 1.0;
    float distribution = a2 / (PI * d * d);
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float geometry = (n_l / (n_l * (1.0 - k) + k)) * (n_v / (n_v * (1.0 - k) + k));
    vec3 f0 = mix(vec3(0.16 * u_specular * u_specular), base, u_metallic);
    vec3 fresnel = f0 + (1.0 - f0) * fifth(1.0 - l_h);
    vec3 specular = distribution * geometry * fresnel / max(4.0 * n_l * n_v, 1e-4);

    vec3 sun = vec3(1.0, 0.97, 0.9) * 2.6;
    vec3 sky = mix(vec3(0.32, 0.3, 0.28), vec3(0.55, 0.62, 0.72), n.y * 0.5 + 0.5);
    vec3 colour = (diffuse + specular) * sun * n_l + base * sky * (1.0 - u_metallic * 0.5);
    return colour + u_emission;
}
