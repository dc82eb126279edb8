// The body: its shape (a mesh of its own), breasts, weight and pregnancy, and the triangles that worn
// clothes hide.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanTemplate.h"
#include "character/items/FeatureItems.h"
#include "character/rig/SecondaryMotion.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <cmath>

using human_steps::Guarded;
using human_steps::Resolve;

// ---------------------------------------------------------------- shape

Task<> Human::ConfigureBody(std::shared_ptr<HumanConfig> config) {
    // Both reapply flags are off because RunSteps goes on to its own skin tone and clothing steps,
    // and the bake comes once at the end of the build.
    co_await Guarded("ConfigureBody", SetBodyShape(config->BodyShape, config->SkinTone, false, false, false));
    try {
        SetBreastSize(config->BreastSize);
    } catch (const std::exception& e) {
        Log::Error("Human", "ConfigureBody", "{}", e.what());
    }
}

// Swaps the body mesh and, when asked, puts skin tone and clothes on again. The request number is
// taken before the load so that, of several overlapping calls, only the latest one changes the
// mesh.
Task<> Human::SetBodyShape(std::string bodyshape, std::string skintone, bool reapplySkintone, bool reapplyClothing,
                           bool bake) {
    int request = BeginRequest(Slot::BodyShape);
    // The tone matters only with reapplySkintone; an empty one means the tone already in the
    // record.
    if (skintone.empty() && myActiveHumanConfig) skintone = myActiveHumanConfig->SkinTone;
    auto item = Resolve<BodyShapeItem>({"SetBodyShape", "body shape", " bodyshape: ", HumanConfig::DEFAULT_BODYSHAPE},
                                       GetObject().Name(), bodyshape);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropBodyShape(item->Address);
    std::shared_ptr<anim::GltfModel> model;
    try {
        model = co_await AssetLoader::GetAssetTask<anim::GltfModel>(item->MeshAddress);
    } catch (const TaskCancelled&) {
        // Cancellation has to reach the callers so that their remaining steps stop too; any other
        // load error is logged and leaves the current mesh in place.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "SetBodyShape", "{}", e.what());
        co_return;
    }
    // A later tap asked for another body meanwhile: it decides.
    if (!IsCurrent(Slot::BodyShape, request)) co_return;
    gfx::MeshPtr mesh = model ? HumanTemplate::TemplateMesh(*model) : nullptr;
    if (!mesh) {
        Log::Error("Human", "SetBodyShape", "failed to load body shape asset (human: {} address: {})",
                   GetObject().Name(), item->MeshAddress);
        co_return;
    }
    // The mesh swap sits between the neck reset and the neck apply, the same bracket SetTop and
    // SetOnePiece use when they replace the top.
    ResetNeckBlendShapes();
    SetBodyMesh(mesh, item->Gender);
    ApplyNeckBlendShapes();
    if (reapplySkintone) co_await Guarded("SetBodyShape", SetBodySkintone(skintone, false));
    if (reapplyClothing && myActiveHumanConfig) {
        // The clothes come in the new body's form; hiding waits until all of them are on.
        auto config = myActiveHumanConfig;
        if (config->OnePiece.empty() || config->OnePiece == "OnePieceNone") {
            co_await Guarded("SetBodyShape", SetTop(config->Top, false));
            co_await Guarded("SetBodyShape", SetBottom(config->Bottom, false));
        } else {
            co_await Guarded("SetBodyShape", SetOnePiece(config->OnePiece, false));
        }
        co_await Guarded("SetBodyShape", SetShoes(config->Shoes, false));
    }
    // SetBodyMesh put back the full triangle list, so the hiding has to be cut again for the new
    // mesh. Without reapplyClothing this is left to the caller, as Render and Modify do at their
    // end.
    if (reapplyClothing) ApplyBodyMeshHiding();
    if (Baking(bake)) RenderBodyTexture();
}

// Gives this human its own copy of the mesh, since ApplyPregnant rewrites its positions and
// ApplyBodyMeshHiding its indices. The two caches keep the untouched originals that both of them
// start from.
void Human::SetBodyMesh(const gfx::MeshPtr& mesh, EHumanPartGender gender) {
    if (!mesh) return;
    myBodyMesh = mesh->Copy();
    // A hide map holds one entry per body vertex, so maps made for the previous mesh do not fit
    // this one.
    myHideMapsByMask.clear();
    myBodyVertCache = myBodyMesh->positions;
    myBodyTriCache = myBodyMesh->indices;
    // The clothing setters pick garment and hide texture by this gender, so the body has to be in
    // place before clothes are put on.
    myBodyGender = gender;
    if (myBodyMeshRenderer) myBodyMeshRenderer->SetSharedMesh(myBodyMesh);
}

