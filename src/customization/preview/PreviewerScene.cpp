/*
 * Builds the preview scene in code: a camera and lights, the character, a stage object that
 * carries Previewer and CellHelper, and last the mirror. Previewer's Awake dresses, lights and
 * poses the character from its fields, so these are filled while the stage is inactive. If the
 * character can't be built, the scene stops at its camera and lights, with neither stage nor
 * mirror.
 */
#include "customization/preview/PreviewerScene.h"

#include "character/human/Human.h"
#include "character/human/HumanTemplate.h"
#include "customization/preview/StandalonePreview.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "menus/Theme.h"

namespace {

/// A standing frame and, in front of it, the glass: two sub-meshes for the frame and reflection materials.
gfx::MeshPtr MirrorMesh(float w, float h, float border) {
    auto mesh = std::make_shared<gfx::Mesh>("MirrorMesh");
    auto quad = [&](float x0, float y0, float x1, float y1, float z) {
        // Indices count from the vertices already in the mesh: the frame's quad starts at 0, the
        // glass at 4.
        uint32_t base = uint32_t(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}});
        mesh->uv0.insert(mesh->uv0.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Four triangles, two for each side. From base 0, the triangles 0-2-3 and 0-3-1 face one
        // way; 0-3-2 and 0-1-3 use the same corners in reverse winding, so the quad shows from
        // behind too.
        return std::vector<uint32_t>{base, base + 2, base + 3, base, base + 3, base + 1,
                                     base, base + 3, base + 2, base, base + 1, base + 3};
    };
    auto frame = quad(-w / 2, 0, w / 2, h, 0);
    // For a mirror of 0.9 by 1.9 with a border of 0.06, the glass spans x from -0.39 to 0.39 and y
    // from 0.06 to 1.84. It lies 1 cm off the frame, as two quads in one plane would flicker.
    auto glass = quad(-w / 2 + border, border, w / 2 - border, h - border, 0.01f);
    // Filled after both quads are in, so that there is one colour for each of the eight vertices.
    mesh->colors.assign(mesh->positions.size(), Color::White());
    // The sub-mesh order must match the material list: Mirror puts its texture into material 1,
    // the glass.
    mesh->SetSubMeshIndices(0, frame);
    mesh->SetSubMeshIndices(1, glass);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void BuildPreviewer(Scene&) {
    Ref<Object> cameraObject = Object::Create("Camera");
    auto camera = cameraObject->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(30);
    camera->SetBackground(theme::PAGE_TOP);
    cameraObject->SetPosition({0.3f, 1.0f, -5.5f});

    Ref<Object> sun = Object::Create("EnvironmentLight");
    auto light = sun->AddComponent<gfx::Light>();
    light->SetType(gfx::LightType::Directional);
    std::vector<Ref<gfx::Light>> fills;
    for (Vec3 at : {Vec3(-2, 2, -2), Vec3(2, 1.5f, -1)}) {
        Ref<Object> o = Object::Create("AdditionalLight");
        o->SetPosition(at);
        auto fill = o->AddComponent<gfx::Light>();
        fill->SetType(gfx::LightType::Point);
        fills.push_back(fill);
    }

    Ref<Object> character =
        HumanTemplate::Build(io::Folders::Data() + "/characters", HumanTemplate::Parts{}, "PreviewedHuman");
    if (!character) {
        Log::Error("Previewer", "BuildPreviewer", "the character files are missing");
        return;
    }
    // The camera stands at negative Z, so a half turn makes the character face it.
    character->SetEulerAngles({0, 180, 0});

    Ref<Object> stage = Object::Create("Previewer");
    stage->SetActive(false);
    auto previewer = stage->AddComponent<Previewer>();
    previewer->myEnvironmentLight = light;
    previewer->myAdditionalLights = fills;
    previewer->myLighting.lightRotation = {35, 150, 0};
    previewer->myLighting.lightColor = Color::Hex(0xFFF1DC);
    previewer->myLighting.lightIntensity = 1.1f;
    // One value for each of the two fill lights; ApplyLighting ignores the list when the counts
    // differ.
    previewer->myLighting.additionalLightIntensity = {0.4f, 0.3f};
    previewer->myLighting.ambientColor = Color::Hex(0x8E9C98);
    previewer->myHuman = character->GetComponent<Human>();
    previewer->mySelectedTop = "TShirt01Black";
    previewer->mySelectedBottom = "Jeans01Blue";
    previewer->mySelectedShoes = "LowTopSneakers01Black";
    // The pose is optional. If loading throws or the file holds no clip, myAnimClip stays empty,
    // CreateAnimation returns early and the character is still dressed and lit.
    try {
        auto pose = anim::LoadGltf(io::Folders::Data() + "/Animations/StandingModelPose02.glb");
        if (!pose.clips.empty()) previewer->myAnimClip = pose.clips.front();
    } catch (const std::exception& e) {
        Log::Warning("Previewer", "BuildPreviewer", "no pose: {}", e.what());
    }
    previewer->myTime = 0.5f;
    stage->AddComponent<CellHelper>();
    stage->SetActive(true);

    // A standing mirror beside the character; its second material shows the reflection.
    Ref<Object> frame = Object::Create("MirrorFrame");
    frame->SetPositionAndRotation({0.85f, 0, 0.7f}, math::Euler({0, 160, 0}));
    auto frameMaterial = gfx::Material::Create("Unlit");
    frameMaterial->SetMainColor(theme::BRASS);
    auto glass = gfx::Material::Create("Mirror");
    auto renderer = frame->AddComponent<gfx::MeshRenderer>(MirrorMesh(0.9f, 1.9f, 0.06f), frameMaterial);
    renderer->SetMaterials({frameMaterial, glass});
    // Has to be a child of the frame, because Mirror looks for the renderer with the glass
    // material on its parent.
    Ref<Object> eye = Object::Create("Mirror", frame);
    eye->SetLocalPosition({0, 1.2f, 0});
    eye->AddComponent<gfx::Camera>()->SetCullingMask(layers::ALL & ~layers::Mask(layers::UI));
    eye->AddComponent<Mirror>()->target = character;
}

} // namespace

void RegisterPreviewerScene() {
    if (!SceneManager::IsRegistered("Previewer")) SceneManager::Register("Previewer", &BuildPreviewer);
}
