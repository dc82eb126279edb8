/*
 * Provides the pose arithmetic for mixing and the last step onto the bones. A clip is bound to a
 * skeleton, sampled over a reset pose, then either summed with Accumulate and closed by
 * FinishAccumulation, or blended in place with Overlay; ApplyPose writes the result. Poses
 * combined here must come from the same skeleton, because bones are matched by index.
 */
#include "engine/animation/Pose.h"

#include <algorithm>

namespace anim {

void Pose::Reset(const Skeleton& s) {
    size_t n = s.Count();
    rotations.resize(n);
    positions.resize(n);
    positionKeyed.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        rotations[i] = s.RestRotation(i);
        positions[i] = s.RestPosition(i);
    }
    weights.clear();
}

// Finds or creates the bone's entry, growing it with zeros and not shrinking it. Creating an entry
// for another bone may invalidate the returned reference.
std::vector<float>& Pose::WeightsOf(int bone, size_t count) {
    for (auto& w : weights)
        if (w.bone == bone) {
            if (w.values.size() < count) w.values.resize(count, 0.f);
            return w.values;
        }
    weights.push_back({bone, std::vector<float>(count, 0.f)});
    return weights.back().values;
}

std::vector<float>& Pose::WeightsOf(int bone, size_t count, const std::vector<std::string>& names) {
    auto& values = WeightsOf(bone, count);
    // Names are taken once, and only if there is one for each requested value.
    for (auto& w : weights)
        if (w.bone == bone && w.names.empty() && names.size() == count) w.names = names;
    return values;
}

void ClipBinding::Update(const Clip& c, const Skeleton& skeleton) {
    // The clip's address and the skeleton's version form the cache key; versions differ between
    // bound skeletons, so the skeleton itself need not be stored.
    if (clip == &c && skeletonVersion == skeleton.Version()) return;
    clip = &c;
    skeletonVersion = skeleton.Version();
    bones.clear();
    for (auto& t : c.Tracks()) {
        int i = skeleton.IndexOf(t.bone);
        // A path ("Hips/Spine/Head") names its last bone.
        if (i < 0)
            if (auto slash = t.bone.rfind('/'); slash != std::string::npos)
                i = skeleton.IndexOf(std::string_view(t.bone).substr(slash + 1));
        // Tracks without a bone store -1 too, which keeps bones parallel to the clip's tracks.
        bones.push_back(i);
    }
}

void SampleClip(const Clip& clip, const ClipBinding& binding, float t, Pose& pose) {
    const auto& tracks = clip.Tracks();
    float v[4];
    for (size_t k = 0; k < tracks.size(); ++k) {
        int b = binding.bones[k];
        if (b < 0) continue;
        const Track& tr = tracks[k];
        switch (tr.property) {
        case Property::Rotation:
            tr.Sample(t, v);
            // Tracks store x, y, z, w, while the constructor takes w first.
            pose.rotations[size_t(b)] = Quat(v[3], v[0], v[1], v[2]);
            break;
        case Property::Translation:
            tr.Sample(t, v);
            pose.positions[size_t(b)] = Vec3(v[0], v[1], v[2]);
            pose.positionKeyed[size_t(b)] = 1;
            break;
        case Property::Weights: tr.Sample(t, pose.WeightsOf(b, size_t(tr.width), tr.shapes).data()); break;
        case Property::Scale: break; // scale belongs to the character code, never to a clip
        }
    }
}

void Accumulate(Pose& sum, const Pose& src, float w) {
    size_t n = sum.rotations.size();
    for (size_t i = 0; i < n; ++i) {
        Quat q = src.rotations[i];
        Quat& a = sum.rotations[i];
        // q and -q are the same rotation, but summing opposite signs would cancel them out.
        if (glm::dot(a, q) < 0) q = -q;
        a = Quat(a.w + q.w * w, a.x + q.x * w, a.y + q.y * w, a.z + q.z * w);
        sum.positions[i] += src.positions[i] * w;
        sum.positionKeyed[i] |= src.positionKeyed[i];
    }
    for (auto& sw : src.weights) {
        auto& dst = sum.WeightsOf(sw.bone, sw.values.size(), sw.names);
        for (size_t k = 0; k < sw.values.size(); ++k) dst[k] += sw.values[k] * w;
    }
}

// Weights 0.5 and 0.25 leave 0.25 for the rest pose. Weights 1.5 and 0.5 total 2, so positions and
// shape weights are halved; rotations are normalized by length instead. Shape weights get no
// top-up, so a shortfall fades them towards 0.
void FinishAccumulation(Pose& sum, const Skeleton& s, float total) {
    size_t n = sum.rotations.size();
    float rest = total < 1.f ? 1.f - total : 0.f;
    float scale = total > 1.f ? 1.f / total : 1.f;
    for (size_t i = 0; i < n; ++i) {
        if (rest > 0) {
            Quat q = s.RestRotation(i);
            Quat& a = sum.rotations[i];
            if (glm::dot(a, q) < 0) q = -q;
            a = Quat(a.w + q.w * rest, a.x + q.x * rest, a.y + q.y * rest, a.z + q.z * rest);
            sum.positions[i] += s.RestPosition(i) * rest;
        }
        float len = glm::length(sum.rotations[i]);
        // Rotations that cancel out leave no direction to normalize, so the rest rotation is used.
        sum.rotations[i] = len > 1e-8f ? sum.rotations[i] / len : s.RestRotation(i);
        sum.positions[i] *= scale;
    }
    for (auto& sw : sum.weights)
        for (float& v : sw.values) v *= scale;
}

void Overlay(Pose& base, const Pose& layer, float w, const std::vector<uint8_t>* mask) {
    if (w <= 0) return;
    size_t n = base.rotations.size();
    for (size_t i = 0; i < n; ++i) {
        if (mask && !(*mask)[i]) continue;
        base.rotations[i] = w >= 1 ? layer.rotations[i] : math::Nlerp(base.rotations[i], layer.rotations[i], w);
        // A layer that does not key a position leaves the one below in place, rather than pulling
        // the bone to rest.
        if (layer.positionKeyed[i]) {
            base.positions[i] = glm::mix(base.positions[i], layer.positions[i], std::min(w, 1.f));
            base.positionKeyed[i] = 1;
        }
    }
    for (auto& sw : layer.weights) {
        if (mask && sw.bone >= 0 && !(*mask)[size_t(sw.bone)]) continue;
        auto& dst = base.WeightsOf(sw.bone, sw.values.size(), sw.names);
        // From 0.2 towards 1.0 at w 0.5 gives 0.6; a shape absent from the base starts at 0.
        for (size_t k = 0; k < sw.values.size(); ++k) dst[k] += (sw.values[k] - dst[k]) * std::min(w, 1.f);
    }
}

void ApplyPose(const Pose& pose, const Skeleton& s) {
    size_t n = std::min(pose.rotations.size(), s.Count());
    for (size_t i = 0; i < n; ++i) {
        Object* bone = s.Bone(i);
        if (!bone) continue;
        // An unkeyed position is not written, so the bone keeps the one it has.
        if (pose.positionKeyed[i]) bone->SetLocalPositionAndRotation(pose.positions[i], pose.rotations[i]);
        else bone->SetLocalRotation(pose.rotations[i]);
    }
}

} // namespace anim
