#pragma once
// Internal to engine/audio: the voices behind Mixer and Source. A voice is one sound playing on one
// mixer channel (or, when silent, on a timer); its id goes stale once it ends or is taken over.

#include "engine/audio/Clip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>

namespace audio {

/// A clip decoded for one opening of the device.
struct Clip::Sound {
    Mix_Chunk* chunk = nullptr;
    int generation = 0;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

class Voices {
public:
    /// Starts a sound and answers its id (0 when nothing could start).
    static uint64_t Start(std::shared_ptr<Clip> clip, float volume, bool loop);
    static bool IsActive(uint64_t id);
    static void SetVolume(uint64_t id, float volume);
    static void Stop(uint64_t id);

    /// Counts up each time a device opens; 0 while there is none. Decoded clips belong to one opening.
    static int DeviceGeneration();
    static Mix_Chunk* ChunkOf(const Clip& clip);
};

} // namespace audio
