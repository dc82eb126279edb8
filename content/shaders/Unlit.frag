// Texture times colour (and vertex colour), no lighting.
#pragma hv_queue 2000
#pragma hv_default _Color 1 1 1 1
uniform sampler2D _BaseMap;
uniform vec4 _Color;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = texture(_BaseMap, v_Uv) * _Color * v_Color;
}
