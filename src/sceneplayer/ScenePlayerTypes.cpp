/*
 * Registers by name the types, enums, asset loaders and template builders that a scene needs on
 * stage. RegisterScenePlayerTypes is the one entry point: it registers the set and crowd types
 * itself, hands the node components to the staging, wardrobe and Tolvane helpers, then adds the
 * subsystems and the template builders and ends with the story widgets. The registered name is the
 * one that scenes and files use, so changing a string here cuts off the content that names it. The
 * build and load functions run later, when a template or resource of their kind is asked for.
 */
#include "sceneplayer/ScenePlayerTypes.h"

#include "character/human/HumanTemplate.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/assets/TemplateAsset.h"
#include "sceneplayer/StoryWidgetsTypes.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "sceneplayer/set/Actor.h"
#include "sceneplayer/set/Crowd.h"
#include "sceneplayer/set/MoveVellory.h"
#include "sceneplayer/set/Prop.h"
#include "sceneplayer/set/Scenery.h"
#include "sceneplayer/set/Set.h"
#include "sceneplayer/set/SetTemplate.h"
#include "sceneplayer/set/TriggerCapture.h"
#include "sceneplayer/set/Variant.h"
#include "sceneplayer/staging/CameraNodeComponent.h"
#include "sceneplayer/staging/SubplotBlendShapeNodeComponent.h"
#include "sceneplayer/staging/SubplotDirectorNodeComponent.h"
#include "sceneplayer/staging/SubplotHumanNodeComponent.h"
#include "sceneplayer/staging/SubplotLookNodeComponents.h"
#include "sceneplayer/staging/SubplotObjectNodeComponent.h"
#include "sceneplayer/staging/SubplotOverlayNodeComponent.h"
#include "sceneplayer/staging/SubplotPairedAnimNodeComponent.h"
#include "sceneplayer/staging/SubplotPropNodeComponent.h"
#include "sceneplayer/staging/SubplotSetNodeComponents.h"
#include "sceneplayer/staging/SubplotStreamedAssetNodeComponent.h"
#include "sceneplayer/staging/SubplotUIWidgetNodeComponent.h"
#include "sceneplayer/story/SubplotLoadSceneNodeComponent.h"
#include "sceneplayer/tolvane/ActorNodeComponent.h"
#include "sceneplayer/tolvane/CameraPanel.h"
#include "sceneplayer/tolvane/TolvaneGraph.h"
#include "sceneplayer/wardrobe/SubplotClothingNodeComponents.h"
#include "sceneplayer/wardrobe/SubplotIdentityNodeComponents.h"
#include "sceneplayer/wardrobe/SubplotStyleNodeComponents.h"
#include "storygraph/flow/Node.h"

