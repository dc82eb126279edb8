#pragma once
// A sound source on an object: a clip to play once or in a loop, and one-shots that play on top of
// it and of each other. Volume is 0..1 and applies at once to everything the source is playing.
// Hiding the object or destroying the source stops its sounds; a clone carries the clip and
// settings but plays nothing.

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

class Clip;

class Source : public Component {
public:
    Source() = default;
    Source(const Source& other);

    void SetClip(std::shared_ptr<Clip> clip) { myClip = std::move(clip); }
    const std::shared_ptr<Clip>& GetClip() const { return myClip; }
    /// Applies from the next Play.
    void SetLoop(bool loop) { myLoop = loop; }
    bool IsLooping() const { return myLoop; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return myVolume; }

    /// Plays the clip from the start, replacing what Play started before (one-shots go on).
    void Play();
    /// Plays a clip once at volume × scale, over whatever else plays.
    void PlayOneShot(std::shared_ptr<Clip> clip, float volumeScale = 1.f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// Whether the clip or any one-shot is still sounding.
    bool IsPlaying() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct Shot {
        uint64_t voice;
        float scale;
    };
    std::shared_ptr<Clip> myClip;
    float myVolume = 1.f;
    bool myLoop = false;
    uint64_t myVoice = 0;
    mutable std::vector<Shot> myShots;
};

} // namespace audio
