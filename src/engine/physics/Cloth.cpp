#include "engine/physics/Cloth.h"

#include "engine/core/Errors.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace phys {

namespace {

constexpr float SUBSTEP = 1.f / 60.f;
constexpr int MAX_SUBSTEPS = 4;

std::vector<Ref<Cloth>>& Enabled() {
    static std::vector<Ref<Cloth>> list;
    return list;
}

} // namespace

void Cloth::SimulateAll(float dt) {
    auto list = Enabled();
    for (auto& r : list)
        if (Cloth* c = r.Get(); c && c->IsActiveAndEnabled() && c->myMesh) c->Step(dt);
}

void Cloth::OnEnable() {
    Physics::EnsureSystems();
    Enabled().push_back(Self<Cloth>());
    myNeedsReset = true;
}

void Cloth::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Cloth>& r) { return !r || r.Get() == this; });
}

void Cloth::SetMesh(const gfx::MeshPtr& source) {
    if (!source) throw ArgumentError("Cloth::SetMesh needs a mesh");
    if (std::string fault = source->Validate(); !fault.empty()) throw ArgumentError("cloth mesh " + source->Name() + ": " + fault);
    mySource = source;
    myMesh = source->Copy();
    myBuilt = false;
    myNeedsReset = true;
}

void Cloth::SetPinWeights(std::vector<float> weights) {
    if (mySource && weights.size() != mySource->VertexCount())
        throw ArgumentError("Cloth::SetPinWeights takes one weight per vertex (" + std::to_string(mySource->VertexCount()) + ")");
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
        Vec3 p = m.positions[i] * 1e5f;
        Key k{int64_t(std::llround(p.x)), int64_t(std::llround(p.y)), int64_t(std::llround(p.z))};
        auto [it, fresh] = byPosition.emplace(k, uint32_t(myX.size()));
        if (fresh) {
            myX.push_back(m.positions[i]);
            myPin.push_back(0);
        }
        myParticleOf[i] = it->second;
        float w = i < myPinWeights.size() ? myPinWeights[i] : 0.f;
        myPin[it->second] = std::max(myPin[it->second], w);
    }
    // Every triangle edge once, with its rest length in the mesh's own space.
    std::unordered_set<uint64_t> seen;
    myEdges.clear();
    auto addEdge = [&](uint32_t a, uint32_t b) {
        if (a == b) return;
        uint64_t key = uint64_t(std::min(a, b)) << 32 | std::max(a, b);
        if (!seen.insert(key).second) return;
        myEdges.push_back({a, b, glm::distance(myX[a], myX[b])});
    };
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
    myPrev = myX;
    myTarget = myX;
    myBuilt = true;
    myNeedsReset = true;
}

void Cloth::ComputeTargets() {
    const gfx::Mesh& m = *mySource;
    const Mat4& toWorld = GetObject().LocalToWorld();
    bool skinned = !myBones.empty() && m.boneWeights.size() == m.VertexCount() && !m.bindPoses.empty();
    std::vector<Mat4> skin;
    if (skinned) {
        skin.resize(myBones.size(), toWorld);
        for (size_t b = 0; b < myBones.size() && b < m.bindPoses.size(); ++b)
            if (Object* bone = myBones[b].Get()) skin[b] = bone->LocalToWorld() * m.bindPoses[b];
    }
    std::vector<uint8_t> done(myX.size(), 0);
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        uint32_t p = myParticleOf[i];
        if (done[p]) continue;
        done[p] = 1;
        Vec4 v(m.positions[i], 1);
        if (skinned) {
            const auto& bw = m.boneWeights[i];
            Vec4 sum(0);
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                float w = bw.weight[size_t(k)];
                if (w <= 0 || bw.bone[size_t(k)] >= skin.size()) continue;
                sum += (skin[bw.bone[size_t(k)]] * v) * w;
                total += w;
            }
            myTarget[p] = total > 0 ? Vec3(sum) / total : Vec3(toWorld * v);
        } else {
            myTarget[p] = Vec3(toWorld * v);
        }
    }
}

void Cloth::ResetSimulation() {
    if (!mySource) return;
    if (!myBuilt) Build();
    ComputeTargets();
    myX = myTarget;
    myPrev = myTarget;
    myNeedsReset = false;
    WriteBack();
}

Vec3 Cloth::ParticlePosition(size_t vertex) const {
    if (vertex >= myParticleOf.size()) throw OutOfRangeError("no vertex " + std::to_string(vertex) + " in the cloth");
    return myX[myParticleOf[vertex]];
}

void Cloth::Collide(Vec3& x) const {
    auto pushOut = [&](Vec3 s, float r) {
        Vec3 d = x - s;
        float len = glm::length(d);
        if (len >= r) return;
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
            Vec3 v = (myX[i] - myPrev[i]) * (1.f - damping);
            myPrev[i] = myX[i];
            myX[i] += v + gravity * h2;
            if (pin > 0) myX[i] = glm::mix(myX[i], myTarget[i], pin);
        }
        for (int it = 0; it < iterations; ++it) {
            for (const Edge& e : myEdges) {
                float wa = 1.f - myPin[e.a], wb = 1.f - myPin[e.b];
                float w = wa + wb;
                if (w <= 0) continue;
                Vec3 d = myX[e.b] - myX[e.a];
                float len = glm::length(d);
                if (len < 1e-9f) continue;
                Vec3 corr = d * ((len - e.rest) / len * stiffness / w);
                myX[e.a] += corr * wa;
                myX[e.b] -= corr * wb;
            }
            for (size_t i = 0; i < myX.size(); ++i)
                if (myPin[i] < 1.f) Collide(myX[i]);
        }
    }
    if (steps == MAX_SUBSTEPS) myCarry = 0;
    if (steps > 0) WriteBack();
}

void Cloth::WriteBack() {
    const Object& o = GetObject();
    Mat4 toLocal = o.WorldToLocal();
    for (size_t i = 0; i < myMesh->positions.size(); ++i) myMesh->positions[i] = Vec3(toLocal * Vec4(myX[myParticleOf[i]], 1));
    if (!myMesh->normals.empty()) myMesh->RecalculateNormals();
    myMesh->RecalculateBounds();
    myMesh->MarkChanged();
}

} // namespace phys
