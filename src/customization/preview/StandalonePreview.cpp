/*
 * Previewer loads the outfit in a detached task, while light and pose are set at once. Its pose
 * comes from a manually timed graph that Update evaluates at myTime in each frame, so the
 * character holds still until that time changes. CellHelper copies the directional light's
 * direction and colour into its materials. Mirror turns its own camera towards the target and
 * swaps between two render textures as the target crosses NEAR_DISTANCE; the chosen texture is
 * both the camera's target and the picture on the glass.
 */
#include "customization/preview/StandalonePreview.h"

#include "character/human/Human.h"
#include "customization/preview/HumanPreviewRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"

#include <algorithm>

// ---------------------------------------------------------------- previewer

void Previewer::Describe(Type<Previewer>& type) {
    type.Streamed("myEnvironmentLight", &Previewer::myEnvironmentLight)
        .Streamed("myHuman", &Previewer::myHuman)
        .Streamed("myTime", &Previewer::myTime)
        .Streamed("myBodyVolume", &Previewer::myBodyVolume)
        .Streamed("mySelectedHat", &Previewer::mySelectedHat)
        .Streamed("mySelectedGlasses", &Previewer::mySelectedGlasses)
        .Streamed("mySelectedTop", &Previewer::mySelectedTop)
        .Streamed("mySelectedOnePiece", &Previewer::mySelectedOnePiece)
        .Streamed("mySelectedBottom", &Previewer::mySelectedBottom)
        .Streamed("mySelectedShoes", &Previewer::mySelectedShoes)
        .Streamed("myBodyShape", &Previewer::myBodyShape);
}

// The outfit waits for the asset loader, so it runs detached; light and pose don't wait for it.
void Previewer::Awake() {
    ConfigureHuman().Detach();
    ApplyLighting();
    CreateAnimation();
}

Task<> Previewer::ConfigureHuman() {
    co_await AssetLoader::MakeValid();
    // Tested after the wait, since the character may have gone in the meantime.
    if (!myHuman) co_return;
    auto config = std::make_shared<HumanConfig>();
    config->Init(myHuman->Id());
    config->PropHair("HairNone");
    config->PropHat(mySelectedHat);
    config->PropGlasses(mySelectedGlasses);
    config->PropTop(mySelectedTop);
    config->PropOnePiece(mySelectedOnePiece);
    config->PropBottom(mySelectedBottom);
    config->PropShoes(mySelectedShoes);
    config->PropBodyShape(myBodyShape);
    // Init hands over the finished config before Render starts. Render is detached, so this task
    // ends without waiting for the clothes to appear.
    myHuman->Init(config);
    myHuman->Render().Detach();
}

void Previewer::ApplyLighting() {
    if (myEnvironmentLight) {
        myEnvironmentLight->GetObject().SetEulerAngles(myLighting.lightRotation);
        myEnvironmentLight->SetColor(myLighting.lightColor);
        myEnvironmentLight->SetIntensity(myLighting.lightIntensity);
    }
    // The intensities only count when there is one for every additional light.
    if (!myAdditionalLights.empty() && myAdditionalLights.size() == myLighting.additionalLightIntensity.size())
        for (size_t i = 0; i < myAdditionalLights.size(); ++i)
            if (myAdditionalLights[i]) myAdditionalLights[i]->SetIntensity(myLighting.additionalLightIntensity[i]);
    // The shared settings go in before the character refreshes its lighting, so that it picks up
    // the new values.
    HumanPreviewLighting::ApplyLightingSettings(myLighting);
    if (myHuman) myHuman->UpdateLighting();
}

// Tries again in each frame until a graph exists, so a clip assigned late or an animator activated
// late is still picked up. Time and body volume are read anew each time, so changes to the fields
// show at once.
void Previewer::Update() {
    if (!myPlayable.IsValid()) CreateAnimation();
    UpdateAnimation();
    if (myHuman) myHuman->SetWeight(myBodyVolume);
}

void Previewer::CreateAnimation() {
    if (!myHuman || !myAnimClip) return;
    Ref<anim::Animator> animator = myHuman->GetObject().GetComponentInChildren<anim::Animator>(true);
    if (!animator) return;
    // Enabling comes first; if the animator is still not active after that, its object or a parent
    // is switched off, and Update tries again later.
    animator->SetEnabled(true);
    if (!animator->IsActiveAndEnabled()) return;
    // Stops the animator's own clock; the pose comes from the graph alone.
    animator->SetSpeed(0);
    // An earlier graph has to go first, or two graphs would drive the same animator.
    if (myPlayable.IsValid()) myPlayable.Destroy();
    BuildPlayGraph(animator);
    UpdateAnimation();
}

void Previewer::BuildPlayGraph(const Ref<anim::Animator>& animator) {
    myPlayable = anim::Graph::Create("Previewer");
    // In manual mode the graph moves only when UpdateAnimation evaluates it.
    myPlayable.SetTimeMode(anim::TimeMode::Manual);
    myPlayableAnim = myPlayable.AddClip(myAnimClip);
    myPlayableAnim.SetDuration(myAnimClip->Length());
    myPlayable.AddOutput("Animation", animator, myPlayableAnim);
}

void Previewer::UpdateAnimation() {
    if (!myPlayable.IsValid()) return;
    // The time is set again before each evaluation, so the steps of 0.01 s can't add up and the
    // pose stays at myTime.
    myPlayableAnim.SetTime(myTime);
    myPlayable.Evaluate(0.01f);
}

