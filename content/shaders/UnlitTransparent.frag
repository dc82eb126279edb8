// Texture times colour, alpha blended behind opaque things.
#pragma hv_queue 3000
#pragma hv_blend alpha
#pragma hv_zwrite off
#pragma hv_default _Color 1 1 1 1
uniform sampler2D _BaseMap;
uniform vec4 _Color;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = texture(_BaseMap, v_Uv) * _Color * v_Color;
}
