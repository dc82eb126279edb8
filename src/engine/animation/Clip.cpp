/*
 * Builds keyed tracks and timed events into a clip, then answers what a track holds at a time and
 * which events a stretch of play crossed. The typed Add helpers pack their keys into flat floats
 * and hand them to AddTrack, whose checks let Track::Sample index without any of its own. Play
 * times may run past the end: LocalTime folds them into the clip for sampling, while EventsBetween
 * takes them unfolded so that it can count the wraps.
 */
#include "engine/animation/Clip.h"

#include "engine/core/Errors.h"

#include <algorithm>
#include <cmath>

namespace anim {

namespace {

// Weights have no fixed width, so 0 here means that the track's own width counts.
int WidthOf(Property p) {
    switch (p) {
    case Property::Translation:
    case Property::Scale: return 3;
    case Property::Rotation: return 4;
    case Property::Weights: return 0;
    }
    return 0;
}

// Tangents are per second, hence the factor dt. Halfway, at s = 0.5, the result is the mean of p0
// and p1 plus 0.125 * dt * (m0 - m1).
float Hermite(float p0, float m0, float p1, float m1, float s, float dt) {
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * dt * m0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * dt * m1;
}

} // namespace

void Track::Sample(float t, float* out) const {
    const size_t n = times.size();
    const size_t w = size_t(width);
    const bool cubic = interpolation == Interpolation::CubicSpline;
    // Offset of key k's value inside `values`.
    auto at = [&](size_t k) { return cubic ? (k * 3 + 1) * w : k * w; };
    // Finds the first key after t, so a time exactly on a key belongs to the span that starts
    // there: with keys at 0, 1 and 2, t = 1 gives hi = 2 and s = 0, and a stepped track already
    // shows the new value.
    size_t hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    if (hi == 0 || hi >= n) {
        const float* v = &values[at(hi == 0 ? 0 : n - 1)];
        std::copy(v, v + w, out);
    } else {
        size_t lo = hi - 1;
        float dt = times[hi] - times[lo];
        float s = dt > 0 ? (t - times[lo]) / dt : 0.f;
        const float* a = &values[at(lo)];
        const float* b = &values[at(hi)];
        if (interpolation == Interpolation::Step) {
            std::copy(a, a + w, out);
        } else if (cubic) {
            const float* outTangent = a + w; // after a's value
            const float* inTangent = b - w;  // before b's value
            for (size_t i = 0; i < w; ++i) out[i] = Hermite(a[i], outTangent[i], b[i], inTangent[i], s, dt);
        } else if (property == Property::Rotation) {
            // Values are stored with w last, but Quat takes w first.
            Quat qa(a[3], a[0], a[1], a[2]), qb(b[3], b[0], b[1], b[2]);
            Quat q = math::Nlerp(qa, qb, s);
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            return;
        } else {
            for (size_t i = 0; i < w; ++i) out[i] = a[i] + (b[i] - a[i]) * s;
        }
    }
    // Held, stepped and cubic rotations pass through here; the linear branch has already returned.
    // The spline blends the four components separately, so its result is generally not of unit
    // length.
    if (property == Property::Rotation) {
        Quat q = math::SafeRotation(Quat(out[3], out[0], out[1], out[2]));
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
}

// All checks come before the clip is changed, so a rejected track leaves it as it was. The
// returned reference lasts only until the next track is added, which may move the vector's
// storage, and edits made through it are not checked again.
Track& Clip::AddTrack(Track track) {
    if (track.property != Property::Weights) track.width = WidthOf(track.property);
    if (track.width <= 0) throw ArgumentError("clip track of " + track.bone + " has no values per key");
    if (track.times.empty()) throw ArgumentError("clip track of " + track.bone + " has no keys");
    // A cubic key holds three values, so a cubic rotation track with 2 keys needs 2 * 4 * 3 = 24
    // floats.
    size_t per = size_t(track.width) * (track.interpolation == Interpolation::CubicSpline ? 3 : 1);
    if (track.values.size() != track.times.size() * per)
        throw ArgumentError("clip track of " + track.bone + " has " + std::to_string(track.values.size()) +
                            " values for " + std::to_string(track.times.size()) + " keys");
    for (size_t i = 0; i < track.times.size(); ++i) {
        if (!std::isfinite(track.times[i]) || (i > 0 && track.times[i] <= track.times[i - 1]))
            throw ArgumentError("clip track of " + track.bone + " has key times that do not rise");
    }
    for (float v : track.values)
        if (!std::isfinite(v)) throw ArgumentError("clip track of " + track.bone + " has a value that is not finite");
    // The length only grows here; a shorter one set by hand has to be set after the last track is
    // added.
    myLength = std::max(myLength, track.times.back());
    myTracks.push_back(std::move(track));
    return myTracks.back();
}

Track& Clip::AddTranslation(std::string bone, std::vector<float> times, std::vector<Vec3> values) {
    Track t{std::move(bone), Property::Translation, Interpolation::Linear, std::move(times), {}, 3};
    for (Vec3 v : values) t.values.insert(t.values.end(), {v.x, v.y, v.z});
    return AddTrack(std::move(t));
}

Track& Clip::AddRotation(std::string bone, std::vector<float> times, std::vector<Quat> values) {
    Track t{std::move(bone), Property::Rotation, Interpolation::Linear, std::move(times), {}, 4};
    for (Quat q : values) t.values.insert(t.values.end(), {q.x, q.y, q.z, q.w});
    return AddTrack(std::move(t));
}

Track& Clip::AddScale(std::string bone, std::vector<float> times, std::vector<Vec3> values) {
    Track t{std::move(bone), Property::Scale, Interpolation::Linear, std::move(times), {}, 3};
    for (Vec3 v : values) t.values.insert(t.values.end(), {v.x, v.y, v.z});
    return AddTrack(std::move(t));
}

// Rows lie one after another, so shape i of key k is at k * shapes + i.
Track& Clip::AddWeights(std::string target, std::vector<float> times, std::vector<float> rows, int shapes) {
    return AddTrack(
        {std::move(target), Property::Weights, Interpolation::Linear, std::move(times), std::move(rows), shapes});
}

// Compares the whole stored name, and the first match wins if a property is keyed twice for one
// bone.
const Track* Clip::FindTrack(std::string_view bone, Property property) const {
    for (auto& t : myTracks)
        if (t.property == property && t.bone == bone) return &t;
    return nullptr;
}

void Clip::AddEvent(float time, std::string name) {
    if (!std::isfinite(time)) throw ArgumentError("clip event " + name + " has a time that is not finite");
    ClipEvent e{time, std::move(name)};
    // Inserting after equal times keeps events of the same moment in the order they were added.
    auto it = std::upper_bound(myEvents.begin(), myEvents.end(), e.time,
                               [](float t, const ClipEvent& x) { return t < x.time; });
    myEvents.insert(it, std::move(e));
}

float Clip::LocalTime(double time) const {
    if (myLength <= 0) return 0;
    if (myLoop) {
        // With length 2, time 5 lands on 1 and -0.5 on 1.5; exactly 2 lands on 0, not on the last
        // frame.
        double r = std::fmod(time, double(myLength));
        if (r < 0) r += myLength;
        return float(r);
    }
    return float(std::clamp(time, 0.0, double(myLength)));
}

// Appends to out without clearing it, and gives nothing for play that stands still or runs
// backwards. The pointers refer into myEvents, so adding an event can invalidate them.
void Clip::EventsBetween(double from, double to, std::vector<const ClipEvent*>& out) const {
    if (myEvents.empty() || to <= from) return;
    auto collect = [&](double a, double b) { // local times, (a, b]
        for (auto& e : myEvents)
            if (e.time > a && e.time <= b) out.push_back(&e);
    };
    if (!myLoop || myLength <= 0) {
        // An event at time 0 fires when play starts from 0.
        collect(from <= 0 ? -1.0 : from, to);
        return;
    }
    double len = myLength;
    double cycleFrom = std::floor(from / len), cycleTo = std::floor(to / len);
    // With length 2, going from 1.5 to 4.5 gives a = 1.5 and b = 0.5: the tail (1.5, 2], one whole
    // cycle, then the head up to 0.5. An event at 0.25 is collected twice.
    double a = from - cycleFrom * len, b = to - cycleTo * len;
    if (cycleFrom == cycleTo) {
        collect(from <= 0 ? -1.0 : a, b);
        return;
    }
    collect(from <= 0 ? -1.0 : a, len);
    // Whole cycles in between fire each event once more, but never more than a few times a frame.
    for (double c = cycleFrom + 1; c < cycleTo && c < cycleFrom + 4; ++c) collect(-1.0, len);
    collect(-1.0, b);
}

// Expects a time already inside the clip, as from LocalTime; a later one holds the last key even
// when the clip loops.
Vec3 Clip::SampleTranslation(std::string_view bone, float t, Vec3 fallback) const {
    const Track* tr = FindTrack(bone, Property::Translation);
    if (!tr) return fallback;
    Vec3 v;
    tr->Sample(t, &v.x);
    return v;
}

Quat Clip::SampleRotation(std::string_view bone, float t, Quat fallback) const {
    const Track* tr = FindTrack(bone, Property::Rotation);
    if (!tr) return fallback;
    float v[4];
    tr->Sample(t, v);
    return Quat(v[3], v[0], v[1], v[2]);
}

} // namespace anim
