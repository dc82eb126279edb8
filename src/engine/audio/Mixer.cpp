/*
 * Holds the one mixer state that Mixer and Voices share: the mode, the master volume and a fixed
 * array of voices whose index is also the SDL channel number. Voices::Start fills a slot and hands
 * out an id, and later calls search for that id, so a stale one does nothing. With a device, SDL
 * tells when a sound has ended; in silence, a timeline that Tick advances decides it.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/Clip.h"
#include "engine/audio/Voices.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {

namespace {

constexpr int RATE = 44100;
constexpr int CHUNK_FRAMES = 1024;

// Silent counts as open. Only Closed makes the next clip or play try the device again.
enum class Mode { Closed, Device, Silent };

struct Voice {
    uint64_t id = 0; // 0: free
    std::shared_ptr<Clip> clip;
    float volume = 1.f;
    bool loop = false;
    double endTime = 0; // on the silent timeline
};

struct MixerState {
    Mode mode = Mode::Closed;
    int generation = 0; // of the open device
    // Keeps counting across closings while `generation` falls back to 0, so a second opening gets
    // 2 and cannot match a clip decoded for 1.
    int deviceCount = 0;
    uint64_t nextId = 1;
    float master = 1.f;
    double time = 0; // the silent timeline: real seconds while not paused
    double lastReal = 0;
    bool paused = false;
    std::array<Voice, Mixer::MAX_VOICES> voices;
    // The id of the Tick system, 0 until it is added. It outlives Close, so reopening does not add
    // Tick twice.
    int pass = 0;
    Subscription pauseSub;
};

MixerState& S() {
    static MixerState s;
    return s;
}

// Clamps the product, not the factors: 0.5 under a master of 0.5 gives 0.25 * 128 = 32.
int ToMixVolume(float v) { return int(std::lround(std::clamp(v * S().master, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// A paused channel still counts as playing for SDL. On the silent timeline a loop never ends by
// itself, and a 2-second clip started at 10 ends at 12.
bool Sounding(int channel, const Voice& v) {
    if (v.id == 0) return false;
    if (S().mode == Mode::Device) return Mix_Playing(channel) != 0;
    return v.loop || S().time < v.endTime;
}

// Halts before the slot lets go of its clip, which may be the last reference and own the chunk
// being played.
void Free(int channel) {
    auto& v = S().voices[size_t(channel)];
    if (S().mode == Mode::Device && v.id != 0) Mix_HaltChannel(channel);
    v = Voice{};
}

/// Keeps the silent timeline and lets go of the clips of voices that have ended.
void Tick() {
    auto& s = S();
    double now = Clock::RealTime();
    // Clock::Reset sets real time back to 0; the negative step that follows counts as none.
    if (!s.paused) s.time += std::max(0.0, now - s.lastReal);
    // Moves on during a pause too, so the paused span is not added on resuming.
    s.lastReal = now;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i)
        if (s.voices[size_t(i)].id != 0 && !Sounding(i, s.voices[size_t(i)])) s.voices[size_t(i)] = Voice{};
}

// The flag is kept in every mode, because Tick and Voices::Start read it; -1 means all channels.
void OnPause(bool paused) {
    S().paused = paused;
    if (S().mode != Mode::Device) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void Start(Mode mode) {
    auto& s = S();
    s.mode = mode;
    // PauseChanged reports only changes, so the present state has to be read here.
    s.paused = Engine::IsPaused();
    s.lastReal = Clock::RealTime();
    s.pauseSub = Engine::PauseChanged().Subscribe(&OnPause);
    if (s.pass == 0) s.pass = Engine::AddSystem(FramePhase::LateUpdate, &Tick, 1000);
}

// Free slots have id 0, so a search for 0 would find one; it is turned away first.
int IndexOf(uint64_t id) {
    if (id == 0) return -1;
    auto& v = S().voices;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].id == id) return int(i);
    return -1;
}

} // namespace

// ---------------------------------------------------------------- Mixer

bool Mixer::Open() {
    auto& s = S();
    if (s.mode != Mode::Closed) return s.mode == Mode::Device;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Mixer", "Open", "no sound device ({}); the game runs silent", SDL_GetError());
        Start(Mode::Silent);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, CHUNK_FRAMES) != 0) {
        Log::Warning("Mixer", "Open", "the sound device does not open ({}); the game runs silent", Mix_GetError());
        // Undoes the steps taken so far, so silent mode holds no audio subsystem.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Start(Mode::Silent);
        return false;
    }
    // One channel per voice is what lets a slot index serve as a channel number.
    Mix_AllocateChannels(MAX_VOICES);
    s.generation = ++s.deviceCount;
    Start(Mode::Device);
    if (s.paused) Mix_Pause(-1);
    return true;
}

void Mixer::OpenSilent() {
    if (S().mode != Mode::Closed) Close();
    Start(Mode::Silent);
}

void Mixer::Close() {
    auto& s = S();
    // Must run while the mode is still Device, or Free would skip halting the channels. `nextId`
    // is not reset, so ids from before the closing never match new voices.
    for (int i = 0; i < MAX_VOICES; ++i) Free(i);
    if (s.mode == Mode::Device) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.mode = Mode::Closed;
    s.generation = 0;
    s.pauseSub.Reset();
}

bool Mixer::IsOpen() { return S().mode != Mode::Closed; }
// Also true while closed, not just in silent mode.
bool Mixer::IsSilent() { return S().mode != Mode::Device; }

void Mixer::SetMasterVolume(float volume) {
    auto& s = S();
    s.master = std::clamp(std::isfinite(volume) ? volume : 1.f, 0.f, 1.f);
    if (s.mode != Mode::Device) return;
    // Each channel's volume has the master multiplied in, so every voice in use is computed again.
    for (int i = 0; i < MAX_VOICES; ++i)
        if (s.voices[size_t(i)].id != 0) Mix_Volume(i, ToMixVolume(s.voices[size_t(i)].volume));
}

float Mixer::MasterVolume() { return S().master; }

int Mixer::ActiveVoices() {
    int n = 0;
    for (int i = 0; i < MAX_VOICES; ++i) n += Sounding(i, S().voices[size_t(i)]) ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- Voices

uint64_t Voices::Start(std::shared_ptr<Clip> clip, float volume, bool loop) {
    if (!clip) return 0;
    if (!Mixer::IsOpen()) Mixer::Open();
    auto& s = S();
    Mix_Chunk* chunk = nullptr;
    // Fetched before a slot is chosen, so a clip that cannot be decoded does not cut off another
    // sound.
    if (s.mode == Mode::Device && !(chunk = ChunkOf(*clip))) return 0;

    // A free voice, else the oldest one-shot, else the oldest loop.
    int channel = -1;
    // Asks Sounding and not the id, so a voice that ended since the last Tick can be reused at
    // once.
    for (int i = 0; i < Mixer::MAX_VOICES && channel < 0; ++i)
        if (!Sounding(i, s.voices[size_t(i)])) channel = i;
    // Ids only grow, so the smallest is the oldest. Among a loop with id 7 and one-shots 9 and 12,
    // the first pass takes 9; the second pass is reached only when all are loops.
    for (int pass = 0; pass < 2 && channel < 0; ++pass) {
        uint64_t oldest = ~uint64_t(0);
        for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
            auto& v = s.voices[size_t(i)];
            if ((pass == 1 || !v.loop) && v.id < oldest) oldest = v.id, channel = i;
        }
    }
    Free(channel);

    Voice& v = s.voices[size_t(channel)];
    v.id = s.nextId++;
    v.clip = std::move(clip);
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    // Reads the length through `v.clip`, as `clip` has been moved from.
    v.endTime = s.time + v.clip->Length();
    if (s.mode == Mode::Device) {
        Mix_Volume(channel, ToMixVolume(v.volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Error("Mixer", "Play", "{} does not play: {}", v.clip->Name(), Mix_GetError());
            v = Voice{};
            return 0;
        }
        // A sound started during a pause is held at once, and the resume of all channels lets it
        // go on.
        if (s.paused) Mix_Pause(channel);
    }
    return v.id;
}

bool Voices::IsActive(uint64_t id) {
    int i = IndexOf(id);
    return i >= 0 && Sounding(i, S().voices[size_t(i)]);
}

void Voices::SetVolume(uint64_t id, float volume) {
    int i = IndexOf(id);
    if (i < 0) return;
    auto& v = S().voices[size_t(i)];
    // Stored without the master volume, so that a later master change can scale it afresh.
    v.volume = std::clamp(volume, 0.f, 1.f);
    if (S().mode == Mode::Device) Mix_Volume(i, ToMixVolume(v.volume));
}

void Voices::Stop(uint64_t id) {
    if (int i = IndexOf(id); i >= 0) Free(i);
}

int Voices::DeviceGeneration() { return S().mode == Mode::Device ? S().generation : 0; }

Mix_Chunk* Voices::ChunkOf(const Clip& clip) {
    Clip::Sound* sound = clip.Ready();
    return sound ? sound->chunk : nullptr;
}

} // namespace audio