namespace {

/// The character template: the shared rig with its default body and clothes, from the character files
/// in the folder that its descriptor names (below the data folder).
void BuildHumanTemplate(Object& root, const std::string& file) {
    // A descriptor that is missing, is not valid JSON or is not an object does not stop the build:
    // the folder falls back to "characters", as it does when the key "Folder" is absent. With
    // {"Folder": "cast/adult"} the parts are read from cast/adult below the data folder.
    auto text = io::Path::ReadFile(file);
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    std::string folder = json && json->is_object() ? json->value("Folder", std::string("characters")) : "characters";
    // The name is appended to the data folder, so a ".." in it could lead out of that folder. The
    // test is for the two dots anywhere, so "cast..old" is refused as well as "../cast".
    if (folder.find("..") != std::string::npos) throw FormatError(file + " names an unusable folder");
    Ref<Object> built = HumanTemplate::Build(io::Folders::Data() + "/" + folder, HumanTemplate::Parts{}, "AdultRig");
    if (!built) throw FormatError("the character files in " + folder + " do not build a character");
    // The character is built as an object of its own and then instantiated under the root, so the
    // first one has to go again; left alive it would remain beside the template as a second
    // character.
    Object::Instantiate(*built, root.SelfRef());
    Object::Destroy(built, DestroyMode::Immediate);
}

/// An extra of a crowd: a plain standing block the size of a person.
void BuildCrowdActor(Object& root) {
    auto mesh = std::make_shared<gfx::Mesh>("CrowdActor");
    const float w = 0.22f, d = 0.14f, h = 1.7f;
    // The three low bits of the index choose the corner: bit 0 the side in x, bit 1 foot or head
    // in y, bit 2 the side in z. Corner 5 (binary 101) is thus (0.22, 0, 0.14). The block stands
    // on y = 0, 0.44 wide, 0.28 deep and 1.7 high, so an extra placed at floor height has its feet
    // on the floor.
    for (int i = 0; i < 8; ++i) mesh->positions.push_back({i & 1 ? w : -w, i & 2 ? h : 0.f, i & 4 ? d : -d});
    // Twelve triangles, six indices a face, in the order -z, +z, -x, +x, top, bottom. Each is
    // wound so that the cross product of its edges points outwards: 0, 2, 3 gives -z. The list
    // relies on the corner numbering above, so neither can change without the other.
    mesh->indices = {0, 2, 3, 0, 3, 1, 5, 7, 6, 5, 6, 4, 4, 6, 2, 4, 2, 0,
                     1, 3, 7, 1, 7, 5, 2, 6, 7, 2, 7, 3, 4, 0, 1, 4, 1, 5};
    // Normals are derived from the triangles and bounds from the positions, so both calls have to
    // follow the filling of the two lists.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    auto material = gfx::Material::Create("Set");
    material->SetMainColor(Color::Hex(0x6B6478));
    root.AddComponent<gfx::MeshRenderer>(mesh, material);
}

/// A performance clip: the first clip of a glTF file made beside the rig.
std::shared_ptr<anim::Clip> LoadClip(const std::string& file) {
    // Clips after the first are ignored, and a file without clips gives null. The clip is copied
    // into a shared pointer of its own, because the model that was read ends with this function.
    anim::GltfModel model = anim::LoadGltf(file);
    if (model.clips.empty()) return nullptr;
    return std::make_shared<anim::Clip>(*model.clips.front());
}

// Registers the node components that act on the stage: performances, props, sound, looks, streamed
// assets, set changes and cameras. Where a base class is registered here too, it comes before the
// classes that name it as their second argument, as SubplotPerformanceBase does before the human
// and paired animation components. Enums and small nested records likewise precede the component
// that holds them. Nested types are named Outer+Inner.
void RegisterStaging() {
    using Performance = SubplotPerformanceBase;
    Enums::Register<Performance::eAnimEnd>("SubplotPerformanceBase+eAnimEnd", {{"BLEND", Performance::eAnimEnd::BLEND},
                                                                               {"LOOP", Performance::eAnimEnd::LOOP},
                                                                               {"HOLD", Performance::eAnimEnd::HOLD}});
    Types::Register<Performance, SubplotComponents>("SubplotPerformanceBase");
    using Human = SubplotHumanNodeComponent;
    Enums::Register<Human::eIdlePose>("SubplotHumanNodeComponent+eIdlePose", {{"STANDING", Human::eIdlePose::STANDING},
                                                                              {"SITTING", Human::eIdlePose::SITTING},
                                                                              {"LAYING", Human::eIdlePose::LAYING},
                                                                              {"SPECIAL", Human::eIdlePose::SPECIAL},
                                                                              {"DEV", Human::eIdlePose::DEV}});
    Types::Register<Human, Performance>("SubplotHumanNodeComponent");
    using Pair = SubplotPairedAnimNodeComponent;
    Enums::Register<Pair::eIdlePose>("SubplotPairedAnimNodeComponent+eIdlePose",
                                     {{"STANDING", Pair::eIdlePose::STANDING}, {"SITTING", Pair::eIdlePose::SITTING}});
    Types::Register<Pair::PairData>("SubplotPairedAnimNodeComponent+PairData");
    Types::Register<Pair, Performance>("SubplotPairedAnimNodeComponent");
    Types::Register<SubplotPropNodeComponent, SubplotComponents>("SubplotPropNodeComponent");
    Types::Register<SubplotOverlayNodeComponent, SubplotComponents>("SubplotOverlayNodeComponent");
    Types::Register<SubplotObjectNodeComponent, SubplotComponents>("SubplotObjectNodeComponent");
    // Tools that read story files without the menus' types still need the channels by name.
    using Channel = AudioManager::eChannel;
    // The test goes by the C++ type, not by the name, so an earlier registration of the channels
    // is left as it is and these three names are added only when there is none.
    if (!Enums::IsRegistered(typeid(Channel)))
        Enums::Register<Channel>("AudioManager+eChannel",
                                 {{"SFX", Channel::SFX}, {"MUSIC", Channel::MUSIC}, {"AMBIENT", Channel::AMBIENT}});
    Types::Register<SubplotAudioNodeComponent, SubplotComponents>("SubplotAudioNodeComponent");
    Types::Register<SubplotOutfitBase, SubplotComponents>("SubplotOutfitBase");
    Types::Register<SubplotMakeupNodeComponent, SubplotOutfitBase>("SubplotMakeupNodeComponent");
    Types::Register<SubplotOutfitNodeComponent, SubplotOutfitBase>("SubplotOutfitNodeComponent");
    Types::Register<SubplotCopyLookNodeComponent, SubplotComponents>("SubplotCopyLookNodeComponent");
    using Streamed = SubplotStreamedAssetNodeComponent;
    Types::Register<Streamed, SubplotComponents>("SubplotStreamedAssetNodeComponent");
    Types::Register<SubplotStreamedImageNodeComponent, Streamed>("SubplotStreamedImageNodeComponent");
    Types::Register<SubplotStreamedMeshNodeComponent, Streamed>("SubplotStreamedMeshNodeComponent");
    Types::Register<SubplotSceneryNodeComponent, SubplotComponents>("SubplotSceneryNodeComponent");
    Types::Register<SubplotSetVariantNodeComponent, SubplotComponents>("SubplotSetVariantNodeComponent");
    Types::Register<SubplotSetLightingNodeComponent, SubplotComponents>("SubplotSetLightingNodeComponent");
    Types::Register<SubplotUIWidgetNodeComponent, SubplotComponents>("SubplotUIWidgetNodeComponent");
    // A nested record gets its own entry, apart from the component that holds it; the same goes
    // for PairData above and Point below.
    Types::Register<SubplotBlendShapeNodeComponent::shapeData>("SubplotBlendShapeNodeComponent+shapeData");
    Types::Register<SubplotBlendShapeNodeComponent, SubplotComponents>("SubplotBlendShapeNodeComponent");
    Types::Register<CameraNodeComponent, Flow::DefaultComponents>("CameraNodeComponent");
    Types::Register<SubplotCameraNodeComponent, CameraNodeComponent>("SubplotCameraNodeComponent");
    Types::Register<SubplotCameraOrthoNodeComponent, CameraNodeComponent>("SubplotCameraOrthoNodeComponent");
    Types::Register<SubplotCameraInterpNodeComponent::Point>("SubplotCameraInterpNodeComponent+Point");
    Types::Register<SubplotCameraInterpNodeComponent, CameraNodeComponent>("SubplotCameraInterpNodeComponent");
    Types::Register<SubplotDirectorNodeComponent, SubplotComponents>("SubplotDirectorNodeComponent");
    // A clip loader that is already present is kept. The loader is tied to the asset type as well
    // as to the file extensions, so it serves requests for an anim::Clip and no other type.
    if (!io::Resources::HasLoader<anim::Clip>()) io::Resources::Register<anim::Clip>({".glb", ".gltf"}, &LoadClip);
}

// Registers the components that deal with clothes, styles, names and body types.
// SubplotIdentityComponent comes before the two components derived from it.
void RegisterWardrobe() {
    Types::Register<SubplotStyleNodeComponent, SubplotComponents>("SubplotStyleNodeComponent");
    Types::Register<SubplotClosetNodeComponent, SubplotComponents>("SubplotClosetNodeComponent");
    using Attribute = SubplotClothingAttributeNodeComponent;
    using Clothing = Attribute::eClothingType;
    Enums::Register<Clothing>("SubplotClothingAttributeNodeComponent+eClothingType", {{"ALL", Clothing::ALL},
                                                                                      {"ANY", Clothing::ANY},
                                                                                      {"TOP", Clothing::TOP},
                                                                                      {"BOTTOM", Clothing::BOTTOM},
                                                                                      {"SHOES", Clothing::SHOES},
                                                                                      {"ONEPIECE", Clothing::ONEPIECE},
                                                                                      {"HAT", Clothing::HAT}});
    Types::Register<Attribute, SubplotComponents>("SubplotClothingAttributeNodeComponent");
    Types::Register<SubplotGiveClothingNodeComponent, SubplotComponents>("SubplotGiveClothingNodeComponent");
    Types::Register<SubplotIdentityComponent, SubplotComponents>("SubplotIdentityComponent");
    Types::Register<SubplotIbsNodeComponent, SubplotIdentityComponent>("SubplotIbsNodeComponent");
    Types::Register<SubplotIlsNodeComponent, SubplotIdentityComponent>("SubplotIlsNodeComponent");
    Types::Register<SubplotCopyNameNodeComponent, SubplotComponents>("SubplotCopyNameNodeComponent");
    Types::Register<SubplotBodyTypeNodeComponent, SubplotComponents>("SubplotBodyTypeNodeComponent");
    // This is a template built in code, found by its key when the style component needs the icon;
    // no object is made at this point.
    Templates::Register(SubplotStyleNodeComponent::SUCCESS_ICON, &SubplotStyleNodeComponent::BuildSuccessIcon);
}

/// A bone mask: {"Bones": [{"Bone": "ORG-Hand.R", "WithDescendants": true}]}.
std::shared_ptr<anim::Mask> LoadMask(const std::string& file) {
    // Gives null when the file cannot be read, is not valid JSON, is not an object or has no
    // "Bones" array. The object test has to come first, since a member can be looked up by name
    // only in an object. An empty array is accepted and gives a mask without bones.
    auto text = io::Path::ReadFile(file);
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    if (!json || !json->is_object() || !(*json)["Bones"].is_array()) return nullptr;
    // The mask is named after the file without folder and extension: Masks/RightHand.json becomes
    // RightHand.
    auto mask = std::make_shared<anim::Mask>(std::string(io::Path::Stem(file)));
    // Entries that are not objects or carry no bone name are skipped and the rest still count.
    // Without "WithDescendants" the bone is added alone, so {"Bone": "ORG-Hand.R"} leaves out the
    // fingers below it.
    for (const auto& bone : (*json)["Bones"])
        if (bone.is_object() && bone.value("Bone", "") != "")
            mask->Add(bone.value("Bone", ""), bone.value("WithDescendants", false));
    return mask;
}

/// An animation controller: {"Clip": "Animations/StandingIdle01"}, the clip by its resource path.
std::shared_ptr<HumanController> LoadController(const std::string& file) {
    auto text = io::Path::ReadFile(file);
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    // Only an unreadable or malformed file gives null; a file without "Clip" still gives a
    // controller.
    if (!json || !json->is_object()) return nullptr;
    auto controller = std::make_shared<HumanController>();
    controller->name = std::string(io::Path::Stem(file));
    // The clip is fetched as a resource of its own, through the loader for anim::Clip that
    // RegisterStaging provides, so that one must be registered before a controller is loaded. The
    // path carries no extension. The result is stored unchecked, so users of a controller have to
    // allow for one without a clip.
    controller->clip = io::Resources::Load<anim::Clip>(json->value("Clip", ""));
    return controller;
}

// Registers the Tolvane graph, its nodes and their components, with TolvaneNode and
// TolvaneComponents ahead of the classes derived from them.
void RegisterTolvane() {
    Types::Register<TolvaneGraph, Flow::Graph>("TolvaneGraph");
    Types::Register<TolvaneNode, Flow::Node>("TolvaneNode");
    Types::Register<ShotNode, TolvaneNode>("ShotNode");
    Types::Register<TransitionNode, TolvaneNode>("TransitionNode");
    Types::Register<TolvaneComponents, Flow::NodeComponent>("TolvaneComponents");
    Types::Register<EventNodeComponent, TolvaneComponents>("EventNodeComponent");
    Types::Register<ActorNodeComponent, TolvaneComponents>("ActorNodeComponent");
    Types::Register<BlendShapeNodeComponent, TolvaneComponents>("BlendShapeNodeComponent");
    Types::Register<CameraPanel>("CameraPanel");
    Types::Register<CameraPanelNodeComponent, TolvaneComponents>("CameraPanelNodeComponent");
    Templates::Register(CameraPanel::TEMPLATE, &CameraPanel::Build);
    // Masks and controllers both live in .json files. The requested type decides which of the two
    // loaders reads a file, so the extension can be shared.
    if (!io::Resources::HasLoader<anim::Mask>()) io::Resources::Register<anim::Mask>({".json"}, &LoadMask);
    if (!io::Resources::HasLoader<HumanController>())
        io::Resources::Register<HumanController>({".json"}, &LoadController);
}

} // namespace

