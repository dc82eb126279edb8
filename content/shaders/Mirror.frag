// A mirror's glass: the reflection its camera renders, flipped left to right, in "_BaseColor".
#pragma hv_queue 2000
#pragma hv_default _Color 1 1 1 1
uniform sampler2D _BaseColor;
uniform vec4 _Color;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = vec4(texture(_BaseColor, vec2(1.0 - v_Uv.x, v_Uv.y)).rgb, 1.0) * _Color * v_Color;
}
