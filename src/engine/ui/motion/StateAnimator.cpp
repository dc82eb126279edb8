/*
 * Plays one named state at a time by blending each of its tracks from a recorded start value to
 * its target value. Play records the starts and applies the first frame through Advance(0); after
 * that Update moves the time on. Advance works out each track's progress, and Apply writes it to
 * the target object.
 */
#include "engine/ui/motion/StateAnimator.h"

#include "engine/core/Clock.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"

namespace ui {

float StateAnimator::State::Length() const {
    float l = 0;
    for (const Track& t : tracks) {
        // Switching tracks happen at their delay, so their duration does not lengthen the state.
        bool instant = t.property == Property::Sprite || t.property == Property::Active;
        l = std::max(l, t.delay + (instant ? 0.f : t.duration));
    }
    return l;
}

// Returns the existing state when the name is taken. The reference points into a vector, so adding
// another state can invalidate it.
StateAnimator::State& StateAnimator::AddState(std::string name) {
    for (State& s : myStates)
        if (s.name == name) return s;
    myStates.push_back({std::move(name), {}, false});
    return myStates.back();
}

bool StateAnimator::HasState(std::string_view name) const {
    for (const State& s : myStates)
        if (s.name == name) return true;
    return false;
}

Object* StateAnimator::Target(const Track& t) const { return t.target ? t.target.Get() : &GetObject(); }

// Packs any property into a Vec4 so that all tracks share one blend. It looks for a CanvasGroup
// before a Graphic, in the same order as Apply, so a start value comes from the component that is
// written later.
Vec4 StateAnimator::Current(const Track& t) const {
    Object* o = Target(t);
    if (!o) return Vec4(0);
    switch (t.property) {
    case Property::Scale: return Vec4(o->LocalScale(), 0);
    case Property::Alpha:
        if (auto g = o->GetComponent<CanvasGroup>()) return Vec4(g->Alpha());
        if (auto g = o->GetComponent<Graphic>()) return Vec4(g->GetColor().a);
        return Vec4(1);
    case Property::Color:
        if (auto g = o->GetComponent<Graphic>()) return g->GetColor().ToVec4();
        return Vec4(1);
    case Property::Position:
        if (auto r = o->GetComponent<RectTransform>()) return Vec4(r->AnchoredPosition(), 0, 0);
        return Vec4(0);
    default: return Vec4(0);
    }
}

bool StateAnimator::Play(std::string_view name) {
    for (const State& s : myStates) {
        if (s.name != name) continue;
        myCurrent = s.name;
        myTime = 0;
        myPlaying = true;
        myStarts.clear();
        // The flags and starts run parallel to the tracks and are indexed by track number, so the
        // track list must not grow while the state plays.
        myFired.assign(s.tracks.size(), false);
        // All starts are read before Advance(0) writes anything, so no track sees another's first
        // frame as its current value.
        for (const Track& t : s.tracks) myStarts.push_back(t.fromCurrent ? Current(t) : t.from);
        // A state of length 0 that does not loop finishes in this call, so onStateFinished fires
        // before Play returns.
        Advance(0);
        return true;
    }
    return false;
}

void StateAnimator::Stop() { myPlaying = false; }

void StateAnimator::Apply(const Track& t, Vec4 start, float k, bool reached) {
    Object* o = Target(t);
    if (!o) return;
    Vec4 v = start + (t.to - start) * k;
    switch (t.property) {
    case Property::Scale: o->SetLocalScale(Vec3(v)); break;
    case Property::Alpha:
        if (auto g = o->GetComponent<CanvasGroup>()) g->SetAlpha(v.x);
        else if (auto gr = o->GetComponent<Graphic>()) gr->SetAlpha(v.x);
        break;
    case Property::Color:
        if (auto g = o->GetComponent<Graphic>()) g->SetColor(Color::FromVec4(v));
        break;
    case Property::Position:
        if (auto r = o->GetComponent<RectTransform>()) r->SetAnchoredPosition(Vec2(v));
        break;
    case Property::Sprite:
        if (reached)
            if (auto img = o->GetComponent<Image>()) img->SetSprite(t.sprite);
        break;
    case Property::Active:
        if (reached) o->SetActive(t.active);
        break;
    }
}

void StateAnimator::Advance(float dt) {
    if (!myPlaying) return;
    const State* state = nullptr;
    for (const State& s : myStates)
        if (s.name == myCurrent) state = &s;
    if (!state) {
        myPlaying = false;
        return;
    }
    myTime += dt;
    float length = state->Length();
    if (state->loop && length > 0 && myTime > length) {
        // Keeps the overshoot: at time 1.25 in a state of length 1, the next round starts at 0.25.
        // Clearing the flags lets finished tracks run again.
        myTime = std::fmod(myTime, length);
        myFired.assign(state->tracks.size(), false);
    }
    for (size_t i = 0; i < state->tracks.size(); ++i) {
        const Track& t = state->tracks[i];
        float local = myTime - t.delay;
        // Until its delay has passed, a track leaves the property alone.
        if (local < 0) continue;
        bool instant = t.property == Property::Sprite || t.property == Property::Active;
        if (instant) {
            if (!myFired[i]) Apply(t, myStarts[i], 1, true);
            myFired[i] = true;
            continue;
        }
        float u = t.duration > 0 ? math::Clamp01(local / t.duration) : 1.f;
        float k = t.curve.Length() > 0 ? t.curve.Evaluate(u) : EaseValue(t.ease, u);
        if (!myFired[i]) Apply(t, myStarts[i], k, u >= 1);
        // The end value is written once; afterwards other code can change the property without
        // this track overwriting it.
        if (u >= 1) myFired[i] = true;
    }
    if (!state->loop && myTime >= length) {
        // Cleared before the event, so a handler may call Play and have the new state keep
        // running. The name is copied because Play would replace myCurrent during the call.
        myPlaying = false;
        std::string name = myCurrent;
        onStateFinished.Invoke(name);
    }
}

void StateAnimator::Update() { Advance(Clock::UnscaledDeltaTime()); }

} // namespace ui
