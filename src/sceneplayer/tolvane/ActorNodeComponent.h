#pragma once
// The character components of the older graph flavour. The actor component stages characters for
// the length of its node: each action places one character, holds it in a body pose with separate
// hand poses, steers its hands and gaze towards targets through the character's Actor, and puts props
// in its hands. The blend-shape component writes stored weights onto one skinned mesh.

#include "engine/animation/Clip.h"
#include "engine/animation/Graph.h"
#include "engine/animation/Mask.h"
#include "sceneplayer/staging/SubplotBlendShapeNodeComponent.h"
#include "sceneplayer/tolvane/TolvaneGraph.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Actor;
namespace anim {
class Animator;
}
namespace gfx {
class SkinnedMeshRenderer;
}

/// The built-in resources that the actor's playback graph uses.
struct HumanAnimationResources {
    static constexpr const char* RIGHT_HAND_MASK = "Human/RightHandMask";
    static constexpr const char* LEFT_HAND_MASK = "Human/LeftHandMask";
    static constexpr const char* CONTROLLER = "Human/HumanController";
};

/// An animation controller as the data folder describes it: the clip that the character runs when
/// no story holds it.
struct HumanController {
    std::string name;
    anim::ClipPtr clip;
};

class ActorNodeComponent : public TolvaneComponents {
public:
    struct Action {
        struct Hand {
            Vec3 pos{0};
            Quat rot{1, 0, 0, 0};
            anim::ClipPtr pose;
            Ref<Object> prop;
            Vec3 propPos{0};
            Quat propRot{1, 0, 0, 0};
            Vec3 origScale{1};
        };
        Hand rightHand;
        Hand leftHand;
        Ref<Actor> actor;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        anim::ClipPtr pose;
        anim::Graph playable;
        Vec3 lookAtPos{0};
        bool hideOnExit = false;
        bool IKLook = false;
        bool IKLeftHand = false;
        bool IKRightHand = false;
        bool bDirty = false;
    };

    std::vector<Action> actions;

    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void FinishStartComponent(Port& port) override;
    void FinishCompleteComponent() override;

    virtual void DoAction(Action& action);
    virtual void DoPose(Action& action);
    /// Each dirty action (every action when forced) is placed, then posed.
    void SetStage(bool force);
    void DoProps();
    void UnDoProps();
    void StrikeStage();
    anim::Graph BuildPlayGraph(Action& action);
    bool ActionExists(const Ref<Actor>& actor) const;
    void RemoveAction(const Action& action);
    /// Actions are made with their record filled in; this hook adds none.
    virtual void AddAction(const Ref<Actor>& actor) {}

    // ---- authoring handles ----
    /// The look-at target 1 unit ahead of the head, the way the character faces; stored in the action.
    void ResetLookIKHandles(Action& action);
    /// Each hand target more than 0.1 from its hand is put back on the hand.
    void ResetHandIKHandles(Action& action);
    /// The hand's prop sits on the bone, unturned, and the hand records no offset.
    void AttachProp(const Ref<Actor>& actor, Action::Hand& hand, const Ref<Object>& bone);
};

class BlendShapeNodeComponent : public TolvaneComponents {
public:
    using shapeData = SubplotBlendShapeNodeComponent::shapeData;

    std::vector<shapeData> myShapes;
    std::vector<bool> myGroupValues;
    Ref<gfx::SkinnedMeshRenderer> mySkinnedMesh;
    std::string key;

    void Awake() override { componentName = "Blend Shape"; }
    void BeginComponent(Flow::Graph& graph) override;
    /// Records beyond the mesh's shapes are left out.
    void SetShapes();
    /// Removing the component leaves the mesh with every shape at 0.
    void OnDelete() override;

    // The shape records are those of the story flavour's blend-shape component, and so are their rules.
    void BuildDictionary() {
        SubplotBlendShapeNodeComponent::BuildDictionary(mySkinnedMesh.Get(), myShapes, myGroupValues);
    }
    static bool IsGrouped(const std::string& name) { return SubplotBlendShapeNodeComponent::IsGrouped(name); }
    static std::string MakeKey(const std::string& name, bool grouped) {
        return SubplotBlendShapeNodeComponent::MakeKey(name, grouped);
    }
    static bool SortByGroup(const shapeData& a, const shapeData& b) {
        return SubplotBlendShapeNodeComponent::SortByGroup(a, b);
    }
    /// By the shape's index in the mesh.
    static bool SortByIndex(const shapeData& a, const shapeData& b) { return a.index < b.index; }
    static std::string SerializeObject(const shapeData& shape) {
        return SubplotBlendShapeNodeComponent::SerializeObject(shape);
    }
    static std::optional<shapeData> DeserializeObject(const std::string& text) {
        return SubplotBlendShapeNodeComponent::DeserializeObject(text);
    }
};
