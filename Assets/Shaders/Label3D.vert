// Text sprites, all of them in one draw: each is anchored at a world point,
// sized in pixels, always facing the camera, and keeps the anchor's depth so
// nearer geometry hides it. Its picture is a rectangle of the label atlas.
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec3 a_anchor;
layout(location = 2) in vec2 a_size_pixels;
layout(location = 3) in vec4 a_atlas_rect; // x, y, width, height in 0..1
layout(location = 4) in float a_alpha;
layout(location = 5) in vec2 a_offset_pixels; // x right, y down

uniform mat4 u_view_projection;
uniform vec2 u_viewport_pixels;

out vec2 v_uv;
out float v_alpha;

void main() {
    vec4 clip = u_view_projection * vec4(a_anchor, 1.0);
    vec2 offset = a_corner * a_size_pixels + vec2(a_offset_pixels.x, -a_offset_pixels.y);
    clip.xy += offset / u_viewport_pixels * 2.0 * clip.w;
    v_uv = a_atlas_rect.xy + vec2(a_corner.x + 0.5, 0.5 - a_corner.y) * a_atlas_rect.zw;
    v_alpha = a_alpha;
    gl_Position = clip;
}
