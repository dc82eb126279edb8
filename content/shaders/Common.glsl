// Shared by every drawing shader: the draw pass's values and the vertex attributes (see
// ShaderConventions.h in the engine for what each one holds).

uniform mat4 hv_ObjectToWorld;
uniform mat4 hv_WorldToObject;
uniform mat3 hv_NormalToWorld;
uniform mat4 hv_WorldToView;
uniform mat4 hv_ViewToClip;
uniform mat4 hv_WorldToClip;
uniform vec3 hv_CameraPosition;
uniform vec4 hv_ScreenSize;
uniform vec4 hv_Time;
uniform float hv_Orthographic;
uniform vec3 hv_MainLightColor;
uniform vec3 hv_MainLightWorldDir;
uniform int hv_LightCount;
uniform vec4 hv_LightPosition[4];
uniform vec4 hv_LightColor[4];

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Tangent;
layout(location = 3) in vec2 a_Uv0;
layout(location = 4) in vec2 a_Uv1;
layout(location = 5) in vec4 a_Color;
#endif
