/*
 * ConstraintDriver resolves its bones by name under the Human above it, then on each Update
 * rebuilds the constraint's source list with weights taken from the bones' directions.
 * ConstraintReferenceFixer fills that same list with bones found by name. The driver waits while
 * any source is empty, so on a shared constraint the fixer has to succeed before the driver does
 * anything.
 */
#include "character/rig/ConstraintDriver.h"

#include "character/human/Human.h"
#include "engine/core/Log.h"
#include "foundation/utils/Utils.h"

#include <algorithm>

void ConstraintDriver::Awake() {
    if (!myConstraint) {
        Log::Error("RotationConstraintDriver", "Awake",
                   "a constraint component has not been linked, this component will now self destruct");
        Object::Destroy(SelfRef());
        return;
    }
    // The link is stored as a plain Component, so the cast finds its Constraint side, or null when
    // it has none.
    myConstraintInterface = dynamic_cast<anim::Constraint*>(myConstraint.Get());
    if (!myConstraintInterface) {
        Log::Error(
            "RotationConstraintDriver", "Awake",
            "the linked component does not implement the IConstraint interface, this component will now self destruct");
        Object::Destroy(SelfRef());
        return;
    }
    if (myWorldSpaceConverterBoneName.empty()) {
        Log::Error("ConstraintDriver", "Awake",
                   "this component requires a bone to convert the specified bones forward direction into usable data, "
                   "this component will now self destruct");
        Object::Destroy(SelfRef());
    }
}

// Clamping first keeps the result within 1 to 4: a dot of 0.75 gives 2.5, and a bone pointing away
// (-1) still gives 1, so no source drops out of the blend.
float ConstraintDriver::WeightFor(float dot) { return Utils::Remap(std::clamp(dot, 0.5f, 1.0f), 0.5f, 1, 1, 4); }

// Succeeds only as a whole: one empty source or one bone not found fails the attempt.
bool ConstraintDriver::Initialize() {
    if (myInitialized) return true;
    if (!myConstraint || !myConstraintInterface) return false;
    for (auto& s : myConstraintInterface->Sources())
        if (!s.source) return false;
    auto human = GetObject().GetComponentInParent<Human>(true);
    if (!human) return false;
    const Object& root = human->GetObject();
    // A failed attempt may have left some bones behind; clearing keeps bone i matched with source
    // i on the next try.
    myBoneTransforms.clear();
    for (const std::string& name : myBoneNames) {
        Ref<Object> bone = Utils::FindChild(root, name, false);
        if (!bone) return false;
        myBoneTransforms.push_back(bone);
    }
    myWorldSpaceConverterBoneTransform = Utils::FindChild(root, myWorldSpaceConverterBoneName, false);
    return bool(myWorldSpaceConverterBoneTransform);
}

void ConstraintDriver::Update() {
    myInitialized = Initialize();
    if (!myInitialized) return;
    auto& sources = myConstraintInterface->Sources();
    std::vector<anim::ConstraintSource> weighted;
    weighted.reserve(sources.size());
    // The three lists are matched by index and should be equally long. The loop stops at the
    // shortest, and the list built here replaces the old one: three sources with two directions
    // leave two sources.
    for (size_t i = 0; i < sources.size() && i < myBoneTransforms.size() && i < myBoneMaxStrengthDirections.size();
         ++i) {
        // Measured in the converter bone's space, the direction depends on the pose and not on
        // which way the character faces in the world.
        Vec3 d = myWorldSpaceConverterBoneTransform->InverseTransformDirection(myBoneTransforms[i]->Forward());
        weighted.push_back({sources[i].source, WeightFor(glm::dot(d, myBoneMaxStrengthDirections[i]))});
    }
    sources = std::move(weighted);
}

void ConstraintDriver::Describe(Type<ConstraintDriver>& t) {
    t.Streamed("myComment", &ConstraintDriver::myComment)
        .Streamed("myConstraint", &ConstraintDriver::myConstraint)
        .Streamed("myBoneNames", &ConstraintDriver::myBoneNames)
        .Streamed("myWorldSpaceConverterBoneName", &ConstraintDriver::myWorldSpaceConverterBoneName)
        .Streamed("myBoneMaxStrengthDirections", &ConstraintDriver::myBoneMaxStrengthDirections);
}

void ConstraintReferenceFixer::SetSources() {
    auto human = GetObject().GetComponentInParent<Human>(true);
    if (!human) return;
    std::vector<Ref<Object>> found;
    found.reserve(mySourceNames.size());
    // A name that is not found still takes its place as an empty reference, so later names keep
    // their index.
    for (const std::string& name : mySourceNames) found.push_back(Utils::FindChild(human->GetObject(), name, false));
    for (auto& constraint : GetObject().GetComponents<anim::Constraint>()) {
        std::vector<anim::ConstraintSource> sources;
        auto& old = constraint->Sources();
        sources.reserve(old.size());
        // Number and weights of the sources stay as they were; only the objects change. A source
        // beyond the last name becomes empty, which keeps CheckNull true.
        for (size_t j = 0; j < old.size(); ++j)
            sources.push_back({j < found.size() ? found[j] : Ref<Object>{}, old[j].weight});
        old = std::move(sources);
    }
}

// An object without constraints, or whose constraints have no sources, counts as fully bound.
bool ConstraintReferenceFixer::CheckNull() const {
    for (auto& constraint : GetObject().GetComponents<anim::Constraint>())
        for (auto& s : constraint->Sources())
            if (!s.source) return true;
    return false;
}

// Retried each frame, since the character's bones may not be above this object yet.
void ConstraintReferenceFixer::Update() {
    SetSources();
    if (!CheckNull()) Object::Destroy(SelfRef());
}

void ConstraintReferenceFixer::Describe(Type<ConstraintReferenceFixer>& t) {
    t.Streamed("mySourceNames", &ConstraintReferenceFixer::mySourceNames);
}
