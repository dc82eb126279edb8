// The inverted hull: back faces pushed out along the TRUE normal by a width in pixels, so the line
// keeps its thickness at every distance. A tangent with w == 0 carries that normal (the normal
// stream may hold borrowed ones); vertex colour alpha scales the width.
uniform float _OutlineWidth; // pixels; 0 takes 1.2
out vec2 v_Uv;
void main() {
    vec3 n = (a_Tangent.w == 0.0 && dot(a_Tangent.xyz, a_Tangent.xyz) > 0.0) ? a_Tangent.xyz : a_Normal;
    vec4 world = hv_ObjectToWorld * vec4(a_Position, 1.0);
    vec3 worldNormal = normalize(hv_NormalToWorld * n);
    vec4 clip = hv_WorldToClip * world;
    vec2 dir = (hv_WorldToClip * vec4(worldNormal, 0.0)).xy;
    float len = length(dir);
    dir = len > 1e-6 ? dir / len : vec2(0.0);
    float width = (_OutlineWidth > 0.0 ? _OutlineWidth : 1.2) * a_Color.a;
    clip.xy += dir * width * 2.0 * hv_ScreenSize.zw * clip.w;
    v_Uv = a_Uv0;
    gl_Position = clip;
}
