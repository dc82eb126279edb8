#pragma once
// Corrective constraints of clothing and body parts that arrive as separate templates.
// ConstraintReferenceFixer binds the sources of the constraints on its object to the character's
// bones by name, and removes itself once all are bound. ConstraintDriver weights a constraint's
// sources every frame by how far each driving bone points toward its chosen direction: weight 1 up
// to a dot product of 0.5, rising to 4 along the direction.

#include "engine/animation/Constraint.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

class ConstraintDriver : public Component {
public:
    std::string myComment; // a note for whoever sets up the rig
    Ref<Component> myConstraint;
    std::vector<std::string> myBoneNames; // bone i drives source i
    std::string myWorldSpaceConverterBoneName = "ORG-Hips";
    std::vector<Vec3> myBoneMaxStrengthDirections; // in the converter bone's space

    void Awake() override;
    void Update() override;
    /// Whether the bones and the constraint's sources are ready; tries again each frame until they are.
    bool Initialize();
    /// The source weight for a dot product between a bone's forward and its direction.
    static float WeightFor(float dot);

    static void Describe(Type<ConstraintDriver>& type);

private:
    anim::Constraint* myConstraintInterface = nullptr;
    bool myInitialized = false;
    std::vector<Ref<Object>> myBoneTransforms;
    Ref<Object> myWorldSpaceConverterBoneTransform;
};

class ConstraintReferenceFixer : public Component {
public:
    std::vector<std::string> mySourceNames; // name j becomes source j of every constraint here

    void Update() override;
    void SetSources();
    /// Whether some source of some constraint on the object is still unbound.
    bool CheckNull() const;

    static void Describe(Type<ConstraintReferenceFixer>& type);
};
