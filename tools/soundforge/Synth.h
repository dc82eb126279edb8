#pragma once
// Small building blocks for synthesised sound: oscillators, envelopes, filters, a plucked string,
// a soft reverb, and buffers of stereo samples at one rate.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace synth {

constexpr int RATE = 44100;
constexpr double TAU = 6.283185307179586;

/// Interleaved stereo, -1..1.
struct Buffer {
    std::vector<float> samples;
    explicit Buffer(double seconds = 0) : samples(size_t(seconds * RATE) * 2, 0.f) {}
    size_t Frames() const { return samples.size() / 2; }
    /// Adds to one frame; frames before the start or past the end are dropped.
    void Add(std::ptrdiff_t frame, float left, float right) {
        if (frame < 0 || size_t(frame) >= Frames()) return;
        samples[frame * 2] += left;
        samples[frame * 2 + 1] += right;
    }
};

/// Frequency of a MIDI note.
inline double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// Attack, decay to sustain, release; times in seconds.
struct Envelope {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.3;
    double At(double t, double held) const {
        if (t < 0) return 0;
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / decay;
        if (t < held) return sustain;
        double r = (t - held) / release;
        return r >= 1 ? 0 : sustain * (1 - r) * (1 - r);
    }
    double Length(double held) const { return std::max(held, attack + decay) + release; }
};

/// One-pole low-pass.
struct LowPass {
    double a = 0, z = 0;
    explicit LowPass(double cutoff = 1000) { SetCutoff(cutoff); }
    void SetCutoff(double hz) { a = 1 - std::exp(-TAU * hz / RATE); }
    double Step(double x) { return z += a * (x - z); }
};

/// A plucked string (Karplus-Strong), soft and warm.
void Pluck(Buffer& out, double start, double freq, double length, double gain, double pan, std::mt19937& rng);
/// A soft bell: a few inharmonic partials with exponential decay.
void Bell(Buffer& out, double start, double freq, double length, double gain, double pan);
/// A slow pad: detuned saws through a low-pass, with a long envelope.
void Pad(Buffer& out, double start, double freq, double held, double gain, double pan, double brightness);
/// A sine with a gentle envelope (drones, sub notes, chimes).
void Tone(Buffer& out, double start, double freq, const Envelope& env, double held, double gain, double pan);
/// Noise through a band-pass, with its own loudness curve.
void NoiseBand(Buffer& out, double start, double length, double lowHz, double highHz, double gain,
               double (*shape)(double t01), std::mt19937& rng);

/// A soft stereo reverb (a few comb and all-pass filters), mixed in at `wet`.
void Reverb(Buffer& buffer, double wet, double roomSize = 0.8);
/// Folds the tail past `loopFrames` back onto the start, so that the loop point has no click.
void WrapTail(Buffer& buffer, size_t loopFrames);
/// Scales to the given RMS (dBFS), then limits peaks softly below -1 dBFS.
void Normalize(Buffer& buffer, double rmsDb);
/// Fades the first and last milliseconds, for one-shots.
void EdgeFade(Buffer& buffer, double ms);

bool WriteOgg(const Buffer& buffer, const std::string& path, float quality = 0.45f);

} // namespace synth
