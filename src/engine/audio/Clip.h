#pragma once
// A sound: decoded from WAV or Ogg Vorbis bytes, or made from samples. Clips are shared: a source
// that plays one, and every sound still playing it, keep it alive, so music plays on while the
// resource store lets go of unused assets. The sound itself is made ready for the open mixer when
// it is first needed, so a clip loaded while the game is silent plays once a device is open.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

class Clip {
public:
    /// Longest input taken, and longest sound; a larger one is refused, not allocated.
    static constexpr size_t MAX_BYTES = 64u << 20;
    static constexpr double MAX_SECONDS = 30 * 60;

    /// None, with one sentence in `error`, for bytes that are not a sound of these kinds.
    static std::shared_ptr<Clip> FromBytes(std::span<const uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);
    static std::shared_ptr<Clip> FromFile(const std::string& path, std::string* error = nullptr);
    /// Interleaved samples in -1..1 (outside is clipped), 1 to 8 channels, 8000 to 192000 frames a second.
    static std::shared_ptr<Clip> FromSamples(std::span<const float> samples, int channels, int rate, std::string name,
                                             std::string* error = nullptr);

    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& Name() const { return myName; }
    /// Seconds.
    double Length() const { return myLength; }

private:
    friend class Voices;
    struct Sound;
    /// The open device's form of this clip, made on first use; null when silent or undecodable.
    Sound* Ready() const;

    Clip() = default;
    std::string myName;
    double myLength = 0;
    std::vector<uint8_t> myBytes; // kept so that a reopened mixer can decode it again
    mutable std::unique_ptr<Sound> mySound;
};

} // namespace audio
