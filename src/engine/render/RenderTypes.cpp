/*
 * Fills the name tables for the render enumerations and components, with Renderer given as the
 * base of the three drawn types. Data refers to the strings, so they must stay the same even if a
 * C++ name changes.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace gfx {

void RegisterRenderTypes() {
    // "Camera" stands for the whole list, so a second call does nothing.
    if (Types::Find("Camera")) return;
    Enums::Register<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    Enums::Register<ClearMode>(
        "CameraClearFlags",
        {{"SolidColor", ClearMode::Color}, {"Depth", ClearMode::Depth}, {"Nothing", ClearMode::Nothing}});
    Types::Register<Camera>("Camera");
    Types::Register<Light>("Light");
    Types::Register<Renderer>("Renderer");
    Types::Register<MeshRenderer, Renderer>("MeshRenderer");
    Types::Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
    Types::Register<SpriteRenderer, Renderer>("SpriteRenderer");
}

} // namespace gfx
