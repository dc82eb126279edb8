/*
 * Synthesises notes and noise into an interleaved stereo buffer, finishes the mix and encodes it
 * as Ogg Vorbis. The generators compute one frame at a time and hand it to Buffer::Add at their
 * start time, while the finishing steps rewrite the whole buffer in place. Order therefore
 * matters: reverberation and the folded loop tail change the level, so normalizing belongs after
 * them. Plucks and noise draw from the caller's random generator, so the same seed gives the same
 * sound only if the calls keep their order.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace synth {

namespace {
// Equal-power panning: pan from -1 to 1 becomes an angle from 0 to 90 degrees, and the squares of
// both gains add up to 1. The centre gives 0.707 on each side, so a sound keeps its loudness as it
// moves.
float PanLeft(double pan) { return float(std::cos((pan + 1) * 0.25 * 3.14159265358979)); }
float PanRight(double pan) { return float(std::sin((pan + 1) * 0.25 * 3.14159265358979)); }
/// The frame of a time, which may lie before the start: it wraps to a huge index, the sums with
/// i wrap back once they reach 0, and Buffer::Add skips what lies outside. (A negative double
/// converted straight to size_t is undefined.)
size_t FrameOf(double seconds) { return size_t(static_cast<long long>(seconds * RATE)); }

} // namespace

// A plucked string as a delay line: one period of noise circulates and is smoothed a little on
// each round, so the high partials die first and a pitched tone remains.
void Pluck(Buffer& out, double start, double freq, double length, double gain, double pan, std::mt19937& rng) {
    // The period is a whole number of frames, so the pitch is slightly rounded: at a rate of
    // 44100, 440 Hz gives 100 frames, or 441 Hz. The minimum of 2 keeps the line from being empty
    // at extreme pitches.
    size_t period = std::max<size_t>(2, size_t(RATE / freq));
    std::vector<double> line(period);
    std::uniform_real_distribution<double> noise(-1, 1);
    // A soft excitation: low-passed noise makes a round, nylon-like attack.
    LowPass soft(freq * 4), softer(freq * 4);
    for (auto& v : line) v = softer.Step(soft.Step(noise(rng))) * 2.0;
    size_t first = FrameOf(start), frames = size_t(length * RATE);
    size_t idx = 0;
    double previous = 0;
    float l = PanLeft(pan), r = PanRight(pan);
    for (size_t i = 0; i < frames; ++i) {
        double v = line[idx];
        // Each round averages neighbouring samples and loses 0.4 percent. A line is passed about
        // freq times a second, so from the loss alone 0.67 remains after a second at 100 Hz but
        // only 0.17 at 440 Hz: high notes fade sooner.
        double next = 0.5 * (v + previous) * 0.996;
        previous = v;
        line[idx] = next;
        idx = (idx + 1) % period;
        // The last twentieth of a second ramps down to avoid a click. The test adds to i instead
        // of subtracting from frames, which would wrap below zero for very short notes.
        double fade = i + RATE / 20 > frames ? double(frames - i) / (RATE / 20.0) : 1.0;
        double attack = std::min(1.0, double(i) / (RATE * 0.006)); // no click at the onset
        double g = gain * fade * attack;
        out.Add(first + i, float(v * g) * l, float(v * g) * r);
    }
}

void Bell(Buffer& out, double start, double freq, double length, double gain, double pan) {
    // The last two partials are not whole multiples of the fundamental, which gives the metallic
    // colour.
    const double ratios[] = {1.0, 2.0, 2.76, 5.4};
    const double amps[] = {1.0, 0.45, 0.25, 0.12};
    // Higher partials decay faster. At the end of length the fundamental is at exp(-3), about
    // 0.05, and the top partial at exp(-12), practically gone.
    const double decays[] = {1.0, 1.6, 2.4, 4.0};
    size_t first = FrameOf(start), frames = size_t(length * RATE);
    float l = PanLeft(pan), r = PanRight(pan);
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / RATE;
        double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += amps[k] * std::exp(-t * decays[k] * 3.0 / length) * std::sin(TAU * freq * ratios[k] * t);
        // The fundamental is still audible at the end, so the last 400 frames ramp it down.
        double tail = i + 400 > frames ? double(frames - i) / 400.0 : 1.0;
        // The amplitudes add up to 1.82, so the factor 0.5 keeps the peak at 0.91 of gain or less.
        v *= gain * attack * tail * 0.5;
        out.Add(first + i, float(v) * l, float(v) * r);
    }
}

void Pad(Buffer& out, double start, double freq, double held, double gain, double pan, double brightness) {
    Envelope env{1.2, 0.8, 0.8, 2.0};
    size_t first = FrameOf(start), frames = size_t(env.Length(held) * RATE);
    // Detuning is in semitones: at 440 Hz the three saws run at about 438.2, 440 and 441.5 Hz and
    // beat slowly against each other.
    const double detune[] = {-0.07, 0.0, 0.06};
    // Different starting phases keep the three saws from jumping together at the onset.
    double phase[3] = {0.1, 0.5, 0.8};
    // Each filter carries state from sample to sample, so the sides and the two stages need their
    // own.
    LowPass lpL(freq * brightness), lpR(freq * brightness), lpL2(freq * brightness * 1.5),
        lpR2(freq * brightness * 1.5);
    float l = PanLeft(pan), r = PanRight(pan);
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / RATE;
        double vl = 0, vr = 0;
        for (int k = 0; k < 3; ++k) {
            double f = freq * std::pow(2.0, detune[k] / 12.0);
            phase[k] += f / RATE;
            phase[k] -= std::floor(phase[k]);
            double saw = 2 * phase[k] - 1;
            (k == 0 ? vl : k == 2 ? vr : vl) += saw;
            // The middle voice goes to both sides, the low one only left and the high one only
            // right, which widens the sound while the centre stays in place.
            if (k == 1) vr += saw;
        }
        double e = env.At(t, held) * gain / 3;
        out.Add(first + i, float(lpL2.Step(lpL.Step(vl)) * e) * l, float(lpR2.Step(lpR.Step(vr)) * e) * r);
    }
}

// The phase is computed from the time itself, so no rounding error builds up over a long note.
void Tone(Buffer& out, double start, double freq, const Envelope& env, double held, double gain, double pan) {
    size_t first = FrameOf(start), frames = size_t(env.Length(held) * RATE);
    float l = PanLeft(pan), r = PanRight(pan);
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / RATE;
        double v = std::sin(TAU * freq * t) * env.At(t, held) * gain;
        out.Add(first + i, float(v) * l, float(v) * r);
    }
}

void NoiseBand(Buffer& out, double start, double length, double lowHz, double highHz, double gain,
               double (*shape)(double), std::mt19937& rng) {
    std::uniform_real_distribution<double> noise(-1, 1);
    // A low-pass at highHz minus a further low-pass at lowHz leaves the band between the two, so
    // lowHz should be the smaller.
    LowPass hiL(highHz), hiR(highHz), loL(lowHz), loR(lowHz);
    size_t first = FrameOf(start), frames = size_t(length * RATE);
    for (size_t i = 0; i < frames; ++i) {
        // The shape function sees the position as 0 up to just below 1, whatever the length.
        double t01 = double(i) / double(frames);
        double s = shape(t01) * gain;
        // Separate noise for each side makes the sound wide instead of central.
        double a = noise(rng), b = noise(rng);
        double vl = hiL.Step(a) - loL.Step(hiL.z);
        double vr = hiR.Step(b) - loR.Step(hiR.z);
        out.Add(first + i, float(vl * s), float(vr * s));
    }
}

void Reverb(Buffer& buffer, double wet, double roomSize) {
    // Comb filters of mutually prime lengths, per side, then two all-passes.
    const int combs[2][4] = {{1557, 1617, 1491, 1422}, {1577, 1641, 1517, 1453}};
    const int allpasses[2] = {556, 441};
    size_t n = buffer.Frames();
    // The combs read this untouched copy, and the final mix needs it too. The buffer does not
    // grow, so the caller has to leave silence at the end for the reverberation to ring out.
    std::vector<float> dry = buffer.samples;
    for (int side = 0; side < 2; ++side) {
        std::vector<double> acc(n, 0);
        for (int c = 0; c < 4; ++c) {
            std::vector<double> line(size_t(combs[side][c]), 0);
            size_t idx = 0;
            double damp = 0;
            for (size_t i = 0; i < n; ++i) {
                double out = line[idx];
                // A low-pass inside the feedback makes the high frequencies die first, as in a
                // real room. With roomSize up to 1 the feedback stays at 0.98 or below, so the
                // echoes decay.
                damp = out * 0.6 + damp * 0.4;
                line[idx] = dry[i * 2 + size_t(side)] + damp * roomSize * 0.98;
                idx = (idx + 1) % line.size();
                acc[i] += out * 0.25;
            }
        }
        // The two all-passes run in series over acc, each taking the previous output; they blur
        // the separate echoes into a denser tail.
        for (int a = 0; a < 2; ++a) {
            std::vector<double> line(size_t(allpasses[a]), 0);
            size_t idx = 0;
            for (size_t i = 0; i < n; ++i) {
                double buf = line[idx];
                double out = -acc[i] + buf;
                line[idx] = acc[i] + buf * 0.5;
                idx = (idx + 1) % line.size();
                acc[i] = out;
            }
        }
        // A wet of 0 returns the dry sound unchanged, and 1 mixes half of it with the full
        // reverberation.
        for (size_t i = 0; i < n; ++i)
            buffer.samples[i * 2 + size_t(side)] = float(dry[i * 2 + size_t(side)] * (1 - wet * 0.5) + acc[i] * wet);
    }
}

// Folds whatever rings past the loop point back onto the beginning, so the loop repeats without
// cutting its tail. The loopFrames value must be above zero; a shorter buffer is padded with
// silence to that length.
void WrapTail(Buffer& buffer, size_t loopFrames) {
    size_t n = buffer.Frames();
    for (size_t i = loopFrames; i < n; ++i) {
        // The remainder lets a tail longer than the loop wrap repeatedly: with 4 loop frames,
        // frames 4 to 9 land on 0, 1, 2, 3, 0, 1.
        size_t j = (i - loopFrames) % loopFrames;
        buffer.samples[j * 2] += buffer.samples[i * 2];
        buffer.samples[j * 2 + 1] += buffer.samples[i * 2 + 1];
    }
    buffer.samples.resize(loopFrames * 2);
}

void Normalize(Buffer& buffer, double rmsDb) {
    double sum = 0;
    for (float s : buffer.samples) sum += double(s) * s;
    double rms = std::sqrt(sum / std::max<size_t>(1, buffer.samples.size()));
    // Silence has no level to scale from, and dividing by it would blow up.
    if (rms <= 1e-9) return;
    double scale = std::pow(10.0, rmsDb / 20.0) / rms;
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (float& s : buffer.samples) {
        double v = s * scale;
        // A soft knee above half the ceiling keeps peaks below it without a hard clip.
        double a = std::fabs(v), knee = ceiling * 0.5;
        // The ceiling of -1 dB is about 0.891 and the knee 0.446; a peak of 1.0 becomes about
        // 0.823. Squeezing peaks leaves the final level a little under rmsDb when samples pass the
        // knee.
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        s = float(v < 0 ? -a : a);
    }
}

void EdgeFade(Buffer& buffer, double ms) {
    // Each ramp covers at most half the buffer, so the two cannot overlap. The first and last
    // frames become zero; when k is 0 the loop and its division are skipped.
    size_t n = buffer.Frames(), k = std::min(n / 2, size_t(ms * RATE / 1000));
    for (size_t i = 0; i < k; ++i) {
        float g = float(i) / float(k);
        buffer.samples[i * 2] *= g;
        buffer.samples[i * 2 + 1] *= g;
        buffer.samples[(n - 1 - i) * 2] *= g;
        buffer.samples[(n - 1 - i) * 2 + 1] *= g;
    }
}

bool WriteOgg(const Buffer& buffer, const std::string& path, float quality) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The data goes to a temporary name first, so a run that breaks off does not leave a
    // half-written file under the final one.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, RATE, quality) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The file holds a single stream, so a fixed serial number is enough.
    ogg_stream_init(&os, 1);
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the three headers out now, so the audio starts on a fresh page as the format
    // requires.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, size_t(og.header_len), f);
        std::fwrite(og.body, 1, size_t(og.body_len), f);
    }
    size_t frames = buffer.Frames(), pos = 0;
    bool eos = false;
    while (!eos) {
        size_t chunk = std::min<size_t>(4096, frames - pos);
        if (chunk == 0) {
            // Writing zero frames tells the encoder that the input has ended, which lets it mark
            // the last packet; an empty buffer comes here on the first turn.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The encoder wants one array per channel, so the interleaved samples are split here.
            float** in = vorbis_analysis_buffer(&vd, int(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                in[0][i] = buffer.samples[(pos + i) * 2];
                in[1][i] = buffer.samples[(pos + i) * 2 + 1];
            }
            vorbis_analysis_wrote(&vd, int(chunk));
            pos += chunk;
        }
        // A chunk may complete several blocks or none, so everything ready is drained before more
        // input is given.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, size_t(og.header_len), f);
                    std::fwrite(og.body, 1, size_t(og.body_len), f);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (chunk == 0 && !eos) {
            // Flush whatever is left.
            while (ogg_stream_flush(&os, &og)) {
                std::fwrite(og.header, 1, size_t(og.header_len), f);
                std::fwrite(og.body, 1, size_t(og.body_len), f);
            }
            eos = true;
        }
    }
    // Clearing goes from the users to what they use: the block and encoder state refer to vi,
    // which therefore goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may reach the disk only on closing, so a full disk can show up here; the file
    // is renamed only if closing succeeds.
    bool ok = std::fclose(f) == 0;
    if (ok) std::filesystem::rename(tmp, path);
    return ok;
}

} // namespace synth
