#pragma once
// Weighted transform constraints: an object follows the weighted average of an ordered list of
// source objects, in rotation or in position. They apply after animation and the solvers of the
// look-at pass, so they see the final pose of the frame. The constraint's weight blends between the
// object's own placement (0) and the constrained one (1); a source offset captured by Activate keeps
// the object where it stood relative to its sources.

#include "engine/core/Object.h"

#include <vector>

template <typename T>
class Type;

namespace anim {

struct ConstraintSource {
    Ref<Object> source;
    float weight = 1.f;
};

class Constraint : public Component {
public:
    static void Describe(Type<Constraint>& type);
    void OnEnable() override;
    void OnDisable() override;

    std::vector<ConstraintSource>& Sources() { return mySources; }
    void AddSource(const Ref<Object>& source, float weight = 1.f) { mySources.push_back({source, weight}); }
    float Weight() const { return myWeight; }
    void SetWeight(float weight) { myWeight = math::Clamp01(weight); }
    /// Takes the present offset from the sources as the one to keep.
    virtual void Activate() = 0;
    /// Moves the object now; the look-at pass calls it every frame.
    virtual void Apply() = 0;

protected:
    std::vector<ConstraintSource> mySources;
    float myWeight = 1.f;
};

/// Follows the sources' weighted world rotation (times a captured offset).
class RotationConstraint : public Constraint {
public:
    void Activate() override;
    void Apply() override;
    Quat Offset() const { return myOffset; }
    void SetOffset(Quat offset) { myOffset = offset; }

private:
    bool Blend(Quat& out) const;
    Quat myOffset{1, 0, 0, 0};
};

/// Follows the sources' weighted world position (plus a captured offset).
class PositionConstraint : public Constraint {
public:
    void Activate() override;
    void Apply() override;
    Vec3 Offset() const { return myOffset; }
    void SetOffset(Vec3 offset) { myOffset = offset; }

private:
    bool Blend(Vec3& out) const;
    Vec3 myOffset{0};
};

} // namespace anim
