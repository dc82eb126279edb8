/*
 * Steps enabled cloths by Verlet integration: a particle's velocity is the difference between its
 * present and previous position, and mesh edges act as distance constraints solved in repeated
 * passes. Build turns the source mesh into particles and edges; a reset then puts them on the
 * animated pose, and later frames compute targets, run substeps and write back, in that order. The
 * write-back reuses the skinning matrices made while computing targets, so targets must come
 * first. The simulation runs in world space, and the write-back returns the result to the mesh's
 * space.
 */
#include "engine/physics/Cloth.h"

#include "engine/core/Errors.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace phys {

namespace {

// Fixed, because the Verlet velocity is a displacement per substep: a varying length would change
// speeds.
constexpr float SUBSTEP = 1.f / 60.f;
constexpr int MAX_SUBSTEPS = 4;

std::vector<Ref<Cloth>>& Enabled() {
    static std::vector<Ref<Cloth>> list;
    return list;
}

} // namespace

void Cloth::SimulateAll(float dt) {
    // Works on a copy, so a cloth enabled or disabled during a step does not disturb the loop.
    auto list = Enabled();
    for (auto& r : list)
        if (Cloth* c = r.Get(); c && c->IsActiveAndEnabled() && c->myMesh) c->Step(dt);
}

void Cloth::OnEnable() {
    Physics::EnsureSystems();
    Enabled().push_back(Self<Cloth>());
    // Positions from before the cloth was switched off are stale; the reset replaces them instead
    // of letting the cloth be dragged to the present pose.
    myNeedsReset = true;
}

void Cloth::OnDisable() {
    // Also sweeps out refs whose cloth is gone.
    std::erase_if(Enabled(), [this](const Ref<Cloth>& r) { return !r || r.Get() == this; });
}

// Both checks come before any assignment, so a rejected mesh leaves the present cloth as it was.
// The particles are rebuilt later, by the next step or reset.
void Cloth::SetMesh(const gfx::MeshPtr& source) {
    if (!source) throw ArgumentError("Cloth::SetMesh needs a mesh");
    if (std::string fault = source->Validate(); !fault.empty())
        throw ArgumentError("cloth mesh " + source->Name() + ": " + fault);
    mySource = source;
    myMesh = source->Copy();
    myBuilt = false;
    myNeedsReset = true;
}

// New weights also restart the simulation, since the rebuild asks for a reset. Weights given
// before a mesh cannot be counted here; Build reads a missing one as 0.
void Cloth::SetPinWeights(std::vector<float> weights) {
    if (mySource && weights.size() != mySource->VertexCount())
        throw ArgumentError("Cloth::SetPinWeights takes one weight per vertex (" +
                            std::to_string(mySource->VertexCount()) + ")");
    for (float& w : weights) w = std::isfinite(w) ? math::Clamp01(w) : 0.f;
    myPinWeights = std::move(weights);
    myBuilt = false;
}

void Cloth::Build() {
    const gfx::Mesh& m = *mySource;
    size_t n = m.VertexCount();
    // Vertices on one position become one particle, so seams do not tear.
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return size_t(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791); }
    };
    std::unordered_map<Key, uint32_t, KeyHash> byPosition;
    myParticleOf.resize(n);
    myX.clear();
    myPin.clear();
    for (size_t i = 0; i < n; ++i) {
        // Positions snap to a grid of 1e-5 units: 0.100001 and 0.100004 both round to 10000 and
        // merge. Two points closer than a cell can still round to different cells and stay apart.
        Vec3 p = m.positions[i] * 1e5f;
        Key k{int64_t(std::llround(p.x)), int64_t(std::llround(p.y)), int64_t(std::llround(p.z))};
        auto [it, fresh] = byPosition.emplace(k, uint32_t(myX.size()));
        if (fresh) {
            myX.push_back(m.positions[i]);
            myPin.push_back(0);
        }
        myParticleOf[i] = it->second;
        float w = i < myPinWeights.size() ? myPinWeights[i] : 0.f;
        // The strongest pin wins: a seam whose two vertices weigh 0 and 1 is held fully.
        myPin[it->second] = std::max(myPin[it->second], w);
    }
    // Every triangle edge once, with its rest length in the mesh's own space.
    std::unordered_set<uint64_t> seen;
    myEdges.clear();
    // Merged vertices can leave an edge with the same particle at both ends, which has no length
    // to hold. The smaller index fills the high half of the key, so 7-3 and 3-7 match and an edge
    // shared by two triangles is stored once.
    auto addEdge = [&](uint32_t a, uint32_t b) {
        if (a == b) return;
        uint64_t key = uint64_t(std::min(a, b)) << 32 | std::max(a, b);
        if (!seen.insert(key).second) return;
        myEdges.push_back({a, b, glm::distance(myX[a], myX[b])});
    };
    // A mesh without submeshes runs the loop once, over its whole index list.
    for (size_t s = 0; s < std::max<size_t>(m.subMeshes.size(), 1); ++s) {
        if (!m.subMeshes.empty() && m.subMeshes[s].topology != gfx::Topology::Triangles) continue;
        auto idx = m.subMeshes.empty() ? m.indices : m.SubMeshIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            uint32_t a = myParticleOf[idx[i]], b = myParticleOf[idx[i + 1]], c = myParticleOf[idx[i + 2]];
            addEdge(a, b);
            addEdge(b, c);
            addEdge(c, a);
        }
    }
    // Grouped so that no two edges in a row share a particle: the solver's updates then do not wait
    // on one another. Each edge takes the first group that neither of its particles is in yet.
    std::vector<uint64_t> groupsOf(myX.size(), 0); // bit g: the particle has an edge in group g
    std::vector<std::pair<int, Edge>> grouped;
    grouped.reserve(myEdges.size());
    // For a single triangle abc: ab takes group 0, bc finds bit 0 set on b and takes 1, ca finds
    // bits 0 and 1 and takes 2.
    for (const Edge& e : myEdges) {
        uint64_t taken = groupsOf[e.a] | groupsOf[e.b];
        // With all 64 bits taken countr_one would give 64, too far for the shift below. Such edges
        // go to group 63, where they may share particles; the solver runs edge by edge, so this
        // affects speed only.
        int g = taken == ~0ull ? 63 : std::countr_one(taken);
        groupsOf[e.a] |= 1ull << g;
        groupsOf[e.b] |= 1ull << g;
        grouped.push_back({g, e});
    }
    std::stable_sort(grouped.begin(), grouped.end(), [](auto& l, auto& r) { return l.first < r.first; });
    for (size_t k = 0; k < grouped.size(); ++k) myEdges[k] = grouped[k].second;
    // These values are still in mesh space; the reset requested below replaces them before any
    // substep runs.
    myPrev = myX;
    myTarget = myX;
    myBuilt = true;
    myNeedsReset = true;
}

