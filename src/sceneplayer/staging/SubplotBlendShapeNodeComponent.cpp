/*
 * Finds one skinned mesh under a character by name, keeps a list of its blend shapes with a weight
 * for each, and writes those weights to the mesh. SetByName resolves the mesh and has
 * BuildDictionary fill myShapes at weight 0; LoadLibraryShape then swaps in decoded library
 * records, and SetShapes applies them. The order matters, because LoadLibraryShape measures its
 * records against myGroupValues, which BuildDictionary sizes. Records keep their index in the
 * mesh, so sorting the list does not change which shape a weight reaches.
 */
#include "sceneplayer/staging/SubplotBlendShapeNodeComponent.h"

#include "character/human/Human.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/io/Crypto.h"
#include "engine/io/Json.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/flow/Node.h"

#include <algorithm>
#include <map>

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

void SubplotBlendShapeNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    SetByName(mySelectedHumanId, myRendererName);
    if (!mySkinnedMesh) return;
    LoadLibraryShape(myStoredShape);
    SetShapes(*mySkinnedMesh);
}

void SubplotBlendShapeNodeComponent::OnDelete() {
    SubplotComponents::OnDelete();
    if (!mySkinnedMesh || !mySkinnedMesh->SharedMesh()) return;
    for (int i = 0; i < mySkinnedMesh->SharedMesh()->BlendShapeCount(); ++i) mySkinnedMesh->SetBlendShapeWeight(i, 0);
}

void SubplotBlendShapeNodeComponent::ForceUpdate() {
    auto library = GetNodeDataForMesh();
    BuildDictionary();
    if (library && !library->dict.contains(myStoredShape)) myStoredShape.clear();
    // BuildDictionary has just put each value at 0, so this clears the mesh; the stored weights
    // come back only through LoadLibraryShape.
    if (mySkinnedMesh) SetShapes(*mySkinnedMesh);
}

void SubplotBlendShapeNodeComponent::SetByName(const std::string& humanId, const std::string& rendererName) {
    mySelectedHumanId = humanId;
    myRendererName = rendererName;
    Ref<Human> human = Subhuman::Find(humanId);
    if (!human) return;
    myHuman = human->ObjectRef();
    myRenderers.clear();
    Ref<gfx::SkinnedMeshRenderer> found;
    for (auto& renderer : human->GetObject().GetComponentsInChildren<gfx::SkinnedMeshRenderer>(true)) {
        myRenderers.push_back(renderer->GetObject().Name());
        if (renderer->GetObject().Name() == rendererName) found = renderer;
    }
    if (!found) return;
    mySkinnedMesh = found;
    BuildDictionary();
}

