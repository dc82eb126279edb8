// Cel shading for characters and sets: one soft step in N·L, a shade colour per kind of surface
// (cloth, skin, hair), a faint cool rim off skin, and the scene's character gradients. The outline
// pass follows.
#pragma hv_queue 2000
#pragma hv_pass ToonOutline
#pragma hv_default _Color 1 1 1 1

uniform sampler2D _BaseMap;
uniform sampler2D _NormalMap;
uniform vec4 _Color;
uniform int _Kind;            // 0 cloth, 1 skin, 2 hair
uniform float _StepThreshold; // 0 takes .38; faces use .30
uniform vec4 _ShadeColor;     // alpha 0 takes the kind's own
uniform float _Cutoff;        // above 0: texels of lower alpha are not drawn (beards)
uniform int _OverrideLightDirection;
uniform vec4 _MainLightDirection;
uniform vec4 GlobalCharacterGradientLightA;
uniform vec4 GlobalCharacterGradientLightB;
uniform vec4 GlobalCharacterGradientShadowA;
uniform vec4 GlobalCharacterGradientShadowB;

in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Tangent;
in vec2 v_Uv;
in vec4 v_Color;
in float v_Bias;
out vec4 o_Color;

const vec3 SHADE_CLOTH = vec3(0.72, 0.69, 0.82);
const vec3 SHADE_SKIN = vec3(0.86, 0.74, 0.76);
const vec3 SHADE_HAIR = vec3(0.62, 0.55, 0.68);
// Faces must read in every set at every hour: the set's light gives characters its hue, but its
// brightness is held in a band, and the scene gradients may tint lit and shaded parts but darken them
// no further than these lightnesses (lit parts not at all). The set itself still goes as dark as its
// hour asks.
const vec2 LIGHT_BAND = vec2(0.92, 1.10);
const float LIT_FLOOR = 1.0;
const float SHADOW_FLOOR = 0.74;
// A character lit by a rig of its own (the closet, the editor) takes a neutral key, not the set's.
const vec3 RIG_LIGHT = vec3(1.0, 0.99, 0.97);

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

/// The colour scaled up, hue kept, until its lightness reaches `floor`.
vec3 NoDarkerThan(vec3 c, float floor) {
    float y = Luma(c);
    return y < floor ? c * (floor / max(y, 1e-3)) : c;
}

vec3 CharacterLight() {
    if (_OverrideLightDirection == 1) return RIG_LIGHT;
    vec3 c = hv_MainLightColor;
    float y = Luma(c);
    // Half of the light's colour is kept, so that skin keeps its own hue under a tinted hour.
    c = mix(vec3(y), c, 0.5);
    return c * (clamp(y, LIGHT_BAND.x, LIGHT_BAND.y) / max(y, 1e-3));
}

void main() {
    vec4 albedo = texture(_BaseMap, v_Uv) * _Color * vec4(v_Color.rgb, 1.0);
    if (_Cutoff > 0.0 && albedo.a < _Cutoff) discard;
    vec3 N = normalize(v_Normal);
    if (v_Tangent.w != 0.0) {
        // A real tangent: bend the normal by the normal map (a flat one when none is set).
        vec3 T = normalize(v_Tangent.xyz - N * dot(N, v_Tangent.xyz));
        vec3 B = cross(N, T) * v_Tangent.w;
        vec3 t = texture(_NormalMap, v_Uv).xyz * 2.0 - 1.0;
        N = normalize(T * t.x + B * t.y + N * t.z);
    }
    vec3 L = _OverrideLightDirection == 1 && dot(_MainLightDirection.xyz, _MainLightDirection.xyz) > 0.0
                 ? normalize(_MainLightDirection.xyz)
                 : normalize(hv_MainLightWorldDir);
    float ndl = dot(N, L) + v_Bias;

    bool skin = _Kind == 1;
    float threshold = _StepThreshold > 0.0 ? _StepThreshold : 0.38;
    float soft = skin ? 0.07 : 0.04;
    float lit = smoothstep(threshold - soft, threshold + soft, ndl);
    vec3 shade = _Kind == 1 ? SHADE_SKIN : _Kind == 2 ? SHADE_HAIR : SHADE_CLOTH;
    if (_ShadeColor.a > 0.0) shade = _ShadeColor.rgb;
    vec3 tone = mix(shade, vec3(1.0), lit);
    if (skin) {
        // A warm band where light turns to shade, as light scattered under skin would show.
        float edge = 1.0 - abs(lit * 2.0 - 1.0);
        tone += edge * vec3(0.05, 0.0, -0.03);
    }
    tone *= 0.94 + 0.08 * ndl;

    // Scene gradients from the bottom (A) to the top (B) of the screen; unset (alpha 0) tints nothing.
    float h = clamp(gl_FragCoord.y * hv_ScreenSize.w, 0.0, 1.0);
    vec4 gl = mix(GlobalCharacterGradientLightA, GlobalCharacterGradientLightB, h);
    vec4 gs = mix(GlobalCharacterGradientShadowA, GlobalCharacterGradientShadowB, h);
    // Lit parts take a third of the gradient's colour: at full strength a warm hour turns white cloth the
    // colour of skin, and the two no longer tell apart.
    vec3 tintLit = mix(vec3(1.0), gl.rgb, gl.a);
    tintLit = NoDarkerThan(mix(vec3(Luma(tintLit)), tintLit, 0.3), LIT_FLOOR);
    vec3 tintShade = NoDarkerThan(mix(vec3(1.0), gs.rgb, gs.a), SHADOW_FLOOR);
    tone *= mix(tintShade, tintLit, lit);

    vec3 color = albedo.rgb * tone * CharacterLight();
    // Extra lights add a soft glow, fading to nothing at their range.
    for (int i = 0; i < 4; ++i) {
        if (i >= hv_LightCount) break;
        vec3 toLight = hv_LightPosition[i].xyz - v_WorldPos;
        float d = length(toLight) / max(hv_LightPosition[i].w, 1e-3);
        if (d >= 1.0) continue;
        float facing = max(dot(N, toLight / max(length(toLight), 1e-4)), 0.0);
        color += albedo.rgb * hv_LightColor[i].rgb * (1.0 - d) * (1.0 - d) * facing * 0.5;
    }
    if (!skin) {
        vec3 V = hv_Orthographic > 0.5 ? -transpose(mat3(hv_WorldToView))[2] : normalize(hv_CameraPosition - v_WorldPos);
        float rim = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), 4.0);
        color += rim * 0.10 * vec3(0.62, 0.72, 0.95);
    }
    o_Color = vec4(color, albedo.a);
}
