/*
 * Keeps a list of running tweens and moves them on once per Update phase, passing eased progress
 * to a callback. Scale, Fade, Move and Tint go through Between, which wraps a setter in such a
 * callback for Run. A tween counts as alive while its owner reference holds an object; Kill,
 * KillAll and finishing empty that reference, and Step later removes the entry.
 */
#include "engine/ui/motion/Tween.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/layout/RectTransform.h"

#include <cmath>

namespace ui {
namespace {

struct Running {
    int id;
    Ref<Object> owner;
    float duration, delay, time = 0;
    Ease ease;
    std::function<void(float)> apply;
    std::function<void()> done;
};
struct State {
    std::vector<Running> running;
    // Starts at 1, because 0 is what the property tweens return when there is no target.
    int nextId = 1;
    bool installed = false;
};
State& S() {
    static State s;
    return s;
}

} // namespace

float EaseValue(Ease ease, float t) {
    t = math::Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    // The two halves meet at 0.5: 4 * 0.125 and 1 - 1 / 2 give the same value.
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        // Passes its goal and comes back: at t = 0.5 it gives 1 - 0.338 + 0.425, about 1.09, and
        // at t = 1 exactly 1.
        return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
    }
    return t;
}

// Only queues the tween; `apply` is first called from a Step, once the delay has passed. Negative
// durations and delays count as 0.
int Tween::Run(const Ref<Object>& owner, float duration, std::function<void(float)> apply, Ease ease, float delay,
               std::function<void()> done) {
    Install();
    auto& s = S();
    int id = s.nextId++;
    s.running.push_back(
        {id, owner, std::max(0.f, duration), std::max(0.f, delay), 0, ease, std::move(apply), std::move(done)});
    return id;
}

namespace {

// Eased progress may overshoot 1 (OutBack): sizes and positions follow it, colours stay in range.
template <typename V>
V Mix(V from, V to, float k) {
    return from + (to - from) * k;
}
Color Mix(Color from, Color to, float k) { return math::Lerp(from, to, k); }

/// A tween of one property of `target` from `from` to `to`, written through its setter while the
/// target lives.
template <typename T, typename V, typename Setter>
int Between(const Ref<T>& target, const Ref<Object>& owner, V from, V to, Setter set, float duration, Ease ease,
            float delay) {
    return Tween::Run(
        owner, duration,
        [target, from, to, set](float k) {
            if (T* t = target.Get()) (t->*set)(Mix(from, to, k));
        },
        ease, delay);
}

} // namespace

int Tween::Scale(const Ref<Object>& target, Vec3 to, float duration, Ease ease, float delay) {
    if (!target) return 0;
    // The start value is read now, not when the delay ends, so changes made during the delay are
    // overwritten by the first step.
    return Between(target, target, target->LocalScale(), to, &Object::SetLocalScale, duration, ease, delay);
}

int Tween::Fade(const Ref<CanvasGroup>& group, float to, float duration, Ease ease, float delay) {
    if (!group) return 0;
    return Between(group, group->ObjectRef(), group->Alpha(), to, &CanvasGroup::SetAlpha, duration, ease, delay);
}

int Tween::Move(const Ref<RectTransform>& rect, Vec2 to, float duration, Ease ease, float delay) {
    if (!rect) return 0;
    return Between(rect, rect->ObjectRef(), rect->AnchoredPosition(), to, &RectTransform::SetAnchoredPosition, duration,
                   ease, delay);
}

int Tween::Tint(const Ref<Graphic>& graphic, Color to, float duration, Ease ease, float delay) {
    if (!graphic) return 0;
    return Between(graphic, graphic->ObjectRef(), graphic->GetColor(), to, &Graphic::SetColor, duration, ease, delay);
}

void Tween::Kill(int id) {
    // Entries are only marked here, not erased, so a callback may kill tweens while Step is
    // walking the list. A tween killed between steps gets no last `apply` and no `done`.
    for (auto& r : S().running)
        if (r.id == id) r.owner = {};
}

bool Tween::IsRunning(int id) {
    if (id == 0) return false;
    for (auto& r : S().running)
        if (r.id == id && r.owner) return true;
    return false;
}

void Tween::KillAll(const Object& owner) {
    for (auto& r : S().running)
        if (r.owner.Get() == &owner) r.owner = {};
}

size_t Tween::ActiveCount() {
    size_t n = 0;
    for (auto& r : S().running)
        if (r.owner) ++n;
    return n;
}

void Tween::Step(float dt) {
    auto& s = S();
    // Tweens started by a finishing tween wait for the next step.
    size_t count = s.running.size();
    std::vector<std::function<void()>> finished;
    for (size_t i = 0; i < count; ++i) {
        Running& r = s.running[i];
        if (!r.owner) continue;
        r.time += dt;
        float t = r.time - r.delay;
        if (t < 0) continue;
        // Time beyond the delay counts at once: with a delay of 0.1 and a duration of 0.3, a first
        // step of 0.25 gives 0.15 / 0.3 = 0.5. A duration of 0 finishes in one step.
        float k = r.duration > 0 ? t / r.duration : 1.f;
        // The callback may start a tween, and the list may then reallocate. Calling a copy keeps
        // the function alive, and the entry is fetched again by index because `r` may no longer be
        // valid.
        auto apply = r.apply;
        apply(EaseValue(r.ease, std::min(1.f, k)));
        Running& again = s.running[i];
        if (k >= 1) {
            if (again.done) finished.push_back(std::move(again.done));
            again.owner = {};
        }
    }
    // Finished entries go before their `done` callbacks run, so those callbacks find the tween no
    // longer running and can add new ones freely.
    std::erase_if(s.running, [](const Running& r) { return !r.owner; });
    for (auto& f : finished) f();
}

void Tween::Install() {
    auto& s = S();
    if (s.installed) return;
    // Guards against a second registration, which would move every tween twice per frame.
    s.installed = true;
    Engine::AddSystem(FramePhase::Update, [] { Step(Clock::UnscaledDeltaTime()); }, 100);
}

} // namespace ui
