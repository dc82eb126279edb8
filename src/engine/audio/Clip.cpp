/*
 * Turns WAV bytes, Ogg Vorbis bytes, a file or raw float samples into a shared clip. Each route
 * ends in FromBytes, which checks size, kind and length before it copies the encoded bytes. The
 * playable form is made apart from that, in Ready, and is tied to the device generation that
 * Voices reports. When that number changes, the kept bytes are decoded again.
 */
#include "engine/audio/Clip.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/Voices.h"
#include "engine/core/Log.h"
#include "engine/io/Path.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace audio {

namespace {

// Returns false in every case, so a parser can fail in one statement; with a null `error` the
// sentence is dropped.
bool Refuse(std::string* error, std::string sentence) {
    if (error) *error = std::move(sentence);
    return false;
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 reads as
// 44100.
uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// Parses the whole file, as the device would, and answers its length.
bool WavLength(std::span<const uint8_t> bytes, double& seconds, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` even when loading fails, so no path here closes it. A null `rw`
    // stops the test before the load.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length))
        return Refuse(error, fmt::format("It is not a WAV sound that can be read ({}).", SDL_GetError()));
    // Only the length and format are needed, and freeing here covers the early return below.
    SDL_FreeWAV(buffer);
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz last one
    // second. The check below keeps both divisors above zero.
    int frameBytes = int(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    if (frameBytes <= 0 || format.freq <= 0) return Refuse(error, "The WAV sound has no usable format.");
    const Uint32 frames = length / Uint32(frameBytes); // whole frames only
    seconds = double(frames) / format.freq;
    return true;
}

/// The length of an Ogg Vorbis stream from its headers: the rate in the first page, the sample
/// position of the last one. Decoding is left to the device.
bool OggLength(std::span<const uint8_t> b, double& seconds, std::string* error) {
    const char* bad = "It is not an Ogg Vorbis sound that can be read.";
    // First page: 27 bytes of header, the segment table, then the identification packet.
    if (b.size() < 28) return Refuse(error, bad);
    // The segment table has one byte per segment, so with one segment the packet starts at byte
    // 28.
    size_t segments = b[26], body = 27 + segments;
    // The 16 bytes are the 7-byte signature, a 4-byte version, the channel count at 11 and the
    // rate at 12 to 15.
    if (body + 16 > b.size() || std::memcmp(&b[body], "\x01vorbis", 7) != 0) return Refuse(error, bad);
    int channels = b[body + 11];
    uint32_t rate = ReadLE32(&b[body + 12]);
    if (channels < 1 || rate < 1000 || rate > 384000) return Refuse(error, bad);
    // Last page: the last "OggS" from the end whose header fits.
    for (size_t i = b.size() - 27 + 1; i-- > 0;) {
        // The search starts 27 bytes before the end, so a whole page header fits at every `i` and
        // the reads below stay in range. Byte 4 is the stream version, which must be 0.
        if (std::memcmp(&b[i], "OggS", 4) != 0 || b[i + 4] != 0) continue;
        uint64_t granule = 0;
        // The position is stored lowest byte first at bytes 6 to 13, hence the walk from the
        // highest one down.
        for (int k = 7; k >= 0; --k) granule = granule << 8 | b[i + 6 + size_t(k)];
        if (granule == ~uint64_t(0)) continue; // a page where no packet ends
        // Position 441000 at a rate of 44100 gives 10 seconds.
        seconds = double(granule) / rate;
        return true;
    }
    return Refuse(error, bad);
}

// Wraps samples in a 44-byte header and 16-bit PCM, so that made sounds pass through the same
// checks as loaded ones. FromSamples limits the count first, which keeps the sizes within 32 bits.
// One second of mono at 44100 Hz takes 88200 + 44 bytes.
std::vector<uint8_t> WavBytes(std::span<const float> samples, int channels, int rate) {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(&out[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put32(4, 36 + dataBytes);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // integer PCM
    put16(22, uint32_t(channels));
    put32(24, uint32_t(rate));
    put32(28, uint32_t(rate * channels * 2));
    put16(32, uint32_t(channels * 2));
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        // NaN and infinity become silence. Clamping before scaling keeps the result within 16
        // bits: 1 gives 32767, -1 gives -32767 and 0.5 rounds to 16384.
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.f, 1.f) : 0.f;
        put16(44 + 2 * i, uint32_t(uint16_t(int16_t(std::lround(s * 32767.f)))));
    }
    return out;
}

} // namespace

// Defined here because unique_ptr needs the complete Sound to delete it, and that type comes from
// Voices.h.
Clip::~Clip() = default;

Clip::Sound* Clip::Ready() const {
    int generation = Voices::DeviceGeneration();
    if (generation == 0) return nullptr;
    // A failed decode is remembered as well, as a Sound with a null chunk, so the error is logged
    // once per device opening and not at every play.
    if (!mySound || mySound->generation != generation) {
        mySound = std::make_unique<Sound>();
        mySound->generation = generation;
        SDL_RWops* rw = SDL_RWFromConstMem(myBytes.data(), int(myBytes.size()));
        mySound->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!mySound->chunk) Log::Error("Clip", "Ready", "{} cannot be played: {}", myName, Mix_GetError());
    }
    return mySound->chunk ? mySound.get() : nullptr;
}

std::shared_ptr<Clip> Clip::FromBytes(std::span<const uint8_t> bytes, std::string name, std::string* error) {
    // Comes before any parsing, so the casts of the size to int further on cannot overflow.
    if (bytes.size() > MAX_BYTES) {
        Refuse(error, fmt::format("The sound {} is larger than {} MB.", name, MAX_BYTES >> 20));
        return nullptr;
    }
    double seconds = 0;
    bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
               std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    std::string why;
    // The parsers run inside the condition and leave their own sentence in `why`, hence the empty
    // branch. If `why` is still empty after the chain, the sound is accepted.
    if (!wav && !ogg) why = "It is neither a WAV nor an Ogg Vorbis sound.";
    else if (!(wav ? WavLength(bytes, seconds, &why) : OggLength(bytes, seconds, &why))) {
    } else if (seconds <= 0) why = "It holds no sound.";
    else if (seconds > MAX_SECONDS) why = fmt::format("It is longer than {} minutes.", int(MAX_SECONDS / 60));
    if (!why.empty()) {
        Refuse(error, fmt::format("The sound {}: {}", name, why));
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Clip> clip(new Clip());
    clip->myName = std::move(name);
    clip->myLength = seconds;
    clip->myBytes.assign(bytes.begin(), bytes.end());
    if (!Mixer::IsOpen()) Mixer::Open();
    // With a device open, a sound that cannot be decoded is refused now and not at its first play.
    // In silence this step is skipped and decoding waits for a device.
    if (Voices::DeviceGeneration() != 0 && !clip->Ready()) {
        Refuse(error, fmt::format("The sound {} cannot be decoded: {}", clip->myName, Mix_GetError()));
        return nullptr;
    }
    return clip;
}

std::shared_ptr<Clip> Clip::FromFile(const std::string& path, std::string* error) {
    std::string why;
    auto bytes = io::Path::ReadFile(path, MAX_BYTES, &why);
    if (!bytes) {
        Refuse(error, fmt::format("The sound file {} cannot be read: {}", path, why));
        return nullptr;
    }
    return FromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                     std::string(io::Path::Stem(path)), error);
}

std::shared_ptr<Clip> Clip::FromSamples(std::span<const float> samples, int channels, int rate, std::string name,
                                        std::string* error) {
    // Each text completes the sentence "The sound ... needs ...". Channels and rate are tested
    // first, so the later remainder and divisions never meet a zero; 7 samples in stereo fail, as
    // 7 % 2 is 1.
    std::string why;
    if (channels < 1 || channels > 8) why = "1 to 8 channels";
    else if (rate < 8000 || rate > 192000) why = "8000 to 192000 frames a second";
    else if (samples.empty() || samples.size() % size_t(channels) != 0) why = "whole frames of samples";
    else if (double(samples.size()) / channels / rate > MAX_SECONDS) why = "a shorter sound";
    else if (samples.size() * 2 + 44 > MAX_BYTES) why = "fewer samples";
    if (!why.empty()) {
        Refuse(error, fmt::format("The sound {} needs {}.", name, why));
        return nullptr;
    }
    // The temporary WAV bytes live until the call returns, and FromBytes keeps its own copy.
    return FromBytes(WavBytes(samples, channels, rate), std::move(name), error);
}

} // namespace audio
