/*
 * Turns a sparse list of timed stances into a sampled animation clip. The chained setters only
 * store keys, blink times, phrases and idle strengths. For each frame, Bake asks At for a stance,
 * which reads the key curve through Keyed at several delays and then layers breathing, sway,
 * speech and blinks on top. Solve and FaceWeights turn that stance into bone rotations and face
 * weights, and Bake writes these out as tracks.
 */
#include "Take.h"

#include <algorithm>
#include <cmath>

namespace clipforge {

namespace {

constexpr float TAU = 6.2831853f;

// Computes a + b * k over the raw floats of a Stance, so Stance must hold nothing but floats; a
// member of another type would be mangled here.
Stance Add(const Stance& a, const Stance& b, float k) {
    Stance r;
    const float* pa = reinterpret_cast<const float*>(&a);
    const float* pb = reinterpret_cast<const float*>(&b);
    float* pr = reinterpret_cast<float*>(&r);
    for (size_t i = 0; i < sizeof(Stance) / sizeof(float); ++i) pr[i] = pa[i] + pb[i] * k;
    return r;
}
Stance Sub(const Stance& a, const Stance& b) { return Add(a, b, -1); }

} // namespace

Take& Take::Key(float t, const Stance& s, bool hold) {
    myKeys.push_back({t, s, hold});
    // The stable sort keeps keys of equal time in the order they were added. Keyed steps past the
    // earlier one, so such a pair makes a sudden jump.
    std::stable_sort(myKeys.begin(), myKeys.end(), [](const KeyRow& a, const KeyRow& b) { return a.t < b.t; });
    return *this;
}

// Replaces any earlier list, whereas each Speak call adds a phrase.
Take& Take::Blinks(std::vector<float> times) {
    myBlinks = std::move(times);
    return *this;
}

Take& Take::Speak(float from, float to, float strength) {
    mySpeech.push_back({from, to, strength});
    return *this;
}

Take& Take::Life(float breath, float sway) {
    myBreath = breath;
    mySway = sway;
    return *this;
}

// Finds the segment around t and blends its two keys, using one neighbour on either side for the
// slopes. Without keys it gives the default stance.
Stance Take::Keyed(float t) const {
    if (myKeys.empty()) return {};
    size_t n = myKeys.size();
    if (myLoop) {
        t = std::fmod(t, myLength);
        // fmod keeps the sign, and At's delays make t negative at a loop's start: -0.04 in a 2
        // second loop becomes 1.96.
        if (t < 0) t += myLength;
    }
    if (n == 1 || t <= myKeys.front().t) {
        if (!myLoop || n == 1) return myKeys.front().s;
    }
    if (!myLoop && t >= myKeys.back().t) return myKeys.back().s;
    // Keys of a loop wrap around: the one before the first is the last, a length earlier.
    auto key = [&](long i) -> KeyRow {
        if (!myLoop) return myKeys[size_t(std::clamp(i, 0L, long(n) - 1))];
        // With 3 keys and a length of 2, index -1 gives w = 2 and laps = -1, so a last key at 1.5
        // is seen at -0.5.
        long m = long(n), w = ((i % m) + m) % m;
        KeyRow k = myKeys[size_t(w)];
        const long laps = (i - w) / m; // exact: i - w is a multiple of m
        k.t += float(laps) * myLength;
        return k;
    };
    long i = 0;
    // Before the first key, a loop is still in the segment that began at the last key of the
    // previous lap.
    if (myLoop && t < myKeys.front().t) i = -1;
    else
        while (i + 1 < long(n) && myKeys[size_t(i + 1)].t <= t) ++i;
    KeyRow k0 = key(i - 1), k1 = key(i), k2 = key(i + 1), k3 = key(i + 2);
    if (!myLoop && i == long(n) - 1) return k1.s;
    float h = k2.t - k1.t;
    float u = h > 0 ? (t - k1.t) / h : 1;
    // Catmull-Rom tangents, flattened at held keys and at the ends of an action so that the motion
    // settles there instead of overshooting.
    bool start = !myLoop && i == 0, finish = !myLoop && i + 1 == long(n) - 1;
    // Scales the neighbour difference to this segment's length: 1/2 for even spacing, 2/3 for keys
    // at 0, 1 and 3 in the segment from 1 to 3. The floor avoids dividing by zero when times
    // coincide.
    float s1 = (k1.hold || start) ? 0 : h / std::max(1e-3f, k2.t - k0.t);
    float s2 = (k2.hold || finish) ? 0 : h / std::max(1e-3f, k3.t - k1.t);
    float u2 = u * u, u3 = u2 * u;
    float h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Hermite: the value part k1 (1 - h01) + k2 h01 is a mix.
    Stance r = Add(Stance::Mix(k1.s, k2.s, h01), Sub(k2.s, k0.s), h10 * s1);
    r = Add(r, Sub(k3.s, k1.s), h11 * s2);
    return r;
}

Stance Take::At(float t) const {
    // Overlap: each part reads the keys at its own delay.
    auto at = [&](float lag) { return Keyed(myLoop ? t - lag : std::max(0.0f, t - lag)); };
    // Hips, feet and the partner's distance keep this undelayed reading.
    Stance s = at(0);
    // The negative lag makes the face read ahead, so an expression starts before the body moves.
    Stance spine = at(.04f), chest = at(.07f), head = at(.13f), upper = at(.05f), lower = at(.1f), fingers = at(.14f),
           face = at(-.06f);
    s.spine = spine.spine;
    s.chest = chest.chest;
    s.neck = head.neck;
    s.head = head.head;
    for (auto [dst, up, lo, fi] : {std::tuple{&s.armL, &upper.armL, &lower.armL, &fingers.armL},
                                   std::tuple{&s.armR, &upper.armR, &lower.armR, &fingers.armR}}) {
        dst->upper = up->upper;
        dst->shoulder = up->shoulder;
        dst->fore = lo->fore;
        dst->hand = lo->hand;
        dst->palm = lo->palm;
        dst->curl = fi->curl;
    }
    // Keyed blinks stay on the undelayed time, though the rest of the face leads.
    float blinkL = s.face.blinkL, blinkR = s.face.blinkR;
    s.face = face.face;
    s.face.blinkL = blinkL, s.face.blinkR = blinkR;
    // Breathing and a slow shift of weight; loops use whole periods so that they join.
    float breathPeriod = 4.2f, swayPeriod = 7.5f;
    if (myLoop) {
        // A 10 second loop fits 2 breaths of 5 seconds and 1 sway of 10; at least one period is
        // kept in short loops.
        breathPeriod = myLength / std::max(1.0f, std::round(myLength / breathPeriod));
        swayPeriod = myLength / std::max(1.0f, std::round(myLength / swayPeriod));
    }
    float b = std::sin(TAU * t / breathPeriod) * myBreath, w = std::sin(TAU * t / swayPeriod) * mySway,
          w2 = std::sin(TAU * t / swayPeriod * 2 + 1.1f) * mySway;
    // The three pitches cancel (-1.4 + .5 + .9 = 0), so the head stays about level as the chest
    // moves.
    s.chest.x -= 1.4f * b;
    s.spine.x += .5f * b;
    s.neck.x += .9f * b;
    s.armL.shoulder.z += .8f * b;
    s.armR.shoulder.z += .8f * b;
    s.hipsMove.x += .012f * w;
    // The absolute value lets the sway only lower the hips, never lift them.
    s.hipsMove.y -= .004f * std::abs(w2);
    s.hips.z += 1.6f * w;
    s.spine.z -= 1.0f * w;
    s.chest.z -= .5f * w;
    s.head.z += .4f * w + .3f * w2;
    s.head.y += .6f * w2;
    // Speech: two beating rates give syllables of uneven size; the phrase fades in and out.
    for (auto [from, to, k] : mySpeech) {
        float env = glm::smoothstep(from, from + .12f, t) * (1 - glm::smoothstep(to - .15f, to, t));
        // The sum runs from 0 to 1.1 and is clamped to 1, so at strength 1 a phrase takes at most
        // 62 off MouthClosed.
        float o = .55f + .3f * std::sin(TAU * 4.4f * (t - from)) + .25f * std::sin(TAU * 2.7f * (t - from) + 1.3f);
        o = env * k * glm::clamp(o, 0.0f, 1.0f);
        s.face.mouthClosed -= 62 * o;
        s.face.jaw += 7 * o;
        s.head.x += .8f * o;
    }
    // Blinks: 0, 50, 100, 50, 0 over five frames.
    for (float bt : myBlinks) {
        float d = std::abs(t - bt) * FPS;
        float k = std::max(0.0f, 1 - d / 2.0f) * 100;
        // The larger value wins, so a blink cannot open an eye that the keys hold shut.
        s.face.blinkL = std::max(s.face.blinkL, k);
        s.face.blinkR = std::max(s.face.blinkR, k);
    }
    return s;
}

anim::Clip Take::Bake() const {
    const forge::Rig& rig = forge::Rig::Adult();
    int frames = int(std::lround(myLength * FPS));
    std::vector<float> times;
    std::vector<Solved> poses;
    std::vector<std::vector<float>> faces;
    for (int f = 0; f <= frames; ++f) {
        float t = float(f) / FPS;
        // A loop ends on exactly its first pose.
        Stance s = At(myLoop && f == frames ? 0 : t);
        // Rounding the frame count up can put the last sample past the end, hence the cap.
        times.push_back(std::min(t, myLength));
        poses.push_back(Solve(s));
        faces.push_back(FaceWeights(s.face));
    }
    anim::Clip clip(myName);
    const auto& bones = rig.Bones();
    int distance = rig.Index("EXT-Distance");
    for (size_t b = 0; b < bones.size(); ++b) {
        if (int(b) == distance && !myPaired) continue;
        bool moves = false;
        std::vector<Quat> keys;
        for (auto& p : poses) {
            keys.push_back(p.local[b]);
            // q and -q are the same rotation, hence the absolute value. A bone that never leaves
            // its rest rotation gets no track.
            if (1 - std::abs(glm::dot(p.local[b], bones[b].localRotation)) > 1e-9f) moves = true;
        }
        if (!moves && int(b) != distance) continue;
        // Neighbouring keys on the same arc, so that the linear blend never takes the long way.
        for (size_t k = 1; k < keys.size(); ++k)
            if (glm::dot(keys[k], keys[k - 1]) < 0) keys[k] = -keys[k];
        clip.AddRotation(bones[b].name, times, keys);
    }
    std::vector<Vec3> hips, dist;
    for (auto& p : poses) hips.push_back(p.hipsPosition), dist.push_back(p.distancePosition);
    clip.AddTranslation("ORG-Hips", times, hips);
    // This position is relative to the hips, so it needs a key per frame to hold the marker still
    // on the ground while they move.
    if (myPaired) clip.AddTranslation("EXT-Distance", times, dist);
    std::vector<float> rows;
    // Weights lie frame by frame, in FaceShapes order; the count passed below is the row width.
    for (auto& f : faces) rows.insert(rows.end(), f.begin(), f.end());
    clip.AddWeights("Head", times, rows, int(FaceShapes().size()));
    clip.SetLength(myLength);
    clip.SetLooping(myLoop);
    return clip;
}

} // namespace clipforge
