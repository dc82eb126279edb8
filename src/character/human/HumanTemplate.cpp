#include "character/human/HumanTemplate.h"

#include "character/human/HumanVirtualTexture.h"

#include "character/rig/AdultRigDrivers.h"
#include "character/rig/Blink.h"
#include "character/rig/Springs.h"
#include "engine/animation/Animator.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace {

const char* const DEFAULT_TONE = "SkintoneMedium";

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<anim::GltfModel>> models;
    std::unordered_map<std::string, std::shared_ptr<gfx::Texture>> textures;
};
Cache& C() {
    static Cache cache;
    return cache;
}

std::shared_ptr<anim::GltfModel> Model(const std::string& folder, const std::string& name) {
    auto& slot = C().models[folder + "/" + name];
    if (!slot) slot = std::make_shared<anim::GltfModel>(anim::LoadGltf(folder + "/" + name + ".glb"));
    return slot;
}

std::shared_ptr<gfx::Texture> Load(const std::string& folder, const std::string& name, bool readable) {
    auto& slot = C().textures[folder + "/" + name + (readable ? "?readable" : "")];
    if (slot) return slot;
    // A picture of the data folder is the resource store's, shared with every character that wears it.
    const std::string data = io::Folders::Data() + "/";
    if (!readable && folder.starts_with(data))
        if ((slot = io::Resources::Load<gfx::Texture>(folder.substr(data.size()) + "/" + name))) return slot;
    std::ifstream in(folder + "/" + name + ".png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!readable) {
        // The template is never drawn: its pictures stay encoded until a copy of it is.
        slot = gfx::Texture::FromPng(std::move(bytes).str());
    } else {
        std::string error;
        auto image = io::Png::Decode(bytes.str(), &error);
        if (!image) {
            Log::Error("HumanTemplate", "Build", "{}.png: {}", name, error);
            return nullptr;
        }
        slot = gfx::Texture::FromImage(gfx::Image{image->width, image->height, std::move(image->rgba)}, false, true);
    }
    if (!slot) {
        Log::Error("HumanTemplate", "Build", "{}.png is no picture", name);
        return nullptr;
    }
    slot->SetName(name);
    return slot;
}

std::shared_ptr<gfx::Texture> Picture(const std::string& folder, const std::string& name) {
    if (name.empty()) return gfx::Texture::White();
    auto t = Load(folder, name, false);
    return t ? t : gfx::Texture::White();
}

/// The mesh of a file and its skin's joint names, in bone order.
struct Skinned {
    gfx::MeshPtr mesh;
    std::vector<std::string> joints;
};

Skinned FirstSkinned(const anim::GltfModel& model) {
    for (const auto& node : model.nodes)
        if (node.mesh >= 0) {
            Skinned s{model.meshes[size_t(node.mesh)], {}};
            if (node.skin >= 0)
                for (int j : model.skins[size_t(node.skin)].joints) s.joints.push_back(model.nodes[size_t(j)].name);
            return s;
        }
    throw FormatError("no mesh in the file");
}

gfx::MaterialPtr ToonMaterial(const std::string& folder, const std::string& texture, int kind,
                              Color colour = Color(1, 1, 1, 1)) {
    auto m = gfx::Material::Create("Toon");
    m->SetMainTexture(Picture(folder, texture));
    m->SetInt("_Kind", kind);
    m->SetMainColor(colour);
    return m;
}

Ref<gfx::SkinnedMeshRenderer> AddPart(const Ref<Object>& root, const Ref<Object>& rigRoot,
                                      const std::string& objectName, const Skinned& part,
                                      std::vector<gfx::MaterialPtr> materials) {
    auto o = Object::Create(objectName, root);
    auto r = o->AddComponent<gfx::SkinnedMeshRenderer>();
    r->SetSharedMesh(part.mesh);
    std::vector<Ref<Object>> bones;
    for (const std::string& name : part.joints) {
        Ref<Object> bone = rigRoot->FindDeep(name);
        if (!bone) throw FormatError(fmt::format("{} names a bone the rig lacks: {}", objectName, name));
        bones.push_back(bone);
    }
    r->SetBones(std::move(bones));
    r->SetRootBone(rigRoot);
    r->SetMaterials(std::move(materials));
    return r;
}

