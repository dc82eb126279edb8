#pragma once
// What every shader of the game can rely on: vertex attribute locations and the values that the draw
// pass sets. Shader sources live in the data folder as shaders/NAME.vert and shaders/NAME.frag (compute:
// NAME.comp); the loader puts "#version 310 es" and the shared prelude (shaders/Common.glsl) in front.
//
// Attributes (location: meaning, value when the mesh lacks the stream):
//   0 position (vec3)      1 normal (vec3; 0,0,1)     2 tangent (vec4, w handedness; 1,0,0,1)
//   3 uv0 (vec2; 0,0)      4 uv1 (vec2; 0,0)          5 colour (vec4; 1,1,1,1)
//   6 bone indices, 7 bone weights: reserved. Skinned meshes are skinned (and blend-shaped) once per
//   frame before drawing, so shaders always see final positions, normals and tangents.
//   Texture rows run from the bottom: uv (0,0) is the lower left corner of the picture.
//
// Values the draw pass sets on every draw (declared in Common.glsl):
//   hv_ObjectToWorld (mat4), hv_WorldToObject (mat4), hv_NormalToWorld (mat3),
//   hv_WorldToView (mat4), hv_ViewToClip (mat4), hv_WorldToClip (mat4),
//   hv_CameraPosition (vec3, world), hv_ScreenSize (vec4: width, height, 1/width, 1/height of the target),
//   hv_Time (vec4: seconds, sin, cos, frame delta), hv_Orthographic (float, 1 for orthographic cameras),
//   hv_MainLightColor (vec3: colour times intensity of the first directional light, or the default),
//   hv_MainLightWorldDir (vec3 toward the light; the first directional light's, else the camera-following one),
//   hv_LightCount (int), hv_LightPosition[4] (vec4: xyz, w range), hv_LightColor[4] (vec4: rgb times intensity).
//
// Every other uniform is looked up by name: first in the renderer's property block, then in its
// material, then among the global shader values, else it keeps the default (0; samplers get white,
// samplers whose name contains "Normal" get a flat normal map).
//
// Render state comes from pragmas in the fragment source (ignored by the GLSL compiler):
//   #pragma hv_queue 3000        render queue (2000 opaque; above 2500 drawn as transparent, back to front)
//   #pragma hv_blend alpha|premultiplied|additive|off
//   #pragma hv_cull back|front|off
//   #pragma hv_zwrite on|off     #pragma hv_ztest on|off
//   #pragma hv_pass NAME         after this shader, draw the same geometry again with shader NAME
//
// The Toon character shader: properties _BaseMap (texture), _NormalMap (texture), _Color (colour),
// _Kind (int: 0 cloth, 1 skin, 2 hair), _StepThreshold (float, 0 means .38; faces use .30),
// _ShadeColor (colour, alpha 0 means the kind's own), _OverrideLightDirection (int: 1 uses
// _MainLightDirection, a world direction toward the light, instead of the camera-following light),
// _OutlineWidth (float pixels, 0 means 1.2), _OutlineColor (colour, alpha 0 means the kind's own),
// _Cutoff (float: above 0, texels of lower alpha draw neither surface nor outline).
// Globals GlobalCharacterGradientLightA/B and ...ShadowA/B tint lit and shaded parts from the bottom
// (A) to the top (B) of the screen, by their alpha (unset means no tint).
// Extra (point) lights add a soft glow. The Set shader for rooms and streets shades the same way and
// reads the scene globals GlobalAmbientColor, GlobalContrast, GlobalDesaturate, GlobalGradientShadowDark
// and ...Light, GlobalPointLightInner and ...Outer, GlobalWindowOff, GlobalWindowOn, GlobalWindowOnOff,
// GlobalWindowRandom and GlobalWindowSeed; there uv1.y > 0 marks a window pane (the value is its id).
// Per vertex: uv1.x biases N·L (negative darkens: chins, sleeves, hems); colour.rgb tints the surface
// and colour.a scales the outline width (0 hides it at lids, lips, hair roots); a tangent with w == 0
// carries the TRUE normal in xyz, which the outline follows while shading uses the normal stream
// (and no normal map applies there).
//
// Triangles wind clockwise seen from their front (the space is left-handed).

namespace gfx::attrib {
constexpr unsigned POSITION = 0;
constexpr unsigned NORMAL = 1;
constexpr unsigned TANGENT = 2;
constexpr unsigned UV0 = 3;
constexpr unsigned UV1 = 4;
constexpr unsigned COLOR = 5;
constexpr unsigned BONE_INDICES = 6;
constexpr unsigned BONE_WEIGHTS = 7;
} // namespace gfx::attrib

namespace gfx::queue {
constexpr int BACKGROUND = 1000;
constexpr int GEOMETRY = 2000;
constexpr int ALPHA_TEST = 2450;
constexpr int LAST_OPAQUE = 2500;
constexpr int TRANSPARENT = 3000;
constexpr int OVERLAY = 4000;
} // namespace gfx::queue
