#pragma once
// A rigid body: the object moves under gravity, forces and collisions, stepped by the physics
// system at a fixed rate; its shape comes from the collider on the same object (a small sphere
// without one). A kinematic body follows its object instead and pushes the others.

#include "engine/core/Object.h"

#include <memory>

template <typename T>
class Type;

namespace phys {

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, whatever the mass
    Impulse,        // newton seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    static void Describe(Type<Rigidbody>& type);
    void OnEnable() override;
    void OnDisable() override;

    float Mass() const { return myMass; }
    void SetMass(float kilograms);
    float Drag() const { return myDrag; }
    void SetDrag(float drag);
    bool UseGravity() const { return myUseGravity; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return myKinematic; }
    void SetKinematic(bool on);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    struct Body; // the physics world's record of this body
    /// Makes the body again from the present settings and collider.
    void Rebuild();

private:
    friend struct World;
    float myMass = 1.f;
    float myDrag = 0.f;
    bool myUseGravity = true;
    bool myKinematic = false;
    Vec3 myVelocity{0}; // while there is no body
    Vec3 myPendingForce{0};
    std::unique_ptr<Body> myBody;
};

} // namespace phys
