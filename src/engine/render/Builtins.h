#pragma once
// The draw pass's own uniforms (listed in ShaderConventions.h), by index, for the renderer's sources.

namespace gfx::builtin {

enum Index {
    OBJECT_TO_WORLD,
    WORLD_TO_OBJECT,
    NORMAL_TO_WORLD,
    WORLD_TO_VIEW,
    VIEW_TO_CLIP,
    WORLD_TO_CLIP,
    CAMERA_POSITION,
    SCREEN_SIZE,
    TIME,
    ORTHOGRAPHIC,
    MAIN_LIGHT_COLOR,
    MAIN_LIGHT_WORLD_DIR,
    LIGHT_COUNT,
    LIGHT_POSITION,
    LIGHT_COLOR,
    COUNT
};

inline constexpr const char* NAMES[COUNT] = {
    "hv_ObjectToWorld",  "hv_WorldToObject",     "hv_NormalToWorld", "hv_WorldToView",   "hv_ViewToClip",
    "hv_WorldToClip",    "hv_CameraPosition",    "hv_ScreenSize",    "hv_Time",          "hv_Orthographic",
    "hv_MainLightColor", "hv_MainLightWorldDir", "hv_LightCount",    "hv_LightPosition", "hv_LightColor",
};

} // namespace gfx::builtin