// The part may stand anywhere in the name and in either case, so "Mouth_Rest" counts too;
// BuildDictionary dissolves a group left with one member.
bool SubplotBlendShapeNodeComponent::IsGrouped(const std::string& name) {
    std::string lower = Lower(name);
    for (const char* part : {"_r", "_right", "_l", "_left"})
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

// Cuts up to the first dot, then, for a grouped name, from the last underscore on:
// "Face.Smile_Left" and "Face.Smile_Right" both give "Smile", which is how two sides meet under
// one key.
std::string SubplotBlendShapeNodeComponent::MakeKey(const std::string& name, bool grouped) {
    std::string key = name;
    if (size_t dot = key.find('.'); dot != std::string::npos) key = key.substr(dot + 1);
    if (grouped)
        if (size_t bar = key.rfind('_'); bar != std::string::npos) key = key.substr(0, bar);
    return key;
}

// Shapes without a group have an empty groupLabel and come first; members of a group end up side
// by side, as the run scan in LoadLibraryShape needs.
bool SubplotBlendShapeNodeComponent::SortByGroup(const shapeData& a, const shapeData& b) {
    if (a.groupLabel != b.groupLabel) return a.groupLabel < b.groupLabel;
    return a.label < b.label;
}

void SubplotBlendShapeNodeComponent::BuildDictionary() {
    BuildDictionary(mySkinnedMesh.Get(), myShapes, myGroupValues);
}

// Takes two passes, since a shared key shows only once all names are read. "Face.Smile_L",
// "Face.Smile_R" and "Face.Jaw" count Smile twice and Jaw once: the first two get group 0 and
// labels "L" and "R"; the third gets group -1, an empty groupLabel and its full name as label, and
// sorts first.
void SubplotBlendShapeNodeComponent::BuildDictionary(const gfx::SkinnedMeshRenderer* renderer,
                                                     std::vector<shapeData>& shapes, std::vector<bool>& groupValues) {
    shapes.clear();
    groupValues.clear();
    if (!renderer || !renderer->SharedMesh()) return;
    const gfx::Mesh& mesh = *renderer->SharedMesh();
    std::map<std::string, int> keys;
    for (int i = 0; i < mesh.BlendShapeCount(); ++i) {
        std::string name(mesh.BlendShapeName(i));
        bool grouped = IsGrouped(name);
        size_t bar = name.rfind('_');
        std::string label = grouped && bar != std::string::npos ? name.substr(bar + 1) : name;
        std::string key = MakeKey(name, grouped);
        ++keys[key];
        shapes.push_back({name, -1, key, label, 0, i});
        // One flag per shape, not per group: there are never more groups than shapes, so a group
        // number is a valid index here.
        groupValues.push_back(false);
    }
    std::map<std::string, int> groups;
    for (shapeData& shape : shapes) {
        if (keys[shape.groupLabel] > 1) {
            // The size is read before the insertion, so groups are numbered 0, 1, 2 as their keys
            // first appear; a known key keeps its number.
            auto [it, added] = groups.emplace(shape.groupLabel, int(groups.size()));
            shape.group = it->second;
        } else {
            shape.group = -1;
            shape.groupLabel.clear();
        }
    }
    std::sort(shapes.begin(), shapes.end(), &SortByGroup);
}

std::shared_ptr<Flow::NodeComponentData> SubplotBlendShapeNodeComponent::GetNodeDataForMesh() {
    return GetComponentData("", "Human_" + myRendererName);
}

void SubplotBlendShapeNodeComponent::LoadLibraryShape(const std::string& key) {
    auto library = GetNodeDataForMesh();
    if (!library || key.empty()) return;
    // The zero list goes here: a key the library does not hold leaves myShapes empty, and
    // SetShapes then changes nothing.
    myShapes.clear();
    if (auto it = library->dict.find(key); it != library->dict.end())
        for (const std::string& entry : it->second)
            if (auto shape = DeserializeObject(entry)) myShapes.push_back(*shape);
    std::sort(myShapes.begin(), myShapes.end(), &SortByGroup);
    // With more records than the mesh has shapes the group flags stay as they were, but the
    // records remain in myShapes.
    if (myShapes.size() > myGroupValues.size()) {
        Log::Warning("SubplotBlendShapeNodeComponent", "LoadLibraryShape",
                     "A mesh appears to be missing blendshape data.");
        return;
    }
    // Each pass takes one run of equal group numbers and flags the group if a value differs from
    // the run's first: 30 and 30 give false, 30 and 70 give true.
    for (size_t i = 0; i < myShapes.size();) {
        size_t j = i;
        bool differ = false;
        while (j < myShapes.size() && myShapes[j].group == myShapes[i].group) {
            differ = differ || myShapes[j].value != myShapes[i].value;
            ++j;
        }
        if (myShapes[i].group >= 0 && size_t(myShapes[i].group) < myGroupValues.size())
            myGroupValues[size_t(myShapes[i].group)] = differ;
        i = j;
    }
}

void SubplotBlendShapeNodeComponent::SetShapes(gfx::SkinnedMeshRenderer& renderer) const {
    int count = renderer.SharedMesh() ? renderer.SharedMesh()->BlendShapeCount() : 0;
    // A stored index may not fit this mesh, so one outside the range is skipped; without a mesh
    // the count is 0 and nothing is set.
    for (const shapeData& shape : myShapes)
        if (shape.index >= 0 && shape.index < count) renderer.SetBlendShapeWeight(shape.index, shape.value);
}

std::string SubplotBlendShapeNodeComponent::SerializeObject(const shapeData& shape) {
    Json json = {{"name", shape.name},   {"group", shape.group}, {"groupLabel", shape.groupLabel},
                 {"label", shape.label}, {"value", shape.value}, {"index", shape.index}};
    return io::Crypto::Base64Encode(io::DumpJson(json, -1));
}

std::optional<SubplotBlendShapeNodeComponent::shapeData>
SubplotBlendShapeNodeComponent::DeserializeObject(const std::string& text) {
    auto bytes = io::Crypto::Base64Decode(text);
    auto json = bytes ? io::ParseJson(*bytes) : std::nullopt;
    if (!json || !json->is_object() || !json->contains("name") || !json->contains("index")) {
        Log::Error("SubplotBlendShapeNodeComponent", "DeserializeObject", "an entry holds no blend-shape record");
        return std::nullopt;
    }
    try {
        // Only name and index must be present, the rest have defaults; a field of the wrong type
        // throws and costs the list just this entry.
        return shapeData{
            json->value("name", std::string()),  json->value("group", -1),  json->value("groupLabel", std::string()),
            json->value("label", std::string()), json->value("value", 0.f), json->value("index", 0)};
    } catch (const std::exception&) {
        Log::Error("SubplotBlendShapeNodeComponent", "DeserializeObject", "an entry holds no blend-shape record");
        return std::nullopt;
    }
}

void SubplotBlendShapeNodeComponent::shapeData::Describe(Type<shapeData>& type) {
    type.Streamed("name", &shapeData::name)
        .Streamed("group", &shapeData::group)
        .Streamed("groupLabel", &shapeData::groupLabel)
        .Streamed("label", &shapeData::label)
        .Streamed("value", &shapeData::value)
        .Streamed("index", &shapeData::index);
}

void SubplotBlendShapeNodeComponent::Describe(Type<SubplotBlendShapeNodeComponent>& type) {
    type.Streamed("myRendererName", &SubplotBlendShapeNodeComponent::myRendererName)
        .Streamed("myStoredShape", &SubplotBlendShapeNodeComponent::myStoredShape);
}
