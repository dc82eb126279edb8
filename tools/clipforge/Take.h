#pragma once
// One clip as it is acted: stances keyed at moments, eased through (cardinal splines that slow into
// and out of held keys), with overlapping action (the head and hands trail the body, the face leads
// it a little), breathing, a slow weight shift and blinks laid over everything. Bake samples it at
// 30 frames a second into an engine clip whose rotations are whole local rotations of the rig, so
// they follow its rest pose.

#include "Stance.h"

#include "engine/animation/Clip.h"

#include <array>
#include <string>
#include <vector>

namespace clipforge {

class Take {
public:
    static constexpr float FPS = 30;

    Take(std::string name, float length, bool loop) : myName(std::move(name)), myLength(length), myLoop(loop) {}

    const std::string& Name() const { return myName; }
    float Length() const { return myLength; }
    bool IsLooping() const { return myLoop; }

    /// A stance to pass through at time t; `hold` makes the motion come to rest on it.
    Take& Key(float t, const Stance& s, bool hold = false);
    /// Blinks at these times (both eyes, 0.2 s each).
    Take& Blinks(std::vector<float> times);
    /// Speech between two times: the jaw and lips move in syllables of varied size.
    Take& Speak(float from, float to, float strength = 1);
    /// How much the body breathes and sways (1 = a calm standing person).
    Take& Life(float breath, float sway);
    /// This clip carries a partner on its "EXT-Distance" marker.
    Take& Paired() {
        myPaired = true;
        return *this;
    }
    bool IsPaired() const { return myPaired; }

    /// The stance at time t with overlap and secondary motion.
    Stance At(float t) const;
    anim::Clip Bake() const;

private:
    struct KeyRow {
        float t;
        Stance s;
        bool hold;
    };
    Stance Keyed(float t) const;

    std::string myName;
    float myLength;
    bool myLoop;
    bool myPaired = false;
    std::vector<KeyRow> myKeys;
    std::vector<float> myBlinks;
    std::vector<std::array<float, 3>> mySpeech;
    float myBreath = 1, mySway = 1;
};

} // namespace clipforge