/// A hair file carries its own bones (its spring chains), placed in the head bone's space: they are
/// made under a holder on the head bone, so that its skin finds them, they follow the head, and a
/// change of hair takes them away with the holder.
Ref<Object> AddOwnBones(const anim::GltfModel& model, const Ref<Object>& rigRoot, const Ref<Object>& headBone) {
    if (!headBone) return {};
    // Which nodes are the rig's own, decided before any is made: the made ones are in the rig too.
    std::vector<bool> own(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i)
        own[i] = model.nodes[i].mesh < 0 && !rigRoot->FindDeep(model.nodes[i].name);
    // Hair is authored in the head space that the worn hair is put into: turned about x.
    Ref<Object> holder = Object::Create("HairBones", headBone);
    holder->SetLocalEulerAngles({1.005f, 0, 0});
    std::vector<Ref<Object>> made(model.nodes.size());
    for (size_t pass = 0; pass < model.nodes.size(); ++pass)
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            const auto& node = model.nodes[i];
            if (made[i] || !own[i]) continue;
            Ref<Object> parent = holder;
            if (node.parent >= 0 && own[size_t(node.parent)]) {
                if (!made[size_t(node.parent)]) continue; // its parent comes first
                parent = made[size_t(node.parent)];
            }
            auto bone = Object::Create(node.name, parent);
            bone->SetLocalPositionAndRotation(node.position, node.rotation);
            bone->SetLocalScale(node.scale);
            made[i] = bone;
        }
    return holder;
}

} // namespace

std::shared_ptr<gfx::Texture> HumanTemplate::ReadableTexture(const std::string& folder, const std::string& name) {
    return Load(folder, name, true);
}

gfx::MeshPtr HumanTemplate::TemplateMesh(const anim::GltfModel& model) {
    for (const auto& node : model.nodes)
        if (node.mesh >= 0) return model.meshes[size_t(node.mesh)];
    return nullptr;
}

std::pair<Ref<Object>, Ref<Object>> HumanTemplate::AddHair(const Ref<Object>& root, const Ref<Object>& rig,
                                                           const Ref<Object>& headBone, const anim::GltfModel& model,
                                                           gfx::MaterialPtr material) {
    auto hair = Object::Create("Hair", root);
    Ref<Object> bones = AddOwnBones(model, rig, headBone);
    try {
        auto r = AddPart(hair, rig, "HairMesh", FirstSkinned(model), {std::move(material)});
        // Its bones live under the head, away from the bounds' root: keep the bounds true.
        r->SetUpdateWhenOffscreen(true);
    } catch (...) {
        Object::Destroy(hair, DestroyMode::Immediate);
        if (bones) Object::Destroy(bones, DestroyMode::Immediate);
        throw;
    }
    return {hair, bones};
}

bool HumanTemplate::Available(const std::string& folder) {
    return std::filesystem::exists(folder + "/FemaleBody01.glb") &&
           std::filesystem::exists(folder + "/Head_F_EyeShape01.glb");
}

void HumanTemplate::ClearCache() { C() = Cache{}; }

