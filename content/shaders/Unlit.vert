out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv0;
    v_Color = a_Color;
    gl_Position = hv_WorldToClip * (hv_ObjectToWorld * vec4(a_Position, 1.0));
    gl_PointSize = 1.0; // points topology: one pixel
}
