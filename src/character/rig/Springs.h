#pragma once
// Secondary motion for hair strands and loose clothing. A SpringBone keeps a virtual tip at a fixed
// distance from its bone, moves it with a Verlet step under stiffness, drag and an outside force,
// pushes it out of SpringCollider spheres and aims the bone at it. A SpringManager owns one chain,
// shapes its stiffness and drag along the chain with two curves and steps it late in the frame, after
// animation and the character's own bone offsets. SpringForces blows a gusting wind with gravity
// through a chain; SpringReset restarts every chain below it after the character was re-posed.
//
// The step works per frame, not per second: the frame time cancels out of the Verlet update, so a
// paused frame (zero time) is as sound as any other.

#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <vector>

class SpringCollider : public Component {
public:
    float myRadius = 0.5f;

    static void Describe(Type<SpringCollider>& type);
};

class SpringBone : public Component {
public:
    Ref<Object> myChild;
    Vec3 myBoneAxis{-1, 0, 0}; // the bone's own axis along its length
    float myRadius = 0.05f;    // of the tip, against the colliders
    bool myOverrideForceSettings = false;
    float myStiffnessForce = 0.01f;
    float myDragForce = 0.4f;
    Vec3 mySpringForce{0, -0.0001f, 0};
    std::vector<Ref<SpringCollider>> myColliders;
    float mySpringLength = 0;
    Quat myLocalRotation{1, 0, 0, 0};
    Vec3 myCurrentTipPosition{0};
    Vec3 myPreviousTipPosition{0};

    void Awake() override;
    void Start() override;
    void UpdateSpring();
    void ResetSpring();

    static void Describe(Type<SpringBone>& type);

private:
    void Aim();
};

class SpringManager : public Component {
public:
    float myStiffnessForce = 0.01f;
    Curve myStiffnessCurve = Curve::Constant(0, 1, 1);
    float myDragForce = 0.45f;
    Curve myDragCurve = Curve::Constant(0, 1, 1);
    std::vector<Ref<SpringBone>> mySpringBones; // root first
    std::vector<Ref<SpringCollider>> myColliders;
    bool mybSimulate = true;

    void Awake() override { Init(); }
    void LateUpdate() override;
    int ExecutionOrder() const override;

    void Init() { ApplySpringBoneSettings(); }
    /// Hands the colliders to every bone and spreads stiffness and drag along the chain.
    void ApplySpringBoneSettings();
    void ResetSprings();
    void SetSimulation(bool simulate) { mybSimulate = simulate; }

    static void Describe(Type<SpringManager>& type);
};

class SpringForces : public Component {
public:
    bool mySpringForcesIsActive = true;
    float myThreshold = 0.5f;
    float myInterval = 5;
    float myWindPower = 1;
    float myGravity = 0.98f;
    bool myIsMinus = false;
    std::vector<Ref<SpringBone>> mySpringBones;

    void Start() override;
    void Update() override;
    /// Draws a wind direction, then waits myInterval seconds, forever.
    class Routine RandomChangeCor();
    /// The force for a wind noise value w in 0..1.
    Vec3 Force(float w) const;

    static void Describe(Type<SpringForces>& type);
};

class SpringReset : public Component {
public:
    int myResetSim = 0; // frames until the pending reset

    void Update() override;
    /// Holds every chain below still and resets them two frames later.
    void ResetSimulation();
    void SetSimulation(bool simulate);
    void ResetSprings();

    static void Describe(Type<SpringReset>& type);

private:
    std::vector<Ref<SpringManager>> Managers() const;
};
