out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Tangent;
out vec2 v_Uv;
out vec4 v_Color;
out float v_Bias;
out float v_Pane; // sets: a window pane's id, 0 elsewhere
void main() {
    vec4 world = hv_ObjectToWorld * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = hv_NormalToWorld * a_Normal;
    v_Tangent = vec4(mat3(hv_ObjectToWorld) * a_Tangent.xyz, a_Tangent.w);
    v_Uv = a_Uv0;
    v_Color = a_Color;
    v_Bias = a_Uv1.x;
    v_Pane = a_Uv1.y;
    gl_Position = hv_WorldToClip * world;
}
