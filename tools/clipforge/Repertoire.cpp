#include "Repertoire.h"

namespace clipforge {

namespace {

// Arm attitudes in outward chest space (x away from the middle, y up, z forward).
ArmStance Arm(vec3 upper, vec3 fore, vec3 hand, vec3 palm, float curl, vec3 shoulder = vec3(0)) {
    return {upper, fore, hand, palm, curl, shoulder};
}
const ArmStance HANG = Arm({.2f, -1, 0}, {.1f, -1, .22f}, {.06f, -1, .2f}, {-1, 0, .3f}, .25f);
const ArmStance HANG_EASY = Arm({.17f, -1, .05f}, {.06f, -1, .3f}, {.02f, -1, .28f}, {-1, 0, .2f}, .35f);
// Talking hands: palm up and offered, a beat that drops on a stressed word, open to both sides.
const ArmStance OFFER = Arm({.3f, -1, .22f}, {.35f, .05f, 1}, {.4f, .2f, 1}, {-.2f, 1, .1f}, .15f);
const ArmStance BEAT = Arm({.28f, -1, .18f}, {.3f, -.3f, 1}, {.3f, -.45f, 1}, {-.3f, .9f, .1f}, .3f);
const ArmStance OPEN = Arm({.45f, -1, .15f}, {.55f, -.1f, 1}, {.6f, .1f, .8f}, {-.1f, 1, .2f}, .05f, {0, 0, 2});
// A raised hand, its forearm upright, palm forward; the two sides of a wave.
const ArmStance RAISED = Arm({.85f, -.05f, .4f}, {.08f, 1, .12f}, {.06f, 1, .05f}, {0, .1f, 1}, -.1f, {0, 0, 8});
const ArmStance WAVE_OUT = Arm({.85f, -.05f, .4f}, {.5f, 1, .14f}, {.6f, 1, .08f}, {0, .1f, 1}, -.2f, {0, 0, 8});
const ArmStance WAVE_IN = Arm({.85f, -.05f, .4f}, {-.22f, 1, .12f}, {-.3f, 1, .05f}, {0, .1f, 1}, -.2f, {0, 0, 8});
// A hand on the hip: the elbow out to the side, the back of the wrist on the waist.
const ArmStance ON_HIP = Arm({.8f, -.65f, -.12f}, {-.55f, -.55f, .12f}, {-.12f, -.9f, .3f}, {-.95f, .05f, -.2f}, .4f, {0, 0, 3});
// A hand lifted to the back of the head, elbow high.
const ArmStance TO_HAIR = Arm({.8f, .5f, -.3f}, {-.55f, .5f, -.65f}, {-.55f, .1f, -.8f}, {-1, -.2f, .1f}, .3f, {0, 0, 12});
// A hand resting on the front of the thigh.
const ArmStance ON_THIGH = Arm({.12f, -1, .2f}, {.05f, -1, .5f}, {0, -1, .35f}, {-.4f, .1f, -1}, .3f);

Stance Idle() {
    Stance s;
    s.armL = HANG;
    s.armR = HANG;
    s.hips = {0, 0, 1.5f};
    s.hipsMove = {.012f, 0, 0};
    s.chest = {0, 0, -1};
    s.head = {1, 0, .5f};
    return s;
}

template <class F> Stance With(Stance s, F change) {
    change(s);
    return s;
}

Take StandingIdle01() {
    Take t("StandingIdle01", 8, true);
    Stance a = Idle();
    Stance b = With(a, [](Stance& s) {
        s.head = {-1, 9, 1.5f};
        s.neck = {0, 3, 0};
        s.face.gaze = {0, 12, 0};
        s.armR = HANG_EASY;
        s.chest.y = 2;
    });
    Stance c = With(a, [](Stance& s) {
        s.hips = {0, 0, -1};
        s.hipsMove = {-.008f, 0, 0};
        s.chest = {0, 0, 1};
        s.head = {2, -4, -1};
        s.face.gaze = {3, -6, 0};
        s.armL = HANG_EASY;
        s.face.smileL = s.face.smileR = 108;
    });
    return t.Key(0, a).Key(2.8f, b).Key(5.2f, c).Blinks({1.1f, 3.9f, 6.6f}).Life(1, 1);
}

Take StandingTalk01() {
    Take t("StandingTalk01", 4.5f, false);
    Stance i = Idle();
    auto talk = [&](ArmStance r, ArmStance l, vec3 head, vec3 chest, float smile = 100) {
        return With(i, [&](Stance& s) {
            s.armR = r;
            s.armL = l;
            s.head = head;
            s.chest = chest;
            s.face.smileL = s.face.smileR = smile;
        });
    };
    t.Key(0, i);
    t.Key(.55f, talk(OFFER, HANG, {2, 6, 2}, {1, -4, 0}));
    t.Key(1.1f, talk(BEAT, HANG, {6, 4, 1}, {3, -3, 0}));
    t.Key(1.65f, talk(OFFER, HANG_EASY, {0, 2, -2}, {0, -2, 0}));
    t.Key(2.35f, talk(OPEN, OPEN, {-3, 0, 5}, {-2, 0, 0}, 125), true);
    t.Key(3.0f, talk(BEAT, HANG_EASY, {5, -3, 0}, {2, 2, 0}));
    t.Key(3.7f, talk(HANG_EASY, HANG, {1, 0, 1}, {0, 0, 0}, 110));
    t.Key(4.5f, i);
    return t.Speak(.3f, 1.9f).Speak(2.1f, 3.9f, .8f).Blinks({1.45f, 3.35f}).Life(1, .6f);
}

Take StandingListen01() {
    Take t("StandingListen01", 5, false);
    Stance i = Idle();
    Stance attend = With(i, [](Stance& s) {
        s.chest = {3, -3, 0};
        s.head = {3, -6, 7};
        s.neck = {2, -2, 0};
        s.face.gaze = {0, -4, 0};
        s.face.smileL = s.face.smileR = 112;
        s.armL = HANG_EASY;
    });
    Stance nod = With(attend, [](Stance& s) { s.head.x += 8; s.neck.x += 2; });
    t.Key(0, i).Key(.7f, attend).Key(1.25f, nod).Key(1.55f, attend).Key(2.6f, nod).Key(2.85f, attend);
    t.Key(3.4f, With(attend, [](Stance& s) { s.head.z = 3; s.face.smileL = s.face.smileR = 125; }));
    t.Key(3.9f, With(nod, [](Stance& s) { s.head.z = 3; s.face.smileL = s.face.smileR = 125; }));
    t.Key(4.4f, attend).Key(5, i);
    return t.Blinks({.9f, 2.9f, 4.6f}).Life(1, .7f);
}

Take StandingWave01() {
    Take t("StandingWave01", 3.6f, false);
    Stance i = Idle();
    auto wave = [&](ArmStance r) {
        return With(i, [&](Stance& s) {
            s.armR = r;
            s.chest = {-2, -3, 3};
            s.head = {-3, -3, -5};
            s.face.smileL = s.face.smileR = 160;
            s.face.mouthClosed = 70;
            s.face.jaw = 3;
        });
    };
    t.Key(0, i).Key(.6f, wave(RAISED));
    float k = .85f;
    for (int n = 0; n < 4; ++n, k += .42f) t.Key(k, wave(n % 2 ? WAVE_IN : WAVE_OUT));
    t.Key(k, wave(RAISED)).Key(3.6f, i);
    return t.Blinks({2.9f}).Life(1, .5f);
}

/// A model pose: into the attitude in 0.8 s, then held with only breath moving.
Take ModelPose(const char* name, Stance pose) {
    Take t(name, 3.2f, false);
    return t.Key(0, Idle()).Key(.8f, pose, true).Key(3.2f, pose, true).Blinks({2.2f}).Life(.8f, 0);
}

Take StandingModelPose02() {
    // Hand on the hip, weight on the left leg, head tilted to the raised shoulder.
    return ModelPose("StandingModelPose02", With(Idle(), [](Stance& s) {
        s.armR = ON_HIP;
        s.armL = HANG_EASY;
        s.hips = {0, -6, -5};
        s.hipsMove = {-.035f, -.01f, 0};
        s.spine = {0, 2, 3};
        s.chest = {-1, 4, 3};
        s.head = {-2, 10, 6};
        s.face.smileL = s.face.smileR = 130;
    }));
}

Take StandingModelPose04() {
    // A hand lifted into the hair, chin up, hips out the other way.
    return ModelPose("StandingModelPose04", With(Idle(), [](Stance& s) {
        s.armR = TO_HAIR;
        s.armL = ON_THIGH;
        s.hips = {0, 5, 5};
        s.hipsMove = {.03f, -.008f, 0};
        s.chest = {-4, -3, -4};
        s.head = {-6, -8, -6};
        s.face.gaze = {-2, 4, 0};
        s.face.smileL = s.face.smileR = 120;
    }));
}

Take StandingModelPose05() {
    // Turned a quarter away, looking back over the shoulder.
    return ModelPose("StandingModelPose05", With(Idle(), [](Stance& s) {
        s.hips = {0, -14, 2};
        s.spine = {0, -8, 0};
        s.chest = {0, -6, -2};
        s.neck = {0, 12, 0};
        s.head = {2, 18, 4};
        s.face.gaze = {0, 10, 0};
        s.armL = ON_THIGH;
        s.armR = HANG_EASY;
        s.hipsMove = {.02f, 0, 0};
        s.face.smileL = s.face.smileR = 140;
    }));
}

Take StandingModelPose06() {
    // Both hands on the hips, chest open, chin lifted.
    return ModelPose("StandingModelPose06", With(Idle(), [](Stance& s) {
        s.armR = ON_HIP;
        s.armL = ON_HIP;
        s.hips = {0, 0, 0};
        s.hipsMove = {0, -.004f, 0};
        s.chest = {-5, 0, 0};
        s.head = {-5, 0, 2};
        s.face.smileL = s.face.smileR = 135;
    }));
}

} // namespace

std::vector<Take> Repertoire() {
    return {StandingIdle01(), StandingTalk01(), StandingListen01(), StandingWave01(), StandingModelPose02(),
            StandingModelPose04(), StandingModelPose05(), StandingModelPose06()};
}

} // namespace clipforge
