#pragma once
// A pose of a skeleton as the mixing code builds it: a rotation and a position per bone, which
// positions were keyed, and blend-shape weights per target. Shared by the animator and the graph;
// not meant for game code.

#include "engine/animation/Clip.h"
#include "engine/animation/Skeleton.h"

#include <vector>

namespace anim {

struct ShapeWeights {
    int bone = -1; // the object carrying the blend shapes
    std::vector<float> values;
    std::vector<std::string> names; // of the values, when the clip named them; else by index
};

struct Pose {
    std::vector<Quat> rotations;
    std::vector<Vec3> positions;
    std::vector<uint8_t> positionKeyed;
    std::vector<ShapeWeights> weights;

    /// The rest pose of the skeleton, nothing keyed.
    void Reset(const Skeleton& skeleton);
    std::vector<float>& WeightsOf(int bone, size_t count);
    /// As above, naming the shapes when the first source names them.
    std::vector<float>& WeightsOf(int bone, size_t count, const std::vector<std::string>& names);
};

/// Which bone each track of a clip drives, for one skeleton (-1: not found).
struct ClipBinding {
    const Clip* clip = nullptr;
    uint64_t skeletonVersion = 0;
    std::vector<int> bones;

    void Update(const Clip& c, const Skeleton& skeleton);
};

/// Writes the clip's keyed values at local time t over the pose (rotations, keyed positions,
/// weights; scale is never part of a pose).
void SampleClip(const Clip& clip, const ClipBinding& binding, float t, Pose& pose);

/// Adds w times `source` into the accumulating pose (rotations on the arc nearest the sum).
void Accumulate(Pose& sum, const Pose& source, float w);
/// Finishes an accumulation whose weights sum to `total`: tops it up with the rest pose below 1,
/// scales it down above.
void FinishAccumulation(Pose& sum, const Skeleton& skeleton, float total);
/// Moves the pose's bones that the mask lets through (all without one) towards `layer` by w.
void Overlay(Pose& base, const Pose& layer, float w, const std::vector<uint8_t>* mask);

/// Writes the pose onto the bones: every rotation, positions only where keyed, never scale.
void ApplyPose(const Pose& pose, const Skeleton& skeleton);

/// Registers the animation and look-at passes with the engine, once.
void EnsureAnimationPasses();

} // namespace anim
