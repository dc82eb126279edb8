/*
 * Three components that do not depend on each other: one adds fixed offsets to a caller's muscle
 * array, one turns its object by speed times frame time, and one turns its parent's movement into
 * a push on a rigid body.
 */
#include "character/rig/SecondaryMotion.h"

#include "engine/core/Clock.h"

#include <cmath>

void AvatarBender::AddWeightToPose(std::vector<float>& muscles) const {
    struct Offset {
        size_t muscle;
        float amount;
    };
    // The amounts are scaled again by the weight below: at weight 1 a LEG entry adds 0.18 * 0.5 =
    // 0.09 and an ANKLE entry takes away 0.18. Muscles beyond the end of a shorter array are
    // skipped.
    const Offset OFFSETS[] = {{22, weightInfluence * LEG},      {27, -weightInfluence * ANKLE},
                              {30, weightInfluence * LEG},      {35, -weightInfluence * ANKLE},
                              {37, weightInfluence * SHOULDER}, {39, weightInfluence * ARM},
                              {42, -weightInfluence * FOREARM}, {46, weightInfluence * SHOULDER},
                              {48, weightInfluence * ARM},      {51, -weightInfluence * FOREARM}};
    for (const Offset& o : OFFSETS)
        if (o.muscle < muscles.size()) muscles[o.muscle] += myWeightValue * o.amount;
}

void AvatarBender::Describe(Type<AvatarBender>& t) { t.Streamed("myWeightValue", &AvatarBender::myWeightValue); }

void Rotator::Update() {
    float dt = Clock::DeltaTime();
    const Vec3 AXES[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Speeds under 0.01 degrees a second, in either direction, count as standing still.
    for (int i = 0; i < 3; ++i)
        if (std::abs(myRotateSpeed[i]) >= 0.01f) GetObject().Rotate(AXES[i] * (myRotateSpeed[i] * dt));
}

void Rotator::Describe(Type<Rotator>& t) { t.Streamed("myRotateSpeed", &Rotator::myRotateSpeed); }

void JiggleBones::Awake() {
    myParent = GetObject().ParentRef();
    myRigidbody = GetObject().GetComponent<phys::Rigidbody>();
    if (myParent) myParentPosLastFrame = myParent->Position();
}

void JiggleBones::Update() {
    if (!myParent) return;
    Vec3 now = myParent->Position();
    // A parent that moved 0.1 along x gives a velocity change of -0.1 along x, whatever the body's
    // mass.
    if (myRigidbody) myRigidbody->AddForce(myParentPosLastFrame - now, phys::ForceMode::VelocityChange);
    myParentPosLastFrame = now;
}