bool Cloth::IsSkinned() const {
    const gfx::Mesh& m = *mySource;
    return !myBones.empty() && m.boneWeights.size() == m.VertexCount() && !m.bindPoses.empty();
}

// Dividing by the sum of the weights used keeps a skipped bone from shrinking the vertex towards
// the origin: with 0.6 and 0.2 usable, the blend is divided by 0.8. With none usable the vertex
// follows the object.
Mat4 Cloth::SkinOf(size_t vertex) const {
    const auto& bw = mySource->boneWeights[vertex];
    Mat4 sum(0);
    float total = 0;
    for (size_t k = 0; k < 4; ++k) {
        float w = bw.weight[k];
        if (w <= 0 || bw.bone[k] >= mySkin.size()) continue;
        sum += mySkin[bw.bone[k]] * w;
        total += w;
    }
    return total > 0 ? sum * (1.f / total) : GetObject().LocalToWorld();
}

void Cloth::ComputeTargets() {
    const gfx::Mesh& m = *mySource;
    const Mat4& toWorld = GetObject().LocalToWorld();
    bool skinned = IsSkinned();
    if (skinned) {
        // Starting from the object's matrix lets a bone that is gone, or has no bind pose, carry
        // its vertices with the object.
        mySkin.assign(myBones.size(), toWorld);
        for (size_t b = 0; b < myBones.size() && b < m.bindPoses.size(); ++b)
            if (Object* bone = myBones[b].Get()) mySkin[b] = bone->LocalToWorld() * m.bindPoses[b];
    }
    myDone.assign(myX.size(), 0);
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        uint32_t p = myParticleOf[i];
        // The first vertex of a particle decides its target, even if others on the seam have
        // different bone weights.
        if (myDone[p]) continue;
        myDone[p] = 1;
        myTarget[p] = Vec3((skinned ? SkinOf(i) : toWorld) * Vec4(m.positions[i], 1));
    }
}

void Cloth::ResetSimulation() {
    if (!mySource) return;
    if (!myBuilt) Build();
    ComputeTargets();
    myX = myTarget;
    // Equal present and previous positions mean zero velocity.
    myPrev = myTarget;
    myNeedsReset = false;
    WriteBack();
}

Vec3 Cloth::ParticlePosition(size_t vertex) const {
    if (vertex >= myParticleOf.size()) throw OutOfRangeError("no vertex " + std::to_string(vertex) + " in the cloth");
    return myX[myParticleOf[vertex]];
}

