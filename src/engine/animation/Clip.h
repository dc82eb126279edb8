#pragma once
// An animation clip: keyed curves per bone (translation, rotation, optional scale, blend-shape
// weights), a length, a loop flag and authored events. Clips are immutable once built and shared
// (std::shared_ptr<const Clip>) between every animator and graph that plays them.
//
// A looping clip wraps its time; any other clip holds its last frame past its end. Rotations are
// interpolated along the shorter arc. Blend-shape weights are in the engine's 0..100 units.

#include "engine/core/Math.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

enum class Property { Translation, Rotation, Scale, Weights };
enum class Interpolation { Linear, Step, CubicSpline };

/// One keyed property of one bone. Values are packed: 3 floats a key for translation and scale, 4
/// (x, y, z, w) for rotation, one per blend shape for weights. Cubic splines store in-tangent, value
/// and out-tangent for every key, in that order.
struct Track {
    std::string bone; // the bone's name (or a path whose last part is its name), found below the root
    Property property = Property::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times; // strictly increasing seconds
    std::vector<float> values;
    int width = 4; // floats per value
    /// For weights: the name of each keyed blend shape, so that a clip made beside one mesh poses the
    /// same shapes of another whose list differs. Empty: shapes by index.
    std::vector<std::string> shapes;

    size_t KeyCount() const { return times.size(); }
    /// Writes `width` floats sampled at time t (clamped to the keys) into out.
    void Sample(float t, float* out) const;
};

/// A named moment of a clip; the animator passes it to the receivers beside it when play crosses it.
struct ClipEvent {
    float time = 0;
    std::string name;
};

class Clip {
public:
    Clip() = default;
    explicit Clip(std::string name) : myName(std::move(name)) {}

    const std::string& Name() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }
    /// Seconds; by default the last key time of any track.
    float Length() const { return myLength; }
    void SetLength(float seconds) { myLength = seconds; }
    bool IsLooping() const { return myLoop; }
    void SetLooping(bool loop) { myLoop = loop; }

    /// Keys are copied; times must rise strictly. Throws ArgumentError on a malformed track.
    Track& AddTrack(Track track);
    Track& AddTranslation(std::string bone, std::vector<float> times, std::vector<Vec3> values);
    Track& AddRotation(std::string bone, std::vector<float> times, std::vector<Quat> values);
    Track& AddScale(std::string bone, std::vector<float> times, std::vector<Vec3> values);
    /// Weights of `shapes` blend shapes on the object named `target`, one row per key.
    Track& AddWeights(std::string target, std::vector<float> times, std::vector<float> rows, int shapes);
    const std::vector<Track>& Tracks() const { return myTracks; }
    const Track* FindTrack(std::string_view bone, Property property) const;

    void AddEvent(float time, std::string name);
    const std::vector<ClipEvent>& Events() const { return myEvents; }

    /// Where a play time lands inside the clip: wrapped when looping, else clamped to 0..Length.
    float LocalTime(double time) const;
    /// Events whose time lies in (from, to], following wraps when looping; a non-looping clip fires
    /// each event at most once per pass. Times are play times, as given to LocalTime.
    void EventsBetween(double from, double to, std::vector<const ClipEvent*>& out) const;

    Vec3 SampleTranslation(std::string_view bone, float t, Vec3 fallback) const;
    Quat SampleRotation(std::string_view bone, float t, Quat fallback) const;

private:
    std::string myName;
    std::vector<Track> myTracks;
    std::vector<ClipEvent> myEvents; // by time
    float myLength = 0;
    bool myLoop = false;
};

using ClipPtr = std::shared_ptr<const Clip>;

} // namespace anim