// An empty address leaves the current garment on, here and in the setters below, so none of them
// can be used to undress the character. The change runs detached and may finish after the call
// returns.
void Previewer::SetTop(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetTop(a, true).Detach();
}
void Previewer::SetOnePiece(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetOnePiece(a, true).Detach();
}
void Previewer::SetBottom(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetBottom(a, true).Detach();
}
void Previewer::SetShoes(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetShoes(a, true).Detach();
}
void Previewer::SetHat(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetHat(a, true).Detach();
}
void Previewer::SetGlasses(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetGlasses(a).Detach();
}
void Previewer::SetBodyShape(const std::string& a) {
    if (myHuman && !a.empty()) myHuman->SetBodyShape(a, "", true, true, true).Detach();
}

// Head and body are separate renderers, but this one switch governs both.
void Previewer::ShowBody(bool show) {
    if (!myHuman) return;
    myHuman->EnableRenderer("body", show);
    myHuman->EnableRenderer("head", show);
}
void Previewer::ShowTop(bool show) {
    if (myHuman) myHuman->EnableRenderer("top", show);
}
void Previewer::ShowBottom(bool show) {
    if (myHuman) myHuman->EnableRenderer("bottom", show);
}
void Previewer::ShowShoes(bool show) {
    if (myHuman) myHuman->EnableRenderer("shoes", show);
}
// Switches the hat renderer's whole object, not a named renderer as the other garments do, and
// does nothing while there is no hat renderer.
void Previewer::ShowHat(bool show) {
    if (!myHuman || !myHuman->myHatMeshRenderer) return;
    myHuman->myHatMeshRenderer->GetObject().SetActive(show);
}
// Kept for the controls; hiding glasses is not offered.
void Previewer::ShowGlasses(bool) {}

// ---------------------------------------------------------------- cel-shading light

void CellHelper::Describe(Type<CellHelper>& type) {
    type.Streamed("myDirectionalLight", &CellHelper::myDirectionalLight);
}

void CellHelper::Start() { GetLights(); }

// Takes the first directional light in the list. If there is none, the light found earlier is
// kept.
void CellHelper::GetLights() {
    for (auto& light : gfx::Light::All())
        if (light && light->Type() == gfx::LightType::Directional) {
            myDirectionalLight = light;
            return;
        }
}

void CellHelper::Update() {
    // While playing, the light found in Start is kept; otherwise it is looked up in each frame, so
    // that changes to the scene's lights are followed.
    if (!Engine::IsPlaying()) GetLights();
    UpdateMaterial();
}

void CellHelper::UpdateMaterial() {
    if (!myDirectionalLight) return;
    Vec3 direction = myDirectionalLight->GetObject().Forward();
    Color c = myDirectionalLight->GetColor();
    float k = myDirectionalLight->Intensity();
    for (auto& material : myMaterials) {
        if (!material) continue;
        // The direction is the light object's forward axis; w is 0 because it is a direction and
        // not a point.
        material->SetVector("_LightDir", Vec4(direction, 0));
        // Intensity is multiplied into the colour, so channels can exceed 1: a red of 1 at
        // intensity 1.1 gives 1.1. The alpha always comes out as 0.99.
        material->SetColor("_LightColor", Color{c.r * k, c.g * k, c.b * k, std::clamp(1.f, 0.01f, 0.99f)});
    }
}

// ---------------------------------------------------------------- mirror

void Mirror::Describe(Type<Mirror>& type) {
    type.Streamed("target", &Mirror::target).Streamed("parallaxAmount", &Mirror::parallaxAmount);
}

void Mirror::Start() {
    if (Object* parent = GetObject().Parent()) rend = parent->GetComponent<gfx::Renderer>();
    cam = GetObject().GetComponent<gfx::Camera>();
    GetObject().SetLocalRotation(Quat(1, 0, 0, 0));
    smallTex = std::make_shared<gfx::RenderTexture>(256, 256, true);
    smallTex->SetName("smallTex");
    smallTex->Create();
    bigTex = std::make_shared<gfx::RenderTexture>(1024, 1024, true);
    bigTex->SetName("bigTex");
    bigTex->Create();
}

void Mirror::RenderInto(const std::shared_ptr<gfx::RenderTexture>& texture) {
    if (!cam) return;
    // Releases the texture being left before the switch; the member pointer keeps the object for
    // the next change.
    if (auto current = std::dynamic_pointer_cast<gfx::RenderTexture>(cam->Target())) current->Release();
    cam->SetTarget(texture);
    // Slot 1 is the glass; a renderer with a single material is left as it is.
    if (rend && rend->Materials().size() > 1 && rend->Materials()[1])
        rend->Materials()[1]->SetTexture("_BaseColor", texture);
}

void Mirror::Update() {
    if (!target) return;
    Vec3 at = GetObject().Position(), followed = target->Position();
    float d = glm::distance(followed, at);
    if (d <= NEAR_DISTANCE) {
        // With a parallax of 2, the point looked at is the mirror's own place reflected through
        // the target, so the view passes over the target. From (0.85, 1.2, 0.7) with the target at
        // the origin it is (-0.85, 1.2, -0.7). Keeping the mirror's own height makes the view
        // level.
        GetObject().LookAt({parallaxAmount * followed.x - at.x, at.y, parallaxAmount * followed.z - at.z});
        // The flag limits the switch to the frame in which the target crosses the distance;
        // exactly 3 still counts as near.
        if (!isUsingBigTexture) {
            RenderInto(bigTex);
            isUsingBigTexture = true;
        }
    } else if (isUsingBigTexture) {
        RenderInto(smallTex);
        isUsingBigTexture = false;
    }
}
