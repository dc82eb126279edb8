// World sprites: texture times vertex colour, blended, both faces (a flipped sprite faces away).
#pragma hv_queue 3000
#pragma hv_blend alpha
#pragma hv_cull off
#pragma hv_zwrite off
uniform sampler2D _BaseMap;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = texture(_BaseMap, v_Uv) * v_Color;
}