// ---------------------------------------------------------------- breasts

void Human::BodyInit() {
    FindPair(myBreasts, "EXT_Breast.L", "EXT_Breast.R", false);
    // Starting at rest means ApplyBreastOffsets is harmless before a size has been set.
    myBreastLeftPosition = myBreasts.leftRest;
    myBreastRightPosition = myBreasts.rightRest;
}

// Turns one value into a scale and a forward or backward offset for both bones. The record is
// written first, so the value is kept even on a rig without the bones.
void Human::SetBreastSize(float value) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropBreastSize(value);
    if (!myBreasts.Found()) return;
    float s = DirectionalOffsetLerp(1, BREAST_SCALE_MIN, BREAST_SCALE_MAX, value);
    // Below the middle only the height shrinks.
    Vec3 scale = value < 0.5f ? Vec3(1, s, 1) : Vec3(s);
    myBreasts.left->SetLocalScale(scale);
    myBreasts.right->SetLocalScale(scale);
    float d = DirectionalOffsetLerp(0, BREAST_POSITION_MIN, BREAST_POSITION_MAX, value);
    // The offset is added to the rest position, not the current one, so repeated calls do not add
    // up.
    myBreastLeftPosition = myBreasts.leftRest + Vec3(0, 0, d);
    myBreastRightPosition = myBreasts.rightRest + Vec3(0, 0, d);
    ApplyBreastOffsets();
}

void Human::ApplyBreastOffsets() {
    if (!myBreasts.Found()) return;
    myBreasts.left->SetLocalPosition(myBreastLeftPosition);
    myBreasts.right->SetLocalPosition(myBreastRightPosition);
}

// ---------------------------------------------------------------- weight and pregnancy

void Human::SetWeight(float weight) {
    // Records the value and then applies it. Code that reads the weight from the record, such as
    // Render and the garment setters, calls ApplyWeight directly.
    if (myActiveHumanConfig) myActiveHumanConfig->PropWeight(weight);
    ApplyWeight(weight);
}

void Human::ApplyWeight(float weight) {
    if (auto bender = GetObject().GetComponentInChildren<AvatarBender>(true)) bender->SetWeight(weight - 0.5f);
    float w = Utils::Remap(weight, 0, 1, -100, 100);
    // The side not in use is set to 0 rather than skipped, which clears what an earlier weight
    // left there.
    float plus = w >= 0 ? std::abs(w) : 0;
    float minus = w >= 0 ? 0 : std::abs(w);
    // Body, top and bottom take the pair only when they have both shapes.
    auto both = [&](const Ref<gfx::SkinnedMeshRenderer>& r) {
        if (!r || !r->SharedMesh()) return;
        int p = r->SharedMesh()->BlendShapeIndex("BodyVolume+");
        int m = r->SharedMesh()->BlendShapeIndex("BodyVolume-");
        if (p < 0 || m < 0) return;
        r->SetBlendShapeWeight(p, plus);
        r->SetBlendShapeWeight(m, minus);
    };
    both(myBodyMeshRenderer);
    // Head and facial hair get only the plus shape, so any weight below the middle leaves them at
    // 0.
    SetShape(myHeadMeshRenderer, "BodyVolume+", plus);
    SetShape(myFacialHairMeshRenderer, "BodyVolume+", plus);
    both(myTopMeshRenderer);
    both(myBottomMeshRenderer);
    SetShape(myShoeMeshRenderer, "BodyVolume+", plus);
    SetShape(myShoeMeshRenderer, "BodyVolume-", minus);
}

void Human::SetPregnant(float pregnant) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropPregnant(pregnant);
    ApplyPregnant(pregnant);
}

// Pushes vertices inside a sphere around the origin out towards its surface, weakest at the rim.
// At offset 1 the radius is 0.156: a vertex 0.078 straight ahead gets push 0.156 * (1 - 0.5) =
// 0.078 and lands on the surface. The same vertex straight to the side moves only a quarter of
// that, 0.0195.
std::vector<Vec3> Human::CalculatePregnantVertexOffset(float offset, const std::vector<Vec3>& vertCache) const {
    float radius = Utils::Remap(offset, 0, 1, 0, 0.156f);
    Vec3 o = myPregnancyOrigin ? myPregnancyOrigin->LocalPosition() : Vec3(0);
    std::vector<Vec3> out;
    out.reserve(vertCache.size());
    for (const Vec3& v : vertCache) {
        float dist = glm::distance(v, o);
        // At pregnancy 0 the radius is 0 and a vertex on the origin has no direction: it stays.
        if (dist > radius || dist <= 0) {
            out.push_back(v);
            continue;
        }
        Vec3 n = (v - o) / dist;
        float down = -n.y;
        // Fades the sideways and forward push for vertices below the origin: a direction with y =
        // -0.5 keeps half of it, straight down keeps none.
        float f = down > 0 ? 1 - down : 1;
        float push = radius * (1 - dist / radius);
        // The min drops upward movement, so vertices above the origin go out but not up; downward
        // movement is kept at 60 percent.
        out.push_back(v + Vec3(push * n.x * f * 0.25f, std::min(push * n.y, 0.0f) * 0.6f, push * n.z * f));
    }
    return out;
}

