// The 3D map's ground: one flat square over the whole world.
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;

uniform mat4 u_view_projection;

out vec2 v_uv;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_uv = a_uv;
    gl_Position = u_view_projection * model * vec4(a_position, 1.0);
}