Ref<Object> HumanTemplate::Build(const std::string& folder, const Parts& parts, const std::string& name) {
    Ref<Object> root;
    try {
        auto bodyModel = Model(folder, parts.body);
        root = Object::Create(name);
        auto rig = Object::Create("Rig", root);
        auto nodes = bodyModel->Instantiate(rig);
        // The body file's mesh node gets a renderer of its own; the template's renderers replace it.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (bodyModel->nodes[i].mesh >= 0)
                for (auto& r : nodes[i]->GetComponents<gfx::Renderer>()) Object::Destroy(r, DestroyMode::Immediate);
        Ref<Object> hips = rig->FindDeep("ORG-Hips");
        if (!hips) throw FormatError(parts.body + " has no ORG-Hips");
        Skinned body = FirstSkinned(*bodyModel);
        Skinned head = FirstSkinned(*Model(folder, parts.head));

        auto human = root->AddComponent<Human>();
        root->AddComponent<SpringReset>();
        bool male = parts.body.rfind("Male", 0) == 0, maleHead = parts.head.find("_M_") != std::string::npos;
        const char* G = male ? "M" : "F";
        const char* HG = maleHead ? "M" : "F";
        // The skin materials show the composited textures; their own pictures are its sources.
        auto virtualTexture = root->AddComponent<HumanVirtualTexture>();
        human->myHumanVirtualTexture = virtualTexture;
        auto& vt = *virtualTexture;
        auto texture = [&](const std::string& n) { return Load(folder, n, false); };
        vt.myComputeShader = gfx::ComputeShader::Find(HumanVirtualTexture::PROGRAM);
        vt.myBodyMask = texture(std::string("BodyMask_") + G);
        vt.myHeadMask01 = texture("HeadMask01");
        vt.myHeadMask02 = texture("HeadMask02");
        vt.myEyeNormalMask = texture("EyeNormalMask");
        vt.myDefaultTexture = texture("Clear");
        vt.myFemaleHeadWrinklesBase = texture("WrinkleBase_F");
        vt.myFemaleHeadWrinklesMask = texture("WrinkleMask_F");
        vt.myFemaleHeadWrinklesNormal = texture("WrinkleNormal_F");
        vt.myMaleHeadWrinklesBase = texture("WrinkleBase_M");
        vt.myMaleHeadWrinklesMask = texture("WrinkleMask_M");
        vt.myMaleHeadWrinklesNormal = texture("WrinkleNormal_M");
        vt.HeadShapeGender = maleHead ? EHumanPartGender::Masculine : EHumanPartGender::Feminine;
        human->SetHeadShapeGender(vt.HeadShapeGender);
        // Until a record is built the character wears the default tone, eyes, brows and hair colour.
        vt.SetHeadSkinTexture(texture(std::string("HeadSkin_") + HG + "_" + DEFAULT_TONE));
        vt.SetBodySkinTexture(texture(std::string("BodySkin_") + G + "_" + DEFAULT_TONE));
        vt.SetEyeShapeNormalTexture(texture(std::string("EyeNormal_") + HG));
        vt.SetHeadShapeNormalTexture(texture(std::string("HeadNormal_") + HG));
        vt.SetEyebrowsTexture(texture("Eyebrows01"));
        vt.SetIrisColorGradient(Gradient::TwoColor(Color(0.16f, 0.29f, 0.42f, 1), Color(0.35f, 0.52f, 0.66f, 1)));
        vt.SetEyebrowsGradient(Gradient::TwoColor(Color(0.23f, 0.14f, 0.09f, 1), Color(0.35f, 0.23f, 0.16f, 1)));
        vt.SetHairGradient(Gradient::TwoColor(Color(0.29f, 0.16f, 0.10f, 1), Color(0.63f, 0.38f, 0.23f, 1)));
        vt.SetHairTexture(Load(folder, "HairBase", false));
        vt.SetHairSkinTexture(texture("Hairline01"));
        vt.SetHairSkinTextureEnabled(true);
        auto skin = [&](const std::string& file) {
            auto m = ToonMaterial(folder, "", 1);
            m->SetMainTexture(Load(folder, file, false));
            return m;
        };
        auto bodySkin = skin(std::string("BodySkin_") + G + "_" + DEFAULT_TONE);
        auto headSkin = skin(std::string("HeadSkin_") + HG + "_" + DEFAULT_TONE);
        headSkin->SetFloat("_StepThreshold", 0.30f);
        human->myBodyMeshRenderer = AddPart(root, rig, "Body", body, {bodySkin});
        human->myHeadMeshRenderer =
            AddPart(root, rig, "Head", head, {headSkin, ToonMaterial(folder, "", 0, Color(0.1f, 0.07f, 0.08f, 1))});
        auto wear = [&](const std::string& file, const std::string& texture,
                        const char* slot) -> Ref<gfx::SkinnedMeshRenderer> {
            if (file.empty()) return {};
            return AddPart(root, rig, slot, FirstSkinned(*Model(folder, file)), {ToonMaterial(folder, texture, 0)});
        };
        human->myTopMeshRenderer = wear(parts.top, parts.topTexture, "Top");
        human->myBottomMeshRenderer = wear(parts.bottom, parts.bottomTexture, "Bottom");
        human->myShoeMeshRenderer = wear(parts.shoes, parts.shoesTexture, "Shoes");
        human->myFacialHairMeshRenderer = Object::Create("FacialHair", root)->AddComponent<gfx::SkinnedMeshRenderer>();
        human->myFacialHairMeshRenderer->SetMaterials({ToonMaterial(folder, "", 2)});
        human->myHatMeshRenderer = Object::Create("Hat", root)->AddComponent<gfx::SkinnedMeshRenderer>();
        human->myHeadBone = rig->FindDeep("ORG-Head");
        if (!parts.hair.empty()) {
            auto [hair, bones] =
                AddHair(root, rig, human->myHeadBone, *Model(folder, parts.hair), ToonMaterial(folder, "", 2));
            human->myHairObject = hair;
            human->myHairBones = bones;
        }

        // Spring colliders on the head, neck, chest and shoulders.
        struct ColliderAt {
            const char* bone;
            float radius;
        };
        for (ColliderAt c : {ColliderAt{"ORG-Head", 0.085f},
                             {"Neck", 0.06f},
                             {"Chest", 0.12f},
                             {"Shoulder.L", 0.06f},
                             {"Shoulder.R", 0.06f}})
            if (Ref<Object> bone = rig->FindDeep(c.bone)) {
                auto collider = Object::Create(std::string("Collider_") + c.bone, bone)->AddComponent<SpringCollider>();
                collider->myRadius = c.radius;
                human->mySpringColliders.push_back(collider);
            }
        // The head's sphere is the skull, a little above and behind the eyes: round the head bone at
        // the neck it would reach the cheeks and push the long locks out sideways.
        if (Ref<Object> head = rig->FindDeep("ORG-Head"), eye = rig->FindDeep("Eye.R"); head && eye)
            if (Ref<Object> skull = head->FindDeep("Collider_ORG-Head"))
                skull->SetPosition(
                    rig->TransformPoint({0, rig->InverseTransformPoint(eye->Position()).y + 0.028f, -0.015f}));
        // The belly in body-mesh space: the rig root is the mesh's space.
        human->myPregnancyOrigin = Object::Create("PregnancyOrigin", rig);
        human->myPregnancyOrigin->SetLocalPosition({0, 1.02f, 0.07f});

        // No skin through the clothes: the body's own copy of its mesh loses what the garments cover.
        human->SetBodyMesh(body.mesh,
                           parts.body == "MaleBody01" ? EHumanPartGender::Masculine : EHumanPartGender::Feminine);
        for (const auto& [slot, texture] : parts.hide)
            if (auto t = ReadableTexture(folder, texture))
                human->SetMeshHideMap(slot, human->ProcessMeshHideTexture(*t));
        human->ApplyBodyMeshHiding();

        // The animator that acted clips pose; it stands still until a performance gives it a mixer.
        auto animator = rig->AddComponent<anim::Animator>();
        for (auto [role, bone] : {std::pair{anim::HumanBone::Hips, "ORG-Hips"},
                                  {anim::HumanBone::Head, "ORG-Head"},
                                  {anim::HumanBone::LeftHand, "ORG-Hand.L"},
                                  {anim::HumanBone::RightHand, "ORG-Hand.R"}})
            animator->SetRole(role, bone);
        rig->AddComponent<Character::AdultRigDrivers>();
        auto blink = rig->AddComponent<Blink>();
        blink->myMesh = human->myHeadMeshRenderer;
        rig->AddComponent<AnimatorListener>()->myHuman = human;
        return root;
    } catch (const std::exception& e) {
        Log::Error("HumanTemplate", "Build", "{}: {}", name, e.what());
        if (root) Object::Destroy(root, DestroyMode::Immediate);
        return {};
    }
}
