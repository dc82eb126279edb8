// Edge smoothing on the finished picture: find the local contrast from luma, then blend along the
// edge with two short searches. Cheap enough for a software renderer.
uniform sampler2D _Source;
in vec2 v_Uv;
out vec4 o_Color;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec2 px = hv_ScreenSize.zw;
    vec3 rgbM = texture(_Source, v_Uv).rgb;
    vec3 rgbNW = texture(_Source, v_Uv + vec2(-1.0, -1.0) * px).rgb;
    vec3 rgbNE = texture(_Source, v_Uv + vec2(1.0, -1.0) * px).rgb;
    vec3 rgbSW = texture(_Source, v_Uv + vec2(-1.0, 1.0) * px).rgb;
    vec3 rgbSE = texture(_Source, v_Uv + vec2(1.0, 1.0) * px).rgb;
    float lM = Luma(rgbM), lNW = Luma(rgbNW), lNE = Luma(rgbNE), lSW = Luma(rgbSW), lSE = Luma(rgbSE);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) {
        o_Color = vec4(rgbM, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * px;
    vec3 a = 0.5 * (texture(_Source, v_Uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(_Source, v_Uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(_Source, v_Uv - dir * 0.5).rgb + texture(_Source, v_Uv + dir * 0.5).rgb);
    float lB = Luma(b);
    o_Color = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
