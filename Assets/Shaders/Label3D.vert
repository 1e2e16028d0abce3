// A text sprite: anchored at a world point, sized in pixels, always facing
// the camera; it keeps the anchor's depth so nearer geometry hides it.
layout(location = 0) in vec2 a_corner;

uniform mat4 u_view_projection;
uniform vec3 u_anchor;
uniform vec2 u_size_pixels;
uniform vec2 u_viewport_pixels;

out vec2 v_uv;

void main() {
    vec4 clip = u_view_projection * vec4(u_anchor, 1.0);
    clip.xy += a_corner * u_size_pixels / u_viewport_pixels * 2.0 * clip.w;
    v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
    gl_Position = clip;
}
