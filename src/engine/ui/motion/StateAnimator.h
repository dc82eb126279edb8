#pragma once
// Named states for a piece of UI ("CurrencyAdded", "ShowRewards"): each state is a set of tracks that
// tween a property of an object (scale, alpha, colour, position) over time, by an easing or a curve,
// or at a moment switch its picture or its activity. Playing a state starts it from its first frame.

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/motion/Tween.h"

#include <string>
#include <vector>

namespace ui {

class StateAnimator : public Component {
public:
    enum class Property { Scale, Alpha, Color, Position, Sprite, Active };
    struct Track {
        Property property = Property::Scale;
        Ref<Object> target; // empty: the animator's own object
        float delay = 0, duration = 0.2f;
        Ease ease = Ease::OutCubic;
        /// With keys, the curve gives the blend from `from` to `to` (it may overshoot) over 0..1 of the duration.
        Curve curve;
        Vec4 from{0}, to{1};
        bool fromCurrent = false; // start from the value the property has when the state plays
        SpritePtr sprite;         // Sprite tracks
        bool active = true;       // Active tracks
    };
    struct State {
        std::string name;
        std::vector<Track> tracks;
        bool loop = false;
        float Length() const;
    };

    /// Fired with the state's name when it finishes (looping states never do).
    Event<std::string> onStateFinished;

    State& AddState(std::string name);
    bool HasState(std::string_view name) const;
    /// Starts the named state; false (and nothing changes) for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    const std::string& CurrentState() const { return myCurrent; }
    bool IsPlaying() const { return myPlaying; }
    /// Moves the current state on; Update calls it with the unscaled frame time.
    void Advance(float dt);
    void Update() override;

private:
    void Apply(const Track& t, Vec4 startValue, float k, bool reached);
    Vec4 Current(const Track& t) const;
    Object* Target(const Track& t) const;
    std::vector<State> myStates;
    std::string myCurrent;
    std::vector<Vec4> myStarts;
    std::vector<bool> myFired;
    float myTime = 0;
    bool myPlaying = false;
};

} // namespace ui
