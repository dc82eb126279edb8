// The story graph's authoring check. Most of the components it looks at live in the scene player, so
// it reads them by class and field name through reflection, never by include.

#include "foundation/assets/AssetLoader.h"
#include "foundation/scenes/SceneInfo.h"
#include "storygraph/components/ValueNodeComponents.h"
#include "storygraph/components/WaitForClickNodeComponent.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/subplot/SubplotGraph.h"

#include <optional>

namespace {

using Flow::NodeComponent;

// Both classes are looked up in the type registry, and either one being unregistered gives false.
// A check that names a class of a layer not linked in therefore finds nothing instead of failing.
bool IsA(const NodeComponent& c, std::string_view typeName) {
    const TypeInfo* want = Types::Find(typeName);
    const TypeInfo* have = Types::Find(typeid(c));
    return want && have && have->IsA(*want);
}

/// A field's value as text ("a.b" reaches into a nested record); enums by value name. None when the
/// class has no such field.
std::optional<std::string> FieldText(const NodeComponent& c, std::string_view path) {
    // Walks the path one name at a time. For "myHuman_A.animAddress" the first pass finds the
    // record field myHuman_A and makes its type and address the current ones; the second pass
    // finds no dot, so substr takes the whole rest, animAddress, and its value is returned.
    const TypeInfo* type = Types::Find(typeid(c));
    void* object = TypeInfo::ObjectPointer(const_cast<NodeComponent&>(c));
    while (type && object) {
        size_t dot = path.find('.');
        const FieldInfo* f = type->FindField(path.substr(0, dot));
        if (!f) return std::nullopt;
        void* at = type->FieldAddress(*f, object);
        if (dot != std::string_view::npos) {
            if (f->kind != FieldKind::Record || !f->elementType) return std::nullopt;
            type = f->elementType();
            object = at;
            path.remove_prefix(dot + 1);
            continue;
        }
        // An unset optional string reads as "", while a field of a kind not listed here reads as
        // none, just like a missing field. Callers pick the fallback with value_or, and that
        // choice decides whether a missing field is reported.
        switch (f->kind) {
        case FieldKind::String: return *static_cast<std::string*>(at);
        case FieldKind::OptString: return static_cast<std::optional<std::string>*>(at)->value_or("");
        case FieldKind::Enum: return f->enumInfo()->NameOf(f->getEnum(at));
        case FieldKind::Int: return std::to_string(*static_cast<int*>(at));
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// Returns a copy. A missing field, or one that is not a string list, gives an empty list, so
// callers cannot tell these cases from a list without entries.
std::vector<std::string> FieldTexts(const NodeComponent& c, std::string_view name) {
    const TypeInfo* type = Types::Find(typeid(c));
    const FieldInfo* f = type ? type->FindField(name) : nullptr;
    if (!f || f->kind != FieldKind::StringList) return {};
    return *static_cast<std::vector<std::string>*>(
        type->FieldAddress(*f, TypeInfo::ObjectPointer(const_cast<NodeComponent&>(c))));
}

// A missing field, an empty id and the literal "None" all count as no character. Comparing the
// optional with "None" directly is narrower: a missing field or an empty id does not match there.
bool NoCharacter(const std::optional<std::string>& id) { return !id || id->empty() || *id == "None"; }

/// Components that fix the checks of a node, gathered once.
struct NodeParts {
    // Borrowed pointers: they are good only while the node's components live, so ErrorCheck fills
    // a new NodeParts for each node and drops it before the next.
    std::vector<const NodeComponent*> all;
    // Matches subclasses too and keeps the order of the list, so front() is the first such
    // component in hierarchy order.
    std::vector<const NodeComponent*> Of(std::string_view typeName) const {
        std::vector<const NodeComponent*> out;
        for (auto* c : all)
            if (IsA(*c, typeName)) out.push_back(c);
        return out;
    }
    // For classes whose headers are included here; the result gives typed access to their members
    // without reflection.
    template <typename T>
    std::vector<const T*> Of() const {
        std::vector<const T*> out;
        for (auto* c : all)
            if (auto* t = dynamic_cast<const T*>(c)) out.push_back(t);
        return out;
    }
    bool Has(std::string_view typeName) const { return !Of(typeName).empty(); }
};

/// Node-by-node checks with a dialog component, as a table: a component class that must not share a
/// node with a dialog, and the message.
struct DialogClash {
    const char* type;
    const char* message;
};
constexpr DialogClash DIALOG_CLASHES[] = {
    {"SubplotStyleNodeComponent", "Dialog won't work with style component."},
    {"SubplotBodyTypeNodeComponent", "Dialog won't work with body type component."},
    {"SubplotClothingAttributeNodeComponent", "Dialog won't work with clothing attribute component."},
};

} // namespace

// A message about a variable or a node carries the node it concerns; the graph-wide ones at the
// end carry an empty one.
std::vector<Flow::Graph::ErrorMessage> SubplotGraph::ErrorCheck() {
    std::vector<ErrorMessage> out;
    // An empty value and "None" mean that no asset is chosen, so only other values are looked up.
    for (auto& v : CheckVariableList())
        if (v.type == "Asset" && !v.value.empty() && v.value != "None" && !AssetLoader::IsLoadable(v.value))
            out.push_back({"The asset " + v.value + " cannot be found", v.node});

    // These gather facts over all nodes and are judged only after the loop, since one node cannot
    // tell whether the whole graph has an ending or music.
    bool anyLoadScene = false, anyChapterEnd = false, anyMusic = false;
    for (auto& node : myNodes) {
        if (!node) continue;
        NodeParts parts;
        for (auto& c : node->GetNodeComponents())
            if (c) parts.all.push_back(c.Get());
        // Captures the current node by reference, so it may be used only within this pass of the
        // loop.
        auto add = [&](std::string message) { out.push_back({std::move(message), node}); };

        auto loadScenes = parts.Of("SubplotLoadSceneNodeComponent");
        auto dialogs = parts.Of("SubplotDialogNodeComponent");
        auto openMenus = parts.Of("SubplotOpenMenuNodeComponent");
        auto compares = parts.Of<CompareValueNodeComponent>();
        bool hasDialog = !dialogs.empty();
        if (!loadScenes.empty()) {
            anyLoadScene = true;
            // Only the first load scene is compared, and a missing field goes in as "". If the
            // current scene's number is 12, targets numbered 9 or 12 are reported and 13 passes,
            // so a story can only move forward.
            if (SceneInfo::IdToNumber(FieldText(*loadScenes.front(), "mySceneToLoad").value_or("")) <=
                SceneInfo::IdToNumber(CurrentScene::Get().scene))
                add("Scene is linked <= current scene.");
            if (hasDialog) add("Load scene won't show dialog.");
            if (loadScenes.size() > 1) add("Two load scenes on a node.");
        }
        // Only these two menus count as the end of a chapter. Any other menu still exempts the
        // node from the dead end check below.
        for (auto* menu : openMenus) {
            auto name = FieldText(*menu, "myMenu").value_or("");
            if (name == "ChapterEndMenu" || name == "StoryEndMenu") anyChapterEnd = true;
        }
        // A missing field falls back to "ERROR" and is reported. The style component check further
        // down falls back to "", so there a missing field passes.
        for (auto* closet : parts.Of("SubplotClosetNodeComponent"))
            if (FieldText(*closet, "myStyle").value_or("ERROR") == "ERROR") add("Target style not set for closet");
        // A decision moves on by the player's choice, so a timer on its node must be set to
        // NoTrigger and a click wait must not be there at all. The break keeps it to one message
        // however many timers are wrong.
        if (parts.Has("SubplotDecisionNodeComponent")) {
            for (auto* timer : parts.Of<WaitForTimeNodeComponent>())
                if (timer->myTimeType != WaitForTimeNodeComponent::eTimeType::NoTrigger) {
                    add("Decision has wrong WaitForTime value");
                    break;
                }
            if (!parts.Of<WaitForClickNodeComponent>().empty()) add("Decision has WaitForClick");
        }
        for (auto* outfit : parts.Of("SubplotOutfitNodeComponent"))
            if (NoCharacter(FieldText(*outfit, "myHumanId"))) {
                add("Human not set on outfit component.");
                break;
            }
        for (auto* compare : compares)
            if (compare->myValue.empty()) add("Compare Value component missing values.");
        // Compares are expected in groups: none passes, two or more pass, exactly one is reported.
        if (compares.size() == 1) add("Only one compare on this node.");
        for (auto* dialog : dialogs) {
            // The three variants are known once the scene texts reached the component.
            auto texts = FieldTexts(*dialog, "mySubtext");
            // With a subject, the entries are checked only when there are exactly three: "Hi", "",
            // "Yo" is reported, while an empty list passes because the texts have not arrived yet.
            if (!NoCharacter(FieldText(*dialog, "mySubjectId"))) {
                if (texts.size() == 3 && (texts[0].empty() || texts[1].empty() || texts[2].empty()))
                    add("Dialog had a subject, but missing entries.");
            } else if ((texts.empty() ? FieldText(*dialog, "myText").value_or("") : texts[0]).empty()) {
                // Without a subject the first scene text decides, and myText is read only when the
                // list is empty. A list that starts with "" is reported even if myText is filled.
                add("Dialog is empty.");
            }
        }
        if (hasDialog && !compares.empty()) add("Dialog won't work with compare.");
        if (hasDialog && parts.Has("SubplotAllTrueNodeComponent")) add("Dialog won't work with All True component.");
        // An empty character id is not reported: the authoring tool fills it in with the next character.
        for (auto* human : parts.Of("SubplotHumanNodeComponent"))
            if (FieldText(*human, "mySelectedHumanId") == "None") add("Human component is missing a human.");
        // A separate loop from the one above, so for a node with several humans all missing
        // characters are listed before the missing animations.
        for (auto* human : parts.Of("SubplotHumanNodeComponent"))
            if (NoCharacter(FieldText(*human, "myAnimAddress"))) add("Human component is missing an animation.");
        // One message per component, whether one side or both lack a clip.
        for (auto* pair : parts.Of("SubplotPairedAnimNodeComponent"))
            if (FieldText(*pair, "myHuman_A.animAddress").value_or("").empty() ||
                FieldText(*pair, "myHuman_B.animAddress").value_or("").empty())
                add("PairedAnim component is missing a clip.");
        for (auto* pair : parts.Of("SubplotPairedAnimNodeComponent"))
            if (FieldText(*pair, "myHuman_A.id").value_or("").empty() ||
                FieldText(*pair, "myHuman_B.id").value_or("").empty())
                add("PairedAnim component is missing a human.");
        for (auto* audio : parts.Of("SubplotAudioNodeComponent")) {
            if (FieldText(*audio, "myClipName").value_or("").empty()) add("Audio component is missing a clip.");
            if (FieldText(*audio, "myChannelType").value_or("") == "MUSIC") anyMusic = true;
        }
        // Reports only the literal "None"; an empty id or a missing field passes.
        for (auto* style : parts.Of("SubplotStyleNodeComponent"))
            if (FieldText(*style, "myHumanId") == "None") add("Style component is missing a human.");
        for (auto* style : parts.Of("SubplotStyleNodeComponent"))
            if (FieldText(*style, "myStyle").value_or("") == "ERROR") add("Style component style set to ERROR.");
        // Has asks once per class, so two style components beside a dialog still give one message.
        if (hasDialog)
            for (const auto& clash : DIALOG_CLASHES)
                if (parts.Has(clash.type)) add(clash.message);
        for (auto* prop : parts.Of("SubplotPropNodeComponent"))
            if (NoCharacter(FieldText(*prop, "myHumanId"))) add("Prop is missing a human.");

        // A node that loads a scene or opens a menu may end the flow, so its ports may stay
        // unlinked. On other nodes each open out port gives its own message: three unlinked
        // choices give three. A node without out ports gives none.
        if (loadScenes.empty() && openMenus.empty())
            for (auto& port : node->OutPorts) {
                if (!port) continue;
                // An empty entry among the linked ports does not count; at least one must be a
                // live port.
                bool leads = false;
                for (auto& to : GetLinkedPorts(*port))
                    if (to) leads = true;
                if (!leads) add("dead end discovered.");
            }
    }
    // A graph needs exactly one kind of ending: neither flag set gives the first message, both set
    // give the second.
    if (!anyLoadScene && !anyChapterEnd) out.push_back({"No load scene or end of chapter. Need one of them.", {}});
    if (anyLoadScene && anyChapterEnd) out.push_back({"Load scene AND end of chapter found! Pick one.", {}});
    if (!anyMusic) out.push_back({"No music in scene.", {}});
    return out;
}
