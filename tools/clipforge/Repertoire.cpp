/*
 * Builds the acted clips as takes: whole-body stances keyed at times in seconds, with blinks,
 * speech and life added on top. Each builder starts from Idle() or Seated(), derives its other
 * stances by changing copies through With(), and sets them as keys in rising time. Arm attitudes
 * are shared constants that fit either arm, since their x points outward. A pair comes from one
 * function that runs the same keys for both partners, so that they stay in step. Repertoire()
 * gathers the finished takes, with the pairs at the end.
 */
#include "Repertoire.h"

#include <cmath>

namespace clipforge {

namespace {

// Arm attitudes in outward chest space (x away from the middle, y up, z forward).
ArmStance Arm(vec3 upper, vec3 fore, vec3 hand, vec3 palm, float curl, vec3 shoulder = vec3(0), float point = 0) {
    // The values fill the ArmStance fields by position, so their order here must follow the
    // struct's.
    return {upper, fore, hand, palm, curl, shoulder, point};
}
// The palm's x of -1 points inward on either side, so the same constant hangs both arms with the
// palms to the thighs.
const ArmStance HANG = Arm({.2f, -1, 0}, {.1f, -1, .22f}, {.06f, -1, .2f}, {-1, 0, .3f}, .25f);
const ArmStance HANG_EASY = Arm({.17f, -1, .05f}, {.06f, -1, .3f}, {.02f, -1, .28f}, {-1, 0, .2f}, .35f);
// Talking hands: palm up and offered, a beat that drops on a stressed word, open to both sides.
const ArmStance OFFER = Arm({.3f, -1, .22f}, {.35f, .05f, 1}, {.4f, .2f, 1}, {-.2f, 1, .1f}, .15f);
const ArmStance BEAT = Arm({.28f, -1, .18f}, {.3f, -.3f, 1}, {.3f, -.45f, 1}, {-.3f, .9f, .1f}, .3f);
const ArmStance OPEN = Arm({.45f, -1, .15f}, {.55f, -.1f, 1}, {.6f, .1f, .8f}, {-.1f, 1, .2f}, .05f, {0, 0, 2});
// A raised hand, its forearm upright, palm forward; the two sides of a wave.
const ArmStance RAISED = Arm({.85f, -.05f, .4f}, {.08f, 1, .12f}, {.06f, 1, .05f}, {0, .1f, 1}, -.1f, {0, 0, 8});
// Both sides of the wave keep the upper arm of RAISED; only forearm and hand tip out or in, so the
// elbow stays put while waving.
const ArmStance WAVE_OUT = Arm({.85f, -.05f, .4f}, {.5f, 1, .14f}, {.6f, 1, .08f}, {0, .1f, 1}, -.2f, {0, 0, 8});
const ArmStance WAVE_IN = Arm({.85f, -.05f, .4f}, {-.22f, 1, .12f}, {-.3f, 1, .05f}, {0, .1f, 1}, -.2f, {0, 0, 8});
// A hand on the hip: the elbow out to the side, the back of the wrist on the waist.
const ArmStance ON_HIP =
    Arm({.8f, -.65f, -.15f}, {-.55f, -.55f, 0}, {-.12f, -.9f, .15f}, {-.95f, .05f, -.2f}, .4f, {0, 0, 3});
// Pointing ahead and a little across, the index straight.
const ArmStance POINT = Arm({.15f, -.25f, 1}, {.05f, -.1f, 1}, {.02f, -.12f, 1}, {-.9f, -.3f, 0}, .9f, {4, 0, 3}, 1);
// Shrugging: shoulders up, forearms out, palms up.
const ArmStance SHRUG = Arm({.3f, -1, .05f}, {.75f, .05f, .65f}, {.8f, .2f, .55f}, {0, 1, .1f}, .05f, {0, 0, 14});
// Thinking: one hand at the chin, the other arm across under its elbow.
const ArmStance TO_CHIN =
    Arm({.05f, -.7f, .75f}, {-.35f, 1, .05f}, {-.25f, .9f, -.2f}, {-.3f, .1f, -1}, .6f, {3, 0, 2});
const ArmStance ACROSS = Arm({.15f, -1, .45f}, {-.8f, .05f, .6f}, {-.9f, .05f, .4f}, {-.1f, 1, 0}, .45f);
// Fists at the sides, for anger.
const ArmStance FISTS = Arm({.25f, -1, -.05f}, {.15f, -1, .3f}, {.1f, -1, .3f}, {-1, 0, .3f}, 1, {0, 0, 4});
// Hands up and out in front of the chest, recoiling.
const ArmStance RECOIL = Arm({.4f, -1, .45f}, {.3f, .6f, .8f}, {.2f, .9f, .35f}, {.1f, .2f, 1}, -.3f, {-4, 0, 10});
// A hand on the belly for a laugh (well in front of it).
const ArmStance LAUGH_HAND = Arm({.2f, -1, .4f}, {-.6f, -.25f, .85f}, {-.75f, -.35f, .5f}, {-.3f, 0, -1}, .4f);
// A hand lifted to the back of the head, elbow high.
const ArmStance TO_HAIR =
    Arm({.8f, .5f, -.3f}, {-.55f, .5f, -.65f}, {-.55f, .1f, -.8f}, {-1, -.2f, .1f}, .3f, {0, 0, 12});
// A hand resting on the front of the thigh.
const ArmStance ON_THIGH = Arm({.12f, -1, .2f}, {.05f, -1, .5f}, {0, -1, .35f}, {-.4f, .1f, -1}, .3f);

// The relaxed standing stance: the hips shift and roll to one side and the chest rolls back a
// little against them. Many takes begin or end here, so a change shows in all of them.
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

// Sets both corners of the mouth alike. The weights passed in here run from 12 for sadness to 180
// for the laugh.
void Smile(Stance& s, float w) { s.face.smileL = s.face.smileR = w; }

// Takes the stance by value and returns the changed copy, so the base stays as it was and can be
// used for further variants. It serves a lone ArmStance as well as a whole Stance.
template <class T, class F>
T With(T s, F change) {
    change(s);
    return s;
}

// A looping take with no key at 8 s: after the last key the loop leads back to the one at 0, so c
// has 2.8 s to return to a. A different stance keyed at the end would make the loop jump.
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
    // Derived from a and not from b, so the turned neck and chest of b do not linger.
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

Take StandingIdle02() {
    // Waiting: hands held behind the back, weight rocking, looking about.
    const ArmStance BEHIND =
        Arm({.22f, -1, -.35f}, {-.5f, -.55f, -.55f}, {-.65f, -.45f, -.35f}, {-.3f, .2f, -1}, .45f, {-3, 0, 0});
    Take t("StandingIdle02", 7, true);
    // BEHIND is local to this function and has to be captured; the shared arm constants need no
    // capture.
    Stance a = With(Idle(), [&](Stance& s) {
        s.armL = s.armR = BEHIND;
        s.chest = {-3, 0, -1};
    });
    // The weight goes over to the other side: hips.z from 1.5 to -1.5, hipsMove.x from .012 to
    // -.01.
    Stance b = With(a, [](Stance& s) {
        s.head = {-4, -14, -2};
        s.neck = {0, -4, 0};
        s.face.gaze = {-3, -12, 0};
        s.hips.z = -1.5f;
        s.hipsMove.x = -.01f;
    });
    Stance c = With(a, [](Stance& s) {
        s.head = {2, 12, 3};
        s.face.gaze = {2, 10, 0};
        s.chest.y = 3;
        Smile(s, 112);
    });
    return t.Key(0, a).Key(2.3f, b).Key(4.6f, c).Blinks({1.2f, 3.3f, 5.8f}).Life(1.1f, 1.2f);
}

Take StandingTalk01() {
    Take t("StandingTalk01", 4.5f, false);
    Stance i = Idle();
    // Each gesture is built anew from the idle stance, so it must name both arms, head and chest,
    // and nothing is left over from the gesture before. The smile falls back to 100 unless given.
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
    // The one gesture with both hands open, and the widest smile of the take.
    t.Key(2.35f, talk(OPEN, OPEN, {-3, 0, 5}, {-2, 0, 0}, 125), true);
    t.Key(3.0f, talk(BEAT, HANG_EASY, {5, -3, 0}, {2, 2, 0}));
    t.Key(3.7f, talk(HANG_EASY, HANG, {1, 0, 1}, {0, 0, 0}, 110));
    t.Key(4.5f, i);
    // Speech pauses from 1.9 to 2.1 s, just before the hands open at 2.35, and ends at 3.9 while
    // the arms are already coming to rest.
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
    // Adds to the attentive stance instead of replacing it: head.x goes from 3 to 11 and neck.x
    // from 2 to 4. A change to attend therefore carries the nod along.
    Stance nod = With(attend, [](Stance& s) {
        s.head.x += 8;
        s.neck.x += 2;
    });
    // The first nod goes down in .55 s and comes up in .3; the second sinks slowly over 1.05 s and
    // comes up in .25.
    t.Key(0, i).Key(.7f, attend).Key(1.25f, nod).Key(1.55f, attend).Key(2.6f, nod).Key(2.85f, attend);
    t.Key(3.4f, With(attend, [](Stance& s) {
              s.head.z = 3;
              s.face.smileL = s.face.smileR = 125;
          }));
    // This nod starts from nod, which knows nothing of the warmer stance at 3.4 s. The tilt and
    // smile are set again, or the head would roll back to 7 and the smile drop to 112 on the way
    // down.
    t.Key(3.9f, With(nod, [](Stance& s) {
              s.head.z = 3;
              s.face.smileL = s.face.smileR = 125;
          }));
    t.Key(4.4f, attend).Key(5, i);
    return t.Blinks({.9f, 2.9f, 4.6f}).Life(1, .7f);
}

Take StandingWave01() {
    Take t("StandingWave01", 3.6f, false);
    Stance i = Idle();
    // Chest, head and face are the same in every stroke, so only the right arm moves between the
    // keys.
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
    // Even n swings out and odd n swings in, at .85, 1.27, 1.69 and 2.11 s. The loop leaves k at
    // 2.53 for the upright hand that follows; more strokes must still end before the 3.6 s of the
    // take.
    for (int n = 0; n < 4; ++n, k += .42f) t.Key(k, wave(n % 2 ? WAVE_IN : WAVE_OUT));
    t.Key(k, wave(RAISED)).Key(3.6f, i);
    return t.Blinks({2.9f}).Life(1, .5f);
}


Take StandingLaugh01() {
    Take t("StandingLaugh01", 3.6f, false);
    Stance i = Idle();
    // k runs from 0, leaning back, to 1, bent forward. Over that range the jaw opens from 8 to 13,
    // chest.x goes from -3 to 3 and the shoulders rise from 3 to 7.
    auto laugh = [&](float k) {
        return With(i, [&](Stance& s) {
            Smile(s, 180);
            s.face.mouthClosed = 25 - 20 * k;
            s.face.jaw = 8 + 5 * k;
            s.face.blinkL = s.face.blinkR = 40 + 15 * k; // eyes narrowed by the cheeks
            s.chest = {-3 + 6 * k, -4, 0};
            s.head = {-8 + 7 * k, -4, 4};
            s.armR = LAUGH_HAND;
            s.armL = HANG_EASY;
            // Must follow the two arm assignments above, since each of them replaces the whole
            // arm, its shoulder included.
            s.armL.shoulder.z = s.armR.shoulder.z = 3 + 4 * k;
            s.spine.x = 2 * k;
        });
    };
    // The breath before the laugh: head and chest go 2 degrees further back than in laugh(0).
    t.Key(0, i).Key(.35f, With(laugh(0), [](Stance& s) {
                        s.head.x = -10;
                        s.chest.x = -5;
                    }));
    float k = .6f;
    // Here k is the time, not the depth of the shake. Nine keys from .6 to 2.44 s alternate
    // between 1 and 0, beginning and ending at 1; k is left at 2.67, so the calmer stance falls at
    // 2.97 s.
    for (int n = 0; n < 9; ++n, k += .23f) t.Key(k, laugh(n % 2 ? 0.f : 1.f));
    t.Key(k + .3f, With(i, [](Stance& s) {
              Smile(s, 150);
              s.face.mouthClosed = 70;
              s.armR = HANG_EASY;
          }));
    t.Key(3.6f, With(i, [](Stance& s) { Smile(s, 130); }));
    return t.Blinks({3.2f}).Life(1.2f, .3f);
}

Take StandingSad01() {
    Take t("StandingSad01", 4, false);
    Stance i = Idle();
    Stance sad = With(i, [](Stance& s) {
        s.head = {14, -4, 3};
        s.neck = {6, 0, 0};
        s.chest = {6, 0, 0};
        s.spine = {3, 0, 0};
        s.hipsMove.y = -.008f;
        s.armL = s.armR = HANG_EASY;
        // Shoulder and curl are set after the arms, or HANG_EASY would overwrite them.
        s.armL.shoulder = s.armR.shoulder = {6, 0, -3};
        s.armL.curl = s.armR.curl = .15f;
        Smile(s, 12);
        s.face.gaze = {14, -5, 0};
        s.face.blinkL = s.face.blinkR = 25; // heavy lids
    });
    // A breath drawn in and let go: the chest straightens from 6 to 1, the head lifts from 14 to 8
    // and the shoulders rise from -3 to 3, then all sink back at 2.9 s.
    Stance sigh = With(sad, [](Stance& s) {
        s.chest.x = 1;
        s.head.x = 8;
        s.armL.shoulder.z = s.armR.shoulder.z = 3;
        s.face.mouthClosed = 75;
    });
    // The take ends bowed and not in the idle stance, so whatever follows it has to start from
    // there.
    t.Key(0, i).Key(1, sad).Key(2.1f, sigh).Key(2.9f, sad, true).Key(4, sad, true);
    return t.Blinks({1.8f, 3.4f}).Life(1.3f, .4f);
}

Take StandingAngry01() {
    Take t("StandingAngry01", 3.6f, false);
    Stance i = Idle();
    // Chin down and thrust forward, shoulders up, fists held off the thighs; then a jabbing finger.
    Stance tense = With(i, [](Stance& s) {
        s.chest = {5, 0, 0};
        s.head = {13, 0, 0};
        s.neck = {-8, 0, 0};
        s.face.gaze = {-12, 0, 0}; // glaring from under the brows
        s.armL = s.armR = FISTS;
        // Spreads the upper arms from the .25 of FISTS to .34, which holds the fists clear of the
        // thighs; it has to come after the assignment above.
        s.armL.upper.x = s.armR.upper.x = .34f;
        s.armL.shoulder.z = s.armR.shoulder.z = 9;
        Smile(s, 20);
        s.hipsMove = {0, -.012f, .015f};
        s.hips = {3, 0, 0};
    });
    // The right arm is replaced whole, so the raised shoulder of tense goes with it and POINT's
    // own shoulder, palm and curl apply. The left arm keeps its fist.
    Stance jab = With(tense, [](Stance& s) {
        s.armR = POINT;
        s.armR.upper = {.2f, -.45f, 1};
        s.armR.fore = {.05f, -.2f, 1};
        s.armR.hand = {.02f, -.25f, 1};
        s.chest = {8, -8, 0};
        s.head = {10, -5, 0};
    });
    // Moves the finger up or down about jab, the hand 1.4 times as much as the forearm. With .12
    // the forearm's y goes from -.2 to -.08 and the hand's from -.25 to -.082; with -.12 they
    // reach -.32 and -.418.
    auto jabAt = [&](float dy) {
        return With(jab, [&](Stance& s) {
            s.armR.fore.y += dy;
            s.armR.hand.y += dy * 1.4f;
        });
    };
    // The jabs follow each other every .3 s from 1.1 to 2.3, inside the speech that runs from 1.0
    // to 2.5.
    t.Key(0, i).Key(.45f, tense).Key(1.1f, jabAt(.12f)).Key(1.4f, jabAt(-.12f)).Key(1.7f, jabAt(.1f));
    t.Key(2.0f, jabAt(-.14f)).Key(2.3f, jab).Key(2.9f, tense, true).Key(3.6f, tense, true);
    return t.Speak(1.0f, 2.5f, 1.2f).Blinks({.3f, 3.1f}).Life(1.4f, .2f);
}

Take StandingShocked01() {
    Take t("StandingShocked01", 3.2f, false);
    Stance i = Idle();
    // Head, neck, chest and hips all go back together, away from what is seen.
    Stance shock = With(i, [](Stance& s) {
        s.head = {-10, 0, 0};
        s.neck = {-4, 0, 0};
        s.chest = {-7, 0, 0};
        s.hipsMove = {0, 0, -.025f};
        s.armL = s.armR = RECOIL;
        s.face.mouthClosed = 0;
        s.face.jaw = 14;
        Smile(s, 55);
    });
    // Half recovered: the left arm falls, while the right stays before the chest with only its
    // upper arm and forearm lowered. Hand, palm, curl and shoulder are still those of RECOIL.
    Stance after = With(shock, [](Stance& s) {
        s.armL = HANG_EASY;
        s.armR = With(RECOIL, [](ArmStance& a) {
            a.upper = {.3f, -1, .3f};
            a.fore = {.1f, -.3f, 1};
        });
        s.head.x = -4;
        s.chest.x = -3;
        s.face.mouthClosed = 50;
        s.face.jaw = 5;
    });
    // The start is reached in .22 s, which makes it a jolt; a later key would turn it into a slow
    // lean. The take stays in after at its end.
    t.Key(0, i).Key(.22f, shock).Key(1.6f, shock, true).Key(2.5f, after).Key(3.2f, after, true);
    return t.Blinks({2.0f}).Life(1.6f, 0);
}

Take StandingThink01() {
    Take t("StandingThink01", 4.2f, false);
    Stance i = Idle();
    // The two arms belong together, as ACROSS lies under the elbow that TO_CHIN raises. Change
    // them as a pair.
    Stance think = With(i, [](Stance& s) {
        s.armR = TO_CHIN;
        s.armL = ACROSS;
        s.head = {-3, 10, 6};
        s.chest = {0, 4, 0};
        s.face.gaze = {-12, 14, 0};
        Smile(s, 85);
    });
    // The thought goes to the other side: the gaze swings from 14 to -12 and the head's tilt from
    // 6 to -4, while the hand stays at the chin.
    Stance other = With(think, [](Stance& s) {
        s.head = {-1, 4, -4};
        s.face.gaze = {-8, -12, 0};
        s.armR.curl = .4f;
    });
    // The last two keys differ only in head.x, 4 and then 1: a small nod at the idea, after which
    // the take ends still in thought.
    t.Key(0, i).Key(.9f, think).Key(2.2f, other).Key(3.1f, With(other, [](Stance& s) {
                                                         s.head.x = 4;
                                                         Smile(s, 110);
                                                     }));
    t.Key(4.2f,
          With(other,
               [](Stance& s) {
                   s.head.x = 1;
                   Smile(s, 110);
               }),
          true);
    return t.Blinks({1.7f, 3.3f}).Life(.9f, .4f);
}

Take StandingShrug01() {
    Take t("StandingShrug01", 2.8f, false);
    Stance i = Idle();
    Stance shrug = With(i, [](Stance& s) {
        s.armL = s.armR = SHRUG;
        s.head = {-2, 0, 9};
        s.neck = {-3, 0, 0};
        // Uneven corners make the mouth wry, which is why Smile() is not used here.
        s.face.smileL = 70;
        s.face.smileR = 125;
        s.face.gaze = {-4, 6, 0};
    });
    // Between .55 and 1.4 s only the head's tilt eases from 9 to 6, so the shrug does not freeze;
    // the way back takes as long again as everything before it.
    t.Key(0, i).Key(.55f, shrug).Key(1.4f, With(shrug, [](Stance& s) { s.head.z = 6; }), true).Key(2.8f, i);
    return t.Blinks({1.6f}).Life(1, .3f);
}

Take StandingPoint01() {
    Take t("StandingPoint01", 3.2f, false);
    Stance i = Idle();
    Stance point = With(i, [](Stance& s) {
        s.armR = POINT;
        s.chest = {0, -8, 0};
        s.head = {0, -6, 0};
        s.face.gaze = {0, -6, 0};
        Smile(s, 115);
    });
    t.Key(0, i)
        .Key(.55f, point)
        .Key(2.3f,
             With(point,
                  [](Stance& s) {
                      // During the pointing the head turns on from -6 to -12 and the arm opens
                      // slightly, so the long hold keeps moving.
                      s.head.y = -12;
                      s.armR.upper.x = .2f;
                  }),
             true);
    t.Key(3.2f, i);
    return t.Speak(.7f, 1.9f).Blinks({2.1f}).Life(1, .3f);
}

/// A model pose: into the attitude in 0.8 s, then held with only breath moving.
Take ModelPose(const char* name, Stance pose) {
    // The same pose is keyed at .8 and 3.2 s, so nothing travels between them, and the take ends
    // in the pose.
    Take t(name, 3.2f, false);
    return t.Key(0, Idle()).Key(.8f, pose, true).Key(3.2f, pose, true).Blinks({2.2f}).Life(.8f, 0);
}

Take StandingModelPose02() {
    // Hand on the hip, weight on the left leg, head tilted to the raised shoulder.
    return ModelPose("StandingModelPose02", With(Idle(), [](Stance& s) {
                         s.armR = ON_HIP;
                         s.armL = HANG_EASY;
                         // The hips' roll of -5 is answered by 3 in the spine and 3 in the chest,
                         // which brings the shoulders back near level over the tilted hips.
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
                         // The roll and the sideways shift have the opposite signs to those of
                         // StandingModelPose02, and the chest again rolls against the hips.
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
                         // Hips, spine and chest turn by -14, -8 and -6, together -28; neck and
                         // head turn back by 12 and 18, together 30. The face so comes round to
                         // about the front while the body stays turned away.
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
                         // Clears the sideways lean of Idle(); with it, two equal arms would sit
                         // on uneven hips.
                         s.hips = {0, 0, 0};
                         s.hipsMove = {0, -.004f, 0};
                         s.chest = {-5, 0, 0};
                         s.head = {-5, 0, 2};
                         s.face.smileL = s.face.smileR = 135;
                     }));
}

// ---- Seated: the hips drop onto a seat 0.46 m high, the feet stay where they stood. ----

const ArmStance LAP = Arm({.14f, -1, .18f}, {-.1f, -.55f, .8f}, {-.08f, -.8f, .6f}, {-.3f, 0, -1}, .35f);

// Starts from a plain Stance and not from Idle(), so no standing lean comes along. The hips tip
// back by 12, and spine and chest bring 8 of that forward again.
Stance Seated() {
    Stance s;
    s.hipsMove = {0, -.35f, -.44f};
    s.hips = {-12, 0, 0};
    s.spine = {4, 0, 0};
    s.chest = {4, 0, 0};
    s.head = {3, 0, 0};
    s.armL = s.armR = LAP;
    return s;
}

Take SittingIdle01() {
    Take t("SittingIdle01", 8, true);
    Stance a = Seated();
    Stance b = With(a, [](Stance& s) {
        s.head = {0, 10, 2};
        s.face.gaze = {0, 10, 0};
        s.chest.y = 3;
        s.armR.curl = .5f;
    });
    // No key at 8 s here either: the loop returns from c to a in the last 2.6 s.
    Stance c = With(a, [](Stance& s) {
        s.head = {5, -6, -2};
        s.face.gaze = {4, -8, 0};
        s.spine.x = 6;
        Smile(s, 110);
    });
    return t.Key(0, a).Key(2.9f, b).Key(5.4f, c).Blinks({1.3f, 4.2f, 6.9f}).Life(1, 0);
}

Take SittingTalk01() {
    Take t("SittingTalk01", 4.2f, false);
    Stance i = Seated();
    Stance offer = With(i, [](Stance& s) {
        s.armR = OFFER;
        s.chest = {6, -4, 0};
        s.head = {2, 5, 3};
    });
    Stance beat = With(offer, [](Stance& s) {
        s.armR = BEAT;
        s.head.x = 6;
    });
    // At 2.6 s the left hand joins in. The beat at 3.4 comes from offer without that change, so it
    // returns the left hand to the lap by itself.
    t.Key(0, i).Key(.6f, offer).Key(1.2f, beat).Key(1.8f, offer).Key(2.6f, With(offer, [](Stance& s) {
                                                                         s.armL = OFFER;
                                                                         Smile(s, 125);
                                                                     }));
    t.Key(3.4f, beat).Key(4.2f, i);
    return t.Speak(.3f, 3.8f).Blinks({1.5f, 3.1f}).Life(1, 0);
}

// ---- Walking in place: the feet tread the floor backwards under still hips (the game moves the
// character); the swing foot lifts, the arms swing against the legs. ----

Take StandingWalk01() {
    // One cycle is a step of each foot. The take holds two of them, 2.2 s in all.
    const float CYCLE = 1.1f, STRIDE = .25f, LIFT = .07f;
    Take t("StandingWalk01", 2 * CYCLE, true);
    // Where a foot is at phase p (0..1 of its own cycle): on the floor sliding back for 60 %, then
    // swinging forward through the air.
    auto foot = [&](float p, vec3& at, float& pitch) {
        // Wraps the phase into 0..1, as the right foot is asked for half a cycle ahead: 1.8 + .5
        // becomes .3.
        p -= std::floor(p);
        const float STANCE = .6f;
        if (p < STANCE) {
            float u = p / STANCE;
            // Slides from .25 to -.25 at an even speed, as the floor does under a walker. That is
            // .5 m in .66 s, so the feet hold the ground when the character travels at about .76
            // m/s.
            at = {0, 0, STRIDE * (1 - 2 * u)};
            // The foot lands at -12, is flat by u = .12 and tips up to 8 from u = .8 on.
            pitch = u > .8f ? 40 * (u - .8f) : u < .12f ? -12 * (1 - u / .12f) : 0; // heel strike, toe off
        } else {
            // The smoothed e starts and ends the swing gently. At its middle the foot is under the
            // body at z = 0 and at its full lift of .07.
            float u = (p - STANCE) / (1 - STANCE), e = u * u * (3 - 2 * u);
            at = {0, LIFT * std::sin(3.14159f * u), STRIDE * (2 * e - 1)};
            // Runs from 8 to -12, the very pitches at which the floor phase ends and begins, so
            // the foot does not snap at either change.
            pitch = 8 * (1 - u) - 12 * u;
        }
    };
    const int KEYS = 22;
    for (int k = 0; k < KEYS; ++k) {
        // Keys lie .1 s apart, the last at 2.1. One at 2.2 would only repeat the first, since the
        // phase is whole again there.
        float time = 2 * CYCLE * float(k) / float(KEYS), p = time / CYCLE;
        Stance s = Idle();
        s.hipsMove = {0, 0, 0};
        s.hips = {4, 5 * std::sin(6.2832f * p), 2.5f * std::cos(6.2832f * p)};
        // The chest turns and rolls against the hips, with the same sine and cosine under opposite
        // signs.
        s.chest = {-2, -7 * std::sin(6.2832f * p), -1.5f * std::cos(6.2832f * p)};
        s.head = {1, 2 * std::sin(6.2832f * p), 0};
        foot(p, s.footL, s.footPitchL);
        // Half a cycle apart with 60 % on the floor each, the feet overlap there: both are down
        // for p from 0 to .1 and from .5 to .6, and never are both in the air.
        foot(p + .5f, s.footR, s.footPitchR);
        // Arms swing forward with the opposite leg.
        for (auto [arm, side] : {std::pair{&s.armL, 1.f}, std::pair{&s.armR, -1.f}}) {
            float w = side * std::sin(6.2832f * p + 1.57f);
            *arm = HANG_EASY;
            arm->upper = {.16f, -1, .38f * w};
            // The elbow bends only while w is above 0: the forearm's z goes from .2 to .65 at w =
            // 1 but stays .2 for the whole backward swing.
            arm->fore = {.08f, -1, .2f + .45f * std::max(0.f, w)};
            arm->hand = {.05f, -1, .2f + .4f * std::max(0.f, w)};
        }
        Smile(s, 108);
        t.Key(time, s);
    }
    return t.Blinks({.8f}).Life(.6f, 0);
}

// ---- Paired: A carries B on its "EXT-Distance" marker; both clips have one length. ----

/// Sets where B stands, facing A, on every key of A's take.
Stance Facing(Stance s, vec3 where) {
    // Works on a copy. Each key of A needs the same place, or the marker would wander between keys
    // and drag B along.
    s.distance = where;
    s.distanceYaw = 180;
    return s;
}

const ArmStance SHAKE = Arm({.1f, -.55f, .85f}, {-.45f, -.1f, 1}, {-.5f, -.1f, 1}, {-1, 0, .1f}, .55f);

std::vector<Take> Handshake() {
    const float L = 3.6f;
    const vec3 AT(.1f, 0, .86f);
    Take a("PairedHandshake01A", L, false), b("PairedHandshake01B", L, false);
    // One loop body writes both takes, so a change of timing reaches both partners.
    for (int who = 0; who < 2; ++who) {
        Take& t = who ? b : a;
        Stance i = Idle();
        // Both partners get the same pump at the same key, which keeps the clasped hands together.
        // With -.12 the forearm's y goes from -.1 to -.22 and the hand's to -.256.
        auto shake = [&](float pump) {
            return With(i, [&](Stance& s) {
                s.armR = SHAKE;
                s.armR.fore.y += pump;
                s.armR.hand.y += pump * 1.3f;
                s.chest = {4, who ? -3.f : -4.f, 0};
                s.head = {3, -2, who ? 3.f : -2.f};
                Smile(s, 145);
            });
        };
        // Only A's stances carry B's place; B is acted about its own origin.
        auto k = [&](float time, Stance st, bool hold = false) { t.Key(time, who ? st : Facing(st, AT), hold); };
        k(0, i);
        k(.7f, shake(0));
        // Four strokes, down first, at 1.0, 1.28, 1.56 and 1.84 s.
        for (int n = 0; n < 4; ++n) k(1.0f + .28f * float(n), shake(n % 2 ? .14f : -.12f));
        k(2.3f, shake(0));
        k(L, With(i, [](Stance& s) { Smile(s, 125); }));
        // The blinks fall at different times, so that the two do not blink as one.
        t.Speak(2.35f, 3.3f, .7f).Blinks({who ? 2.6f : 1.9f}).Life(1, .3f);
    }
    // Marks the leader only. The partner is known by its name, which must match A's up to the last
    // letter.
    a.Paired();
    return {a, b};
}

std::vector<Take> Hug() {
    const float L = 4.2f;
    const vec3 AT(0, 0, .37f);
    Take a("PairedHug01A", L, false), b("PairedHug01B", L, false);
    // A's arms go round B's shoulders, B's round A's waist.
    const ArmStance HIGH = Arm({.5f, -.25f, .8f}, {-.85f, -.05f, .5f}, {-.95f, 0, .1f}, {-.2f, 0, -1}, .35f, {0, 0, 6});
    const ArmStance LOW = Arm({.45f, -.7f, .55f}, {-.85f, -.1f, .5f}, {-.95f, -.1f, .1f}, {-.2f, 0, -1}, .35f);
    for (int who = 0; who < 2; ++who) {
        Take& t = who ? b : a;
        Stance i = Idle();
        Stance hug = With(i, [&](Stance& s) {
            s.armL = s.armR = who ? LOW : HIGH;
            s.chest = {who ? 4.f : 6.f, 0, 0};
            s.spine = {3, 0, 0};
            // B stands turned by 180 degrees, so opposite signs turn both faces to the same side
            // of the room and the heads pass each other.
            s.head = {who ? 0.f : 6.f, who ? 40.f : -40.f, who ? 8.f : -6.f};
            s.neck = {0, who ? 8.f : -8.f, 0};
            Smile(s, 140);
            s.face.blinkL = s.face.blinkR = 70; // eyes half shut in the embrace
        });
        // Tightens what each already does: the curl goes from .35 to .6, A's chest from 6 to 8 and
        // B's from 4 to 6, and the shoulders rise to 9.
        Stance squeeze = With(hug, [](Stance& s) {
            s.armL.curl = s.armR.curl = .6f;
            s.chest.x += 2;
            s.armL.shoulder.z = s.armR.shoulder.z = 9;
        });
        auto k = [&](float time, Stance st, bool hold = false) { t.Key(time, who ? st : Facing(st, AT), hold); };
        k(0, With(i, [](Stance& s) { Smile(s, 130); }));
        k(.9f, hug);
        k(1.8f, squeeze);
        k(2.7f, hug);
        k(L, With(i, [](Stance& s) { Smile(s, 150); }));
        t.Blinks({3.7f}).Life(1.3f, .2f);
    }
    a.Paired();
    return {a, b};
}

std::vector<Take> Dance() {
    const float L = 6.4f;
    const vec3 AT(0, 0, .46f);
    Take a("PairedDance01A", L, false), b("PairedDance01B", L, false);
    // A slow dance: A's hands at B's waist, B's on A's shoulders; both sway to a 1.6 s beat.
    const ArmStance WAIST = Arm({.42f, -.7f, .6f}, {-.37f, -.62f, .68f}, {-.4f, -.4f, .8f}, {-1, 0, .1f}, .3f);
    const ArmStance SHOULDERS =
        Arm({.35f, -.45f, .8f}, {-.37f, .41f, .83f}, {-.3f, .2f, .9f}, {0, -1, .1f}, .3f, {0, 0, 5});
    for (int who = 0; who < 2; ++who) {
        Take& t = who ? b : a;
        Stance i = Idle();
        // side is -1 or 1 for the ends of the sway and 0 for the middle, where the couple takes
        // hold and later lets go.
        auto sway = [&](float side) {
            return With(i, [&](Stance& s) {
                s.armL = s.armR = who ? SHOULDERS : WAIST;
                // Facing each other, one's right is the other's left.
                float k = who ? -side : side;
                // For side 1 A shifts by .028 and B by -.028, which is the same way in the room
                // once B is turned round. With equal signs the two would sway apart.
                s.hipsMove = {.028f * k, -.012f, 0};
                s.hips = {0, 4 * k, 3 * k};
                s.chest = {who ? -2.f : 1.f, -3 * k, -2 * k};
                s.head = {who ? -6.f : 5.f, 4 * k, 3 * k};
                Smile(s, 150);
            });
        };
        auto k = [&](float time, Stance st, bool hold = false) { t.Key(time, who ? st : Facing(st, AT), hold); };
        k(0, i);
        k(.8f, sway(0));
        // Sides change every .8 s, at 1.2, 2.0, 2.8 and 3.6, so a sway there and back fills the
        // 1.6 s beat.
        for (int n = 0; n < 4; ++n) k(1.2f + .8f * float(n), sway(n % 2 ? -1.f : 1.f));
        k(4.8f, sway(0));
        k(L, With(i, [](Stance& s) { Smile(s, 140); }));
        t.Blinks({who ? 2.1f : 2.7f, 5.3f}).Life(1, 0);
    }
    a.Paired();
    return {a, b};
}

} // namespace

std::vector<Take> Repertoire() {
    // A new take has to be listed here, or it reaches no caller.
    std::vector<Take> all = {StandingIdle01(),      StandingIdle02(),      StandingTalk01(),      StandingListen01(),
                             StandingWave01(),      StandingModelPose02(), StandingModelPose04(), StandingModelPose05(),
                             StandingModelPose06(), StandingLaugh01(),     StandingSad01(),       StandingAngry01(),
                             StandingShocked01(),   StandingThink01(),     StandingShrug01(),     StandingPoint01(),
                             SittingIdle01(),       SittingTalk01(),       StandingWalk01()};
    // Each pair adds its A take and then its B take.
    for (auto pair : {Handshake(), Hug(), Dance()}) all.insert(all.end(), pair.begin(), pair.end());
    return all;
}

} // namespace clipforge