void Human::ApplyPregnant(float pregnant) {
    // Each mesh starts again from its own cache, so the bump never grows on repeated calls.
    auto deform = [&](const gfx::MeshPtr& mesh, const std::vector<Vec3>& cache) {
        // Positions are replaced as a whole, so a cache of another vertex count would break the
        // mesh; such a mesh is left as it is. Only the body logs this, since a human may have no
        // separate top or bottom mesh.
        if (!mesh || cache.empty() || cache.size() != mesh->positions.size()) return false;
        mesh->positions = CalculatePregnantVertexOffset(pregnant, cache);
        mesh->MarkChanged();
        return true;
    };
    if (!deform(myBodyMesh, myBodyVertCache))
        Log::Error("Human", "ApplyPregnant", "either bodymesh or bodyvertache is null (human: {})", GetObject().Name());
    deform(myTopMesh, myTopVertCache);
    deform(myBottomMesh, myBottomVertCache);
}

// ---------------------------------------------------------------- hiding

void Human::SetMeshHideMap(const std::string& slot, std::optional<HideMap> map) {
    // Replaces the slot's map, keeping at most one per slot; passing no map just removes the old
    // one. The body itself changes only at the next ApplyBodyMeshHiding.
    auto it = std::find_if(myMeshHideVerts.begin(), myMeshHideVerts.end(), [&](auto& e) { return e.first == slot; });
    if (it != myMeshHideVerts.end()) myMeshHideVerts.erase(it);
    if (map) myMeshHideVerts.emplace_back(slot, std::move(*map));
}

std::optional<Human::HideMap> Human::ProcessMeshHideTexture(const gfx::Texture& texture) const {
    if (!texture.IsReadable()) {
        Log::Error("Human", "ProcessMeshHideTexture", "{} is not readable!", texture.Name());
        return std::nullopt;
    }
    if (!myBodyMesh) {
        Log::Error("Human", "ProcessMeshHideTexture", "body mesh is null.");
        return std::nullopt;
    }
    const auto& uv = myBodyMesh->uv0;
    HideMap map(myBodyMesh->VertexCount(), true);
    bool anyShown = false;
    for (size_t i = 0; i < uv.size() && i < map.size(); ++i) {
        map[i] = texture.GetPixelBilinear(uv[i].x, uv[i].y).r >= 0.5f;
        anyShown |= !map[i];
    }
    // A mask with no shown vertex is refused, so the slot stays empty and the body stays visible.
    // A mesh without uvs ends here as well, as its map keeps the initial true throughout.
    if (!anyShown) {
        Log::Error("Human", "ProcessMeshHideTexture",
                   "{} appears to want to hide every vert on the body, it probably has the wrong compression settings",
                   texture.Name());
        return std::nullopt;
    }
    return map;
}

// Rebuilds the index list from the full cached triangles, not from the last result, so skin comes
// back when a garment is taken off. Call it after the hide maps have changed.
void Human::ApplyBodyMeshHiding() {
    if (!myBodyMesh || myBodyTriCache.empty()) {
        Log::Error("Human", "ApplyBodyMeshHiding", "body cache is null.");
        return;
    }
    std::vector<uint32_t> kept;
    kept.reserve(myBodyTriCache.size());
    for (size_t i = 0; i + 2 < myBodyTriCache.size(); i += 3) {
        uint32_t a = myBodyTriCache[i], b = myBodyTriCache[i + 1], c = myBodyTriCache[i + 2];
        bool hidden = false;
        // Only corners hidden by the same item hide a triangle.
        for (auto& [slot, map] : myMeshHideVerts)
            if (a < map.size() && b < map.size() && c < map.size() && map[a] && map[b] && map[c]) hidden = true;
        if (!hidden) kept.insert(kept.end(), {a, b, c});
    }
    myBodyMesh->indices = std::move(kept);
    // The single submesh has to follow the shortened list, or it would still ask for indices that
    // are gone.
    if (myBodyMesh->subMeshes.size() == 1) myBodyMesh->subMeshes[0].indexCount = uint32_t(myBodyMesh->indices.size());
    myBodyMesh->MarkChanged();
}
