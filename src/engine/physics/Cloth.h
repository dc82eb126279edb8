#pragma once
// Cloth: simulates the vertices of a plain or skinned mesh as particles held together by the mesh's
// edges, pulled by gravity and kept outside capsule colliders. Each vertex has a pin weight: 1 keeps
// it on its animated position (skinned by the bones, or carried by the object), 0 leaves it free,
// and values between pull it part way. The result is written every frame, after the late hooks, into
// a private copy of the mesh: for a skinned cloth in the mesh's bind space, so that a skinned
// renderer drawing the copy with the same bones shows the simulation; for a plain one in the cloth
// object's local space. Vertices that share a position (seams) move as one.

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

#include <vector>

template <typename T>
class Type;

namespace phys {

class Cloth : public Component {
public:
    static void Describe(Type<Cloth>& type);
    void OnEnable() override;
    void OnDisable() override;

    /// The mesh to simulate; the cloth works on a copy of it.
    void SetMesh(const gfx::MeshPtr& source);
    /// The copy that receives the simulated positions.
    const gfx::MeshPtr& SimulatedMesh() const { return myMesh; }
    /// Bones of a skinned mesh, by the mesh's bone index (its bind poses give their rest).
    void SetBones(std::vector<Ref<Object>> bones) { myBones = std::move(bones); }
    /// One weight per vertex of the mesh, 0..1. Throws ArgumentError on a wrong count.
    void SetPinWeights(std::vector<float> weights);

    /// Capsules the cloth stays outside of.
    std::vector<Ref<CapsuleCollider>> capsules;
    /// Tapered capsules between two spheres.
    struct SpherePair {
        Ref<SphereCollider> first, second;
    };
    std::vector<SpherePair> spherePairs;

    float damping = 0.05f; // share of velocity lost per step
    float stiffness = 1.f; // share of each edge's stretch undone per iteration
    int iterations = 6;
    Vec3 externalAcceleration{0};
    bool useGravity = true;

    /// Puts every particle back on its animated position, at rest.
    void ResetSimulation();
    /// World position of vertex i as simulated.
    Vec3 ParticlePosition(size_t vertex) const;

    /// The cloth pass over every enabled cloth.
    static void SimulateAll(float dt);

private:
    void Build();
    bool IsSkinned() const;
    /// The blended skinning matrix of a vertex, from bind space to the world.
    Mat4 SkinOf(size_t vertex) const;
    void ComputeTargets();
    void Step(float dt);
    void Collide(Vec3& x) const;
    void WriteBack();

    gfx::MeshPtr mySource, myMesh;
    std::vector<Ref<Object>> myBones;
    std::vector<Mat4> mySkin; // per bone, this frame: bone to world times bind pose
    std::vector<uint8_t> myDone;
    std::vector<float> myPinWeights; // per vertex
    // Particles, one per distinct position.
    std::vector<uint32_t> myParticleOf; // vertex -> particle
    std::vector<Vec3> myX, myPrev, myTarget;
    std::vector<float> myPin; // per particle
    struct Edge {
        uint32_t a, b;
        float rest;
    };
    std::vector<Edge> myEdges;
    std::vector<float> myShares; // per edge: the correction's share at its first and second end
    bool myBuilt = false;
    bool myNeedsReset = true;
    float myCarry = 0;
};

} // namespace phys
