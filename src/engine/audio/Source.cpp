/*
 * Plays sounds through Voices and keeps only their ids: one for Play and a list for one-shots.
 * Ended voices need no notice, since calls with stale ids do nothing.
 */
#include "engine/audio/Source.h"

#include "engine/audio/Clip.h"
#include "engine/audio/Voices.h"

#include <algorithm>
#include <cmath>

namespace audio {

// The voice id and shot list are left at their defaults, or two sources would control the same
// sounds.
Source::Source(const Source& other)
    : Component(other), myClip(other.myClip), myVolume(other.myVolume), myLoop(other.myLoop) {}

void Source::SetVolume(float volume) {
    myVolume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    Voices::SetVolume(myVoice, myVolume);
    // Each shot keeps its own scale: volume 0.5 with scale 0.4 gives 0.2.
    for (auto& shot : myShots) Voices::SetVolume(shot.voice, myVolume * shot.scale);
}

void Source::Play() {
    Voices::Stop(myVoice);
    myVoice = Voices::Start(myClip, myVolume, myLoop);
}

void Source::PlayOneShot(std::shared_ptr<Clip> clip, float volumeScale) {
    if (!clip) return;
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
    // Pruned at each new shot, so the list does not grow without end.
    std::erase_if(myShots, [](const Shot& s) { return !Voices::IsActive(s.voice); });
    if (uint64_t voice = Voices::Start(std::move(clip), myVolume * scale, false)) myShots.push_back({voice, scale});
}

void Source::Stop() {
    Voices::Stop(myVoice);
    myVoice = 0;
    for (auto& shot : myShots) Voices::Stop(shot.voice);
    myShots.clear();
}

bool Source::IsPlaying() const {
    if (Voices::IsActive(myVoice)) return true;
    std::erase_if(myShots, [](const Shot& s) { return !Voices::IsActive(s.voice); });
    return !myShots.empty();
}

} // namespace audio
