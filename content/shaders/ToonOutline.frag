// The outline's colour: the surface's own, darkened (warmer on skin).
#pragma hv_cull front
#pragma hv_default _Color 1 1 1 1
uniform sampler2D _BaseMap;
uniform vec4 _Color;
uniform int _Kind;
uniform vec4 _OutlineColor; // alpha 0 takes the surface's colour, darkened
uniform float _Cutoff;      // as the surface's: no outline where it draws nothing
in vec2 v_Uv;
out vec4 o_Color;
void main() {
    if (_Cutoff > 0.0 && texture(_BaseMap, v_Uv).a * _Color.a < _Cutoff) discard;
    if (_OutlineColor.a > 0.0) {
        o_Color = vec4(_OutlineColor.rgb, 1.0);
        return;
    }
    vec3 surface = texture(_BaseMap, v_Uv).rgb * _Color.rgb;
    vec3 factor = _Kind == 1 ? vec3(0.52, 0.34, 0.33) : vec3(0.40, 0.35, 0.42);
    o_Color = vec4(surface * factor, 1.0);
}