// Moves only the present position, not the previous one, so a push also changes the velocity of
// the next substep.
void Cloth::Collide(Vec3& x) const {
    auto pushOut = [&](Vec3 s, float r) {
        Vec3 d = x - s;
        float len = glm::length(d);
        if (len >= r) return;
        // A particle on the centre has no direction to leave by, so it goes up by the radius.
        x = len > 1e-6f ? s + d * (r / len) : s + Vec3(0, r, 0);
    };
    for (auto& ref : capsules)
        if (CapsuleCollider* c = ref.Get(); c && c->IsActiveAndEnabled()) {
            Vec3 a, b;
            float r;
            c->WorldSegment(a, b, r);
            pushOut(ClosestOnSegment(a, b, x), r);
        }
    for (auto& pair : spherePairs) {
        SphereCollider* s0 = pair.first.Get();
        SphereCollider* s1 = pair.second.Get();
        if (!s0 || !s0->IsActiveAndEnabled()) continue;
        if (!s1 || !s1->IsActiveAndEnabled()) {
            pushOut(s0->WorldCenter(), s0->WorldRadius());
            continue;
        }
        Vec3 a = s0->WorldCenter(), b = s1->WorldCenter();
        Vec3 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // The radius is blended by the place along the axis: radii 0.1 and 0.3 give 0.2 halfway.
        // Coinciding centres take t = 0 instead of dividing by zero.
        float t = len2 > 1e-12f ? std::clamp(glm::dot(x - a, ab) / len2, 0.f, 1.f) : 0.f;
        pushOut(a + ab * t, math::LerpUnclamped(s0->WorldRadius(), s1->WorldRadius(), t));
    }
}

void Cloth::Step(float dt) {
    if (!myBuilt) Build();
    if (myNeedsReset) {
        ResetSimulation();
        return; // a cloth never simulates in the frame it is switched on
    }
    ComputeTargets();
    Vec3 gravity = (useGravity ? Physics::Gravity() : Vec3(0)) + externalAcceleration;
    myCarry += dt;
    int steps = 0;
    // The tolerance lets a frame of one sixtieth take its step when rounding leaves the carry just
    // short; the carry may then dip slightly below zero.
    while (myCarry >= SUBSTEP * 0.999f && steps < MAX_SUBSTEPS) {
        myCarry -= SUBSTEP;
        ++steps;
        float h2 = SUBSTEP * SUBSTEP;
        for (size_t i = 0; i < myX.size(); ++i) {
            float pin = myPin[i];
            if (pin >= 1.f) {
                myX[i] = myPrev[i] = myTarget[i];
                continue;
            }
            // Must be read before myPrev takes the present position.
            Vec3 v = (myX[i] - myPrev[i]) * (1.f - damping);
            myPrev[i] = myX[i];
            myX[i] += v + gravity * h2;
            // Applied per substep: a pin of 0.25 closes a quarter of the remaining gap each time.
            if (pin > 0) myX[i] = glm::mix(myX[i], myTarget[i], pin);
        }
        // Each edge's share of the correction per end, from the pins: fixed for the whole step.
        myShares.resize(myEdges.size() * 2);
        for (size_t k = 0; k < myEdges.size(); ++k) {
            // The freer end moves more. Pins 0 and 0 give each end half the stiffness, pins 1 and
            // 0 leave the whole correction to the free end, and two full pins give 0 instead of a
            // division by zero.
            float wa = 1.f - myPin[myEdges[k].a], wb = 1.f - myPin[myEdges[k].b];
            float w = wa + wb;
            myShares[k * 2] = w > 0 ? wa * stiffness / w : 0.f;
            myShares[k * 2 + 1] = w > 0 ? wb * stiffness / w : 0.f;
        }
        bool colliders = !capsules.empty() || !spherePairs.empty();
        Vec3* x = myX.data();
        const Edge* edges = myEdges.data();
        const float* shares = myShares.data();
        const size_t edgeCount = myEdges.size();
        for (int it = 0; it < iterations; ++it) {
            for (size_t k = 0; k < edgeCount; ++k) {
                const Edge& e = edges[k];
                Vec3 d = x[e.b] - x[e.a];
                float len2 = glm::dot(d, d);
                if (len2 < 1e-18f) continue;
                float len = std::sqrt(len2);
                // An edge 1.2 long with a rest of 1 gets a correction 0.2 long; shares of 0.5 move
                // each end by 0.1.
                Vec3 corr = d * ((len - e.rest) / len);
                x[e.a] += corr * shares[k * 2];
                x[e.b] -= corr * shares[k * 2 + 1];
            }
            // Follows the edges in each pass, so that the edges do not have the last word over the
            // colliders.
            if (colliders)
                for (size_t i = 0; i < myX.size(); ++i)
                    if (myPin[i] < 1.f) Collide(x[i]);
        }
    }
    // Drops the time the cap left over, so a long frame slows the cloth instead of building a
    // backlog: 0.1 s calls for six substeps, runs four and forgets the rest.
    if (steps == MAX_SUBSTEPS) myCarry = 0;
    if (steps > 0) WriteBack();
}

void Cloth::WriteBack() {
    // A skinned cloth goes back through its own skinning, so that the skinned renderer drawing the
    // copy puts each vertex where the simulation left it.
    bool skinned = IsSkinned();
    Mat4 toLocal = GetObject().WorldToLocal();
    for (size_t i = 0; i < myMesh->positions.size(); ++i) {
        Vec4 x(myX[myParticleOf[i]], 1);
        myMesh->positions[i] = Vec3((skinned ? glm::inverse(SkinOf(i)) : toLocal) * x);
    }
    if (!myMesh->normals.empty()) myMesh->RecalculateNormals();
    myMesh->RecalculateBounds();
    myMesh->MarkChanged();
}

} // namespace phys
