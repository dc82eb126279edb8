#pragma once
// The sound device and its pool of voices. Opening it is optional: the first clip or play opens it.
// A missing device is not an error: the game runs silent, and every source still answers as if it
// played (a sound "plays" for its length, counted in real frame time while the game is not paused).
// Pausing the application pauses every sound.

namespace audio {

class Mixer {
public:
    /// Sounds at once; a play beyond it takes over the oldest one-shot.
    static constexpr int MAX_VOICES = 32;

    /// Opens the device that SDL_AUDIODRIVER names (or the system's). Answers whether one opened;
    /// without one the mixer is silent. Does nothing when already open.
    static bool Open();
    /// Silent on purpose (a driver that wants no sound).
    static void OpenSilent();
    /// Stops every sound and closes the device; the next use opens it again.
    static void Close();
    static bool IsOpen();
    static bool IsSilent();

    /// 0..1, applied on top of every source's volume.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    /// Voices sounding now.
    static int ActiveVoices();
};

} // namespace audio
