#pragma once
// Poses the blend shapes of one named mesh of a character from a stored shape in the node data's
// shape library. Only authors fill the library and pick the character, so in play a component read
// from a story file finds no character and changes nothing.

#include "storygraph/components/SubplotComponents.h"

#include <memory>
#include <string>
#include <vector>

namespace gfx {
class SkinnedMeshRenderer;
}
namespace Flow {
class NodeComponentData;
}

class SubplotBlendShapeNodeComponent : public SubplotComponents {
public:
    struct shapeData {
        std::string name;
        int group = -1;
        std::string groupLabel;
        std::string label;
        float value = 0;
        int index = 0;
        static void Describe(Type<shapeData>& type);
    };

    std::string myRendererName;
    std::string myStoredShape;
    std::vector<shapeData> myShapes;
    std::vector<bool> myGroupValues;
    std::string mySelectedHumanId;
    std::vector<std::string> myRenderers;

    static void Describe(Type<SubplotBlendShapeNodeComponent>& type);
    void Awake() override { componentName = "Blend Shape"; }
    void BeginComponent(Flow::Graph& graph) override;
    /// Removed from its graph: the mesh it posed goes back to every weight 0.
    void OnDelete() override;

    void SetByName(const std::string& humanId, const std::string& rendererName);
    /// Every blend shape of the mesh at weight 0, grouped by the part their left and right names share.
    void BuildDictionary();
    /// The shape list of a mesh, every shape at 0, grouped and sorted as BuildDictionary makes it; the
    /// older flavour's blend-shape component builds its list the same way.
    static void BuildDictionary(const gfx::SkinnedMeshRenderer* mesh, std::vector<shapeData>& shapes,
                                std::vector<bool>& groupValues);
    void LoadLibraryShape(const std::string& key);
    void SetShapes(gfx::SkinnedMeshRenderer& mesh) const;
    std::shared_ptr<Flow::NodeComponentData> GetNodeDataForMesh();
    /// After the mesh changed: the list is built afresh, a stored key the library lost is forgotten,
    /// and the list is applied.
    void ForceUpdate();

    static bool IsGrouped(const std::string& name);
    static std::string MakeKey(const std::string& name, bool grouped);
    static bool SortByGroup(const shapeData& a, const shapeData& b);
    static bool SortByIndex(const shapeData& a, const shapeData& b) { return a.index < b.index; }
    /// A library entry: the Base64 of a record's JSON form, and back (none for a broken entry).
    static std::string SerializeObject(const shapeData& shape);
    static std::optional<shapeData> DeserializeObject(const std::string& text);

    Ref<gfx::SkinnedMeshRenderer> SkinnedMesh() const { return mySkinnedMesh; }

private:
    Ref<gfx::SkinnedMeshRenderer> mySkinnedMesh;
    Ref<Object> myHuman;
};
