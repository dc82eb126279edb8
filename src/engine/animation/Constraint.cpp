/*
 * Keeps one shared list of the enabled constraints and runs them in the engine's look-at phase.
 * OnEnable adds to the list and, the first time, registers ApplyAll with the engine; OnDisable
 * takes the entry out again. Both Apply methods ask their own Blend for the weighted average of
 * the live sources and move the object towards it, combined with the offset that Activate stored.
 */
#include "engine/animation/Constraint.h"

#include "engine/core/Engine.h"

namespace anim {

namespace {

std::vector<Ref<Constraint>>& Active() {
    static std::vector<Ref<Constraint>> list;
    return list;
}

void ApplyAll() {
    // Iterates a copy, so an Apply that enables or disables a constraint cannot invalidate the
    // loop.
    auto list = Active();
    for (auto& r : list)
        if (Constraint* c = r.Get()) c->Apply();
}

} // namespace

void Constraint::OnEnable() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::AddSystem(FramePhase::LookAt, &ApplyAll, 10); // after the animators' solvers
    }
    Active().push_back(Self<Constraint>());
}

void Constraint::OnDisable() {
    std::erase_if(Active(), [this](const Ref<Constraint>& r) { return !r || r.Get() == this; });
}

bool RotationConstraint::Blend(Quat& out) const {
    Quat sum(0, 0, 0, 0);
    float total = 0;
    for (auto& s : mySources) {
        Object* o = s.source.Get();
        if (!o || s.weight <= 0) continue;
        Quat q = o->Rotation();
        // q and -q are the same rotation; without the flip, opposite signs would cancel in the
        // sum.
        if (glm::dot(sum, q) < 0) q = -q;
        sum = Quat(sum.w + q.w * s.weight, sum.x + q.x * s.weight, sum.y + q.y * s.weight, sum.z + q.z * s.weight);
        total += s.weight;
    }
    if (total <= 0) return false;
    out = glm::normalize(sum);
    return true;
}

void RotationConstraint::Activate() {
    Quat blended;
    if (Blend(blended)) myOffset = glm::inverse(blended) * GetObject().Rotation();
}

void RotationConstraint::Apply() {
    Quat blended;
    if (myWeight <= 0 || !Blend(blended)) return;
    Object& o = GetObject();
    o.SetRotation(math::Slerp(o.Rotation(), blended * myOffset, myWeight));
}

bool PositionConstraint::Blend(Vec3& out) const {
    Vec3 sum(0);
    float total = 0;
    for (auto& s : mySources) {
        Object* o = s.source.Get();
        if (!o || s.weight <= 0) continue;
        sum += o->Position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return false;
    // Positions 0 and 10 with weights 1 and 3 give 30 / 4 = 7.5.
    out = sum / total;
    return true;
}

void PositionConstraint::Activate() {
    Vec3 blended;
    if (Blend(blended)) myOffset = GetObject().Position() - blended;
}

void PositionConstraint::Apply() {
    Vec3 blended;
    if (myWeight <= 0 || !Blend(blended)) return;
    Object& o = GetObject();
    o.SetPosition(glm::mix(o.Position(), blended + myOffset, myWeight));
}

} // namespace anim
