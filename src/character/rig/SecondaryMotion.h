#pragma once
// Small pieces of the rig. AvatarBender keeps the weight of a heavier body for the arm and leg
// pose offsets; Rotator spins its object; JiggleBones pushes a physics bone against its parent's
// movement so that it lags behind.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

class AvatarBender : public Component {
public:
    static constexpr float weightInfluence = 0.18f;
    static constexpr float ARM = 1, FOREARM = 0.5f, SHOULDER = 1, LEG = 0.5f, ANKLE = 1;

    float Weight() const { return myWeightValue; }
    /// Never below 0: only bodies heavier than the middle bend.
    void SetWeight(float weight) { myWeightValue = weight < 0 ? 0 : weight; }
    /// Adds the weight's offsets to humanoid muscle values (standard muscle order); nothing applies
    /// it to a pose yet.
    void AddWeightToPose(std::vector<float>& muscles) const;

    static void Describe(Type<AvatarBender>& type);

private:
    float myWeightValue = 0;
};

class Rotator : public Component {
public:
    Vec3 myRotateSpeed{0}; // degrees a second about the object's own x, y and z

    void Update() override;
    static void Describe(Type<Rotator>& type);
};

class JiggleBones : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    Ref<Object> myParent;
    Ref<phys::Rigidbody> myRigidbody;
    Vec3 myParentPosLastFrame{0};
};
