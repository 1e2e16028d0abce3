// Blends the four ground textures by the layout texture: each cell's colour
// says its type, and the nearest reference colour's texture is repeated
// uv_tiling times across the world, tinted by the cell's colour. Without
// a texture the cell's own colour shows.
in vec2 v_uv;

uniform sampler2D map_layout_texture;
uniform sampler2D tex_grass;
uniform sampler2D tex_sand;
uniform sampler2D tex_rock;
uniform sampler2D tex_water;
uniform float uv_tiling;

layout(location = 0) out vec4 frag_colour;

const vec3 GRASS = vec3(0.71, 0.9, 0.114);
const vec3 WATER = vec3(0.0, 0.635, 0.91);
const vec3 DESERT = vec3(0.88, 0.725, 0.45);
const vec3 ROCKY = vec3(0.78, 0.75, 0.9);

float weight(vec3 cell, vec3 reference) {
    vec3 d = cell - reference;
    return exp(-dot(d, d) * 24.0);
}

void main() {
    // One texel a cell, read as it stands: a filtered read would blend the
    // colours of neighbouring cells into a type that none of them has.
    ivec2 cells = textureSize(map_layout_texture, 0);
    ivec2 texel = clamp(ivec2(floor(v_uv * vec2(cells))), ivec2(0), cells - ivec2(1));
    vec3 cell = texelFetch(map_layout_texture, texel, 0).rgb;
    vec2 tiled = v_uv * uv_tiling;
    float wg = weight(cell, GRASS);
    float ww = weight(cell, WATER);
    float wd = weight(cell, DESERT);
    float wr = weight(cell, ROCKY);
    float total = max(wg + ww + wd + wr, 1e-4);
    // A texture whose share is below a thousandth moves no colour by a
    // step: it is not read. Most cells are of one type, so most pixels read
    // one or two textures instead of four. The slopes are taken outside the
    // branches, where every pixel of a quad has them.
    float least = total * 1e-3;
    vec2 across = dFdx(tiled);
    vec2 down = dFdy(tiled);
    vec3 detail = vec3(0.0);
    if (wg > least)
        detail += textureGrad(tex_grass, tiled, across, down).rgb * wg;
    if (ww > least)
        detail += textureGrad(tex_water, tiled, across, down).rgb * ww;
    if (wd > least)
        detail += textureGrad(tex_sand, tiled, across, down).rgb * wd;
    if (wr > least)
        detail += textureGrad(tex_rock, tiled, across, down).rgb * wr;
    detail /= total;
    frag_colour = vec4(cell * detail * 0.85, 1.0);
}