// Repeated calls do nothing. The flag is raised before the first registration, so a call that
// comes back here while the work is under way returns at once instead of registering the types
// twice.
void RegisterScenePlayerTypes() {
    static bool done = false;
    if (done) return;
    done = true;

    Enums::Register<Crowd::eLayout>(
        "Crowd+eLayout",
        {{"GRID", Crowd::eLayout::GRID}, {"LINE", Crowd::eLayout::LINE}, {"RANDOM", Crowd::eLayout::RANDOM}});
    // The plain records come before the classes that use them: light settings before SetLighting,
    // the state struct before Variant.
    Types::Register<SetLightSettings>("SetLightSettings");
    Types::Register<Variant::VariantStateStruct>("Variant+VariantStateStruct");
    Types::Register<SetLighting>("SetLighting");
    Types::Register<Variant>("Variant");
    Types::Register<Set>("Set");
    Types::Register<Scenery>("Scenery");
    Types::Register<Actor>("Actor");
    Types::Register<ActorRelay>("ActorRelay");
    Types::Register<Crowd>("Crowd");
    Types::Register<TriggerCapture>("TriggerCapture");
    // The class is SetProp in C++ but is known as "Prop" to scenes and files, so the string must
    // not be brought in line with the class name.
    Types::Register<SetProp>("Prop");
    Types::Register<MoveVellory>("MoveVellory");

    RegisterStaging();
    RegisterWardrobe();
    RegisterTolvane();

    // These are the three subsystems that hold a running scene and that SceneLoader::ClearScene
    // destroys. As registered types they can be created by name.
    Types::Register<Subset>("Subset");
    Types::Register<Subhuman>("Subhuman");
    Types::Register<Subplot>("Subplot");
    Types::Register<SubplotLoadSceneNodeComponent, SubplotComponents>("SubplotLoadSceneNodeComponent");

    // RegisterStoryWidgetsTypes makes this call too, so it happens twice on this path and has to
    // bear repetition.
    TemplateAsset::RegisterLoader();
    // Builders registered with TemplateAsset are chosen by the kind of an asset and get its root
    // object and file name. Those registered with Templates, like the crowd actor, are found by
    // key and get just the root, since they read no file.
    TemplateAsset::RegisterBuilder(SetTemplate::KIND, &SetTemplate::Build);
    TemplateAsset::RegisterBuilder(SetTemplate::PROP_KIND, &SetTemplate::BuildProp);
    TemplateAsset::RegisterBuilder("Human", &BuildHumanTemplate);
    Templates::Register(Crowd::CROWD_ACTOR, &BuildCrowdActor);
    // This has a run-once flag of its own, so a program that needs only bubbles and decisions can
    // call it without the rest of the stage.
    RegisterStoryWidgetsTypes();
}
