// Sets (rooms and streets): the toon step under the scene's light, shade from the scene's gradient,
// ambient light, point lights falling off from an inner to an outer colour, lit or dark windows, and
// the scene's contrast and desaturation. Unset globals (alpha 0, or 0) change nothing.
// Per vertex: uv1.x biases N·L as for characters; uv1.y > 0 marks a window pane, its value the pane's id.
#pragma hv_queue 2000
#pragma hv_default _Color 1 1 1 1

uniform sampler2D _BaseMap;
uniform vec4 _Color;
uniform float _StepThreshold; // 0 takes .38
uniform vec4 GlobalAmbientColor;
uniform float GlobalContrast;  // 0 means 1
uniform float GlobalDesaturate; // 0..1
uniform vec4 GlobalGradientShadowDark;  // shade colour at the bottom of the screen
uniform vec4 GlobalGradientShadowLight; // and at the top
uniform vec4 GlobalPointLightInner;
uniform vec4 GlobalPointLightOuter;
uniform vec4 GlobalWindowOff;
uniform vec4 GlobalWindowOn;
uniform int GlobalWindowOnOff;
uniform int GlobalWindowRandom;
uniform float GlobalWindowSeed;

in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Tangent;
in vec2 v_Uv;
in vec4 v_Color;
in float v_Bias;
in float v_Pane;
out vec4 o_Color;

const vec3 SHADE = vec3(0.72, 0.69, 0.82);

float Hash(float n) { return fract(sin(n * 12.9898 + 78.233) * 43758.5453); }

void main() {
    vec4 albedo = texture(_BaseMap, v_Uv) * _Color * vec4(v_Color.rgb, 1.0);
    vec3 N = normalize(v_Normal);
    float ndl = dot(N, normalize(hv_MainLightWorldDir)) + v_Bias;
    float threshold = _StepThreshold > 0.0 ? _StepThreshold : 0.38;
    float lit = smoothstep(threshold - 0.04, threshold + 0.04, ndl);

    float h = clamp(gl_FragCoord.y * hv_ScreenSize.w, 0.0, 1.0);
    vec4 gradient = mix(GlobalGradientShadowDark, GlobalGradientShadowLight, h);
    vec3 shade = mix(SHADE, gradient.rgb, gradient.a);
    vec3 color = albedo.rgb * mix(shade, vec3(1.0), lit) * (0.94 + 0.08 * ndl) * hv_MainLightColor;
    color += albedo.rgb * GlobalAmbientColor.rgb * GlobalAmbientColor.a;

    for (int i = 0; i < 4; ++i) {
        if (i >= hv_LightCount) break;
        vec3 toLight = hv_LightPosition[i].xyz - v_WorldPos;
        float d = length(toLight) / max(hv_LightPosition[i].w, 1e-3);
        if (d >= 1.0) continue;
        float falloff = (1.0 - d) * (1.0 - d) * max(dot(N, toLight / max(length(toLight), 1e-4)), 0.0);
        vec4 tint = mix(GlobalPointLightInner, GlobalPointLightOuter, d);
        vec3 tone = mix(vec3(1.0), tint.rgb, tint.a);
        color += albedo.rgb * hv_LightColor[i].rgb * tone * falloff;
    }

    if (v_Pane > 0.0) {
        bool on = GlobalWindowOnOff == 1;
        if (on && GlobalWindowRandom == 1) on = Hash(v_Pane + GlobalWindowSeed) > 0.5;
        vec4 pane = on ? GlobalWindowOn : GlobalWindowOff;
        color = mix(color, pane.rgb, pane.a);
    }

    float contrast = GlobalContrast > 0.0 ? GlobalContrast : 1.0;
    color = (color - 0.5) * contrast + 0.5;
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(color, vec3(grey), clamp(GlobalDesaturate, 0.0, 1.0));
    o_Color = vec4(clamp(color, 0.0, 1.0), albedo.a);
}
