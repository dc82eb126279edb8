#pragma once
// The story components that change the stage: a piece of scenery found by its tag or made from a
// template, placed and switched to a variant state; a variant of the set switched; the set's lighting
// shown at another time of day without changing the scene's own.

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "foundation/scenes/SubsetConfig.h"
#include "storygraph/components/SubplotComponents.h"

#include <optional>
#include <string>
#include <vector>

class Variant;

class SubplotSceneryNodeComponent : public SubplotComponents {
public:
    /// Absent and empty differ: a set object found by its tag may have an empty id and still moves.
    std::optional<std::string> myObjectId;
    Vec3 myPosition{0};
    Quat myRotation{0, 0, 0, 0};
    std::string myTag;
    std::string myVariant;
    std::string myState;

    // Authoring: the object's variants, and where the chosen variant and state stand among them.
    std::vector<Ref<Variant>> myVariants;
    std::vector<std::string> myVariantNames;
    int myVariantIndex = -1;
    int myVariantStateIndex = -1;

    static void Describe(Type<SubplotSceneryNodeComponent>& type);
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;

    /// Takes the scene's object with the tag, or makes one from the template; a template that
    /// arrives late is placed and switched once it is made.
    static Task<> ProcureObject(Ref<SubplotSceneryNodeComponent> self, std::string tag);
    void SetPosition(Vec3 position, Quat rotation);
    /// Shows the object at the stored place; a rotation of four zeros is none.
    void SetPosition();
    void ApplyVariant();
    /// Lists the object's variants and finds the chosen variant and state among them.
    void SetupVariants();
    void DestroyObject();
    Ref<Object> GetSceneryObject() const { return myObject; }

private:
    Ref<Object> myObject;
};

class SubplotSetVariantNodeComponent : public SubplotComponents {
public:
    std::string myVariant;
    std::string myState;
    // Authoring: where the chosen variant and state stand among the set's.
    int myVariantIndex = -1;
    int myVariantStateIndex = -1;

    static void Describe(Type<SubplotSetVariantNodeComponent>& type);
    void Awake() override { componentName = "Set Variant"; }
    void BeginComponent(Flow::Graph& graph) override;
    void ApplyVariant();
    /// Finds the chosen variant and state among the set's variants; nothing without a set.
    void SetUpEditor();
};

class SubplotSetLightingNodeComponent : public SubplotComponents {
public:
    ETimeOfDay myTime = ETimeOfDay::Noon;

    static void Describe(Type<SubplotSetLightingNodeComponent>& type);
    void Awake() override { componentName = "Set Lighting"; }
    void BeginComponent(Flow::Graph& graph) override;
    /// Shows the time's lighting; the scene's configured time of day stays.
    static void SetLighting(ETimeOfDay time);
};
