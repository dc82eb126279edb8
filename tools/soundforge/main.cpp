// soundforge: synthesises the game's music loops, ambiences and effects into the data folder.
// Everything is made from a fixed seed, so the output is the same on every machine.
//   soundforge OUTPUT_FOLDER

#include "Synth.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace synth;

namespace {

// Notes run from lowest to highest. MakeSong takes the first as the root of the bass and divides
// by the count, so a chord needs at least one note.
struct Chord {
    std::vector<int> notes; // MIDI
};

/// A loop of pads, a plucked arpeggio and a few bells over a chord progression.
struct Song {
    // Path below the output folder, without the extension, which main adds.
    const char* name;
    double bpm;
    int beatsPerBar;
    std::vector<Chord> bars;  // one chord a bar
    // Starts again at each bar. An index at or past the chord's size plays an octave higher. It
    // must not be empty, as its size is used as a divisor.
    std::vector<int> pattern; // arpeggio: indices into the chord, -1 for a rest, one per eighth
    // Runs on across bar lines: 16 entries in four-beat bars last four bars, so an eight-bar song
    // hears them twice. It must not be empty either.
    std::vector<int> melody;  // bells: MIDI per beat, 0 for a rest, cycling
    double brightness;
    double reverb;
};

// One generator serves the timing jitter and the plucked strings, so adding or removing a single
// pluck changes the random values of all the plucks after it.
Buffer MakeSong(const Song& s, unsigned seed) {
    std::mt19937 rng(seed);
    // At 70 bpm a beat is 0.857 s, a four-beat bar 3.43 s and an eight-bar loop about 27.4 s.
    double beat = 60.0 / s.bpm;
    double bar = beat * s.beatsPerBar;
    double length = bar * double(s.bars.size());
    Buffer out(length + 6); // the tail wraps back onto the start
    for (size_t b = 0; b < s.bars.size(); ++b) {
        double t0 = double(b) * bar;
        const auto& chord = s.bars[b].notes;
        // Spreads the chord from left to right: four notes land at -0.5, -0.25, 0 and 0.25. Each
        // is held until 0.6 s before the next chord.
        for (size_t k = 0; k < chord.size(); ++k)
            Pad(out, t0, Note(chord[k]), bar - 0.6, 0.22, -0.5 + double(k) / double(chord.size()), s.brightness);
        // The bass sits an octave below the chord's first note. Its release starts 0.4 s before
        // the bar line and takes 1.5 s, so it overlaps the next bar by 1.1 s, and in the last bar
        // it runs past the loop's end.
        Tone(out, t0, Note(chord[0] - 12), Envelope{0.3, 0.5, 0.8, 1.5}, bar - 0.4, 0.18, 0);
        int eighths = s.beatsPerBar * 2;
        for (int e = 0; e < eighths; ++e) {
            int idx = s.pattern[size_t(e) % s.pattern.size()];
            if (idx < 0) continue;
            // With a four-note chord, index 4 gives the first note plus 12: in a chord starting at
            // 62 that is 74, which the Pluck call below raises by another octave to 86.
            int note = chord[size_t(idx) % chord.size()] + (idx >= int(chord.size()) ? 12 : 0);
            // Moves each pluck by up to 6 ms either way. The first note of the song can therefore
            // start slightly before zero, where Buffer::Add drops the frames.
            std::uniform_real_distribution<double> jitter(-0.006, 0.006);
            double pan = (e % 2 ? 0.35 : -0.35);
            Pluck(out, t0 + e * beat / 2 + jitter(rng), Note(note + 12), beat * 2.5, 0.28, pan, rng);
        }
        for (int q = 0; q < s.beatsPerBar; ++q) {
            // Counts beats from the start of the song, not of the bar: in four-beat bars, bar 5
            // and beat 1 (both from zero) make beat 21, which is entry 5 of 16.
            int note = s.melody[(b * size_t(s.beatsPerBar) + size_t(q)) % s.melody.size()];
            if (note > 0) Bell(out, t0 + q * beat, Note(note), beat * 3, 0.16, 0.2);
        }
    }
    // The reverb comes before the fold so that its own tail is carried to the start as well. The
    // level is set last, because folding adds sound to the opening.
    Reverb(out, s.reverb, 0.84);
    WrapTail(out, size_t(length * RATE));
    Normalize(out, -19);
    return out;
}

// These curves map a position from 0 to 1 within the noise to a gain. This one peaks at 0.7 and is
// back to half at 0.85.
double Rise(double t) { return t < 0.7 ? t / 0.7 : (1 - t) / 0.3; }
double Fall(double t) { return t < 0.15 ? t / 0.15 : (1 - t) / 0.85; }
// Half a sine wave over the whole length, with a faster ripple on top that moves the gain between
// 0.2 and 1 times that arch.
double Rustle(double t) { return std::sin(t * 3.14159) * (0.6 + 0.4 * std::sin(t * 40)); }
// Climbs during the first twentieth, then decays exponentially from 1, so the two halves meet
// without a jump. For an 0.08 s noise the climb takes 4 ms.
double Burst(double t) { return t < 0.05 ? t / 0.05 : std::exp(-(t - 0.05) * 18); }
double Steady(double) { return 1; }

/// A loop of shaped noise with slow swells whose periods divide the loop, so it joins without a seam.
Buffer MakeAmbience(double seconds, double low, double high, double swell, int swells, bool drops, unsigned seed) {
    // The length must be at least half a second, since the cross-fade below subtracts that many
    // frames from an unsigned count.
    std::mt19937 rng(seed);
    Buffer out(seconds);
    NoiseBand(out, 0, seconds, low, high, 0.6, &Steady, rng);
    size_t n = out.Frames();
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / double(n);
        // Both sine factors stay between 0 and 1, so the gain stays between 1 - swell and 1: a
        // swell of 0.55 never goes below 0.45.
        double g =
            1 - swell + swell * (0.5 + 0.5 * std::sin(TAU * swells * t)) * (0.7 + 0.3 * std::sin(TAU * 3 * t + 1));
        out.samples[i * 2] *= float(g);
        // The right side dips by up to a fifth more, a quarter of a swell out of step with the
        // left, so the sound drifts between the sides.
        out.samples[i * 2 + 1] *= float(g * (0.9 + 0.1 * std::cos(TAU * swells * t)));
    }
    if (drops) {
        // Pitches here are in hertz, not MIDI notes. The last 0.2 s stay free of new drops so that
        // each 0.06 s bell fits.
        std::uniform_real_distribution<double> when(0, seconds - 0.2), pitch(2200, 4200), pan(-0.8, 0.8);
        for (int k = 0; k < int(seconds * 9); ++k) Bell(out, when(rng), pitch(rng), 0.06, 0.05, pan(rng));
    }
    // Cross-fade the last half second into the first, so the loop point has no click.
    size_t fade = RATE / 2;
    // The first frame becomes purely the tail's first frame, which is the one that followed the
    // last frame kept below. By the end of the fade the head is almost purely itself, so it runs
    // on smoothly into the untouched part.
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        for (int c = 0; c < 2; ++c) {
            float& head = out.samples[i * 2 + size_t(c)];
            float tail = out.samples[(n - fade + i) * 2 + size_t(c)];
            head = head * g + tail * (1 - g);
        }
    }
    // The tail now lives in the head, so it is cut off here: 24 s of noise gives a loop of 23.5 s.
    out.samples.resize((n - fade) * 2);
    Normalize(out, -26);
    return out;
}

struct Effect {
    const char* name;
    // Length before main adds room for the reverb.
    double seconds;
    // Draws into a silent buffer; effects without chance ignore the generator.
    std::function<void(Buffer&, std::mt19937&)> make;
    double rmsDb = -22;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundforge OUTPUT_FOLDER\n");
        return 2;
    }
    std::string root = argv[1];
    bool ok = true;
    // A failed write is reported and remembered, but the remaining sounds are still made.
    auto write = [&](const Buffer& b, const std::string& name) {
        if (!WriteOgg(b, root + "/" + name + ".ogg")) {
            std::fprintf(stderr, "soundforge: cannot write %s\n", name.c_str());
            ok = false;
        }
    };

    // ---- music: loops in the moods of the game and its books ----
    const std::vector<Song> songs = {
        {"Music/Moorlight",
         70,
         4,
         {{{62, 66, 69, 73}},
          {{59, 62, 66, 69}},
          {{55, 59, 62, 66}},
          {{57, 62, 64, 69}},
          {{62, 66, 69, 73}},
          {{59, 62, 66, 69}},
          {{55, 59, 62, 66}},
          {{57, 61, 64, 69}}},
         {0, 2, 1, 3, 2, 4, 1, 2},
         {78, 0, 76, 0, 73, 0, 0, 0, 74, 0, 71, 0, 69, 0, 0, 0},
         3.0,
         0.45},
        {"Music/Greyfen",
         60,
         4,
         {{{50, 53, 57, 62}},
          {{46, 50, 53, 58}},
          {{43, 46, 50, 55}},
          {{45, 49, 52, 57}},
          {{50, 53, 57, 62}},
          {{46, 50, 53, 58}},
          {{48, 52, 55, 60}},
          {{45, 49, 52, 57}}},
         {0, -1, 2, -1, 1, -1, 3, -1},
         {74, 0, 0, 0, 72, 0, 69, 0, 70, 0, 0, 0, 69, 0, 0, 0},
         2.2,
         0.55},
        {"Music/BorrowedSilk",
         84,
         3,
         {{{53, 57, 60, 65}},
          {{50, 53, 57, 62}},
          {{46, 50, 53, 58}},
          {{48, 52, 55, 60}},
          {{53, 57, 60, 65}},
          {{50, 53, 57, 62}},
          {{46, 50, 53, 58}},
          {{48, 52, 55, 64}}},
         {0, -1, 2, 3, 2, 3},
         {81, 0, 79, 77, 0, 0, 74, 0, 76, 77, 0, 0},
         2.8,
         0.5},
        {"Music/Vesper",
         66,
         4,
         {{{45, 48, 52, 55}},
          {{50, 53, 57, 60}},
          {{43, 47, 50, 53}},
          {{48, 52, 55, 59}},
          {{45, 48, 52, 55}},
          {{41, 45, 48, 52}},
          {{44, 47, 50, 53}},
          {{45, 48, 52, 55}}},
         {0, -1, 1, -1, 2, 1, -1, 3},
         {76, 0, 0, 72, 0, 0, 71, 0, 72, 0, 0, 69, 0, 0, 0, 0},
         1.8,
         0.6},
        {"Music/Skerra", // a summer island with something wrong in it: a busy minor ostinato
         96,
         4,
         {{{52, 55, 59, 64}},
          {{48, 52, 55, 60}},
          {{45, 48, 52, 57}},
          {{47, 51, 54, 57}},
          {{52, 55, 59, 64}},
          {{48, 52, 55, 60}},
          {{50, 53, 57, 62}},
          {{47, 51, 54, 59}}},
         {0, 1, 2, 1, 3, 1, 2, 1},
         {0, 0, 79, 0, 76, 0, 0, 0, 0, 0, 78, 0, 75, 0, 0, 0},
         2.6,
         0.4},
        {"Music/Hask", // snow and a mountain that listens: slow, open fifths, far apart
         54,
         3,
         {{{50, 57, 62, 64}},
          {{46, 53, 58, 62}},
          {{43, 50, 55, 57}},
          {{45, 52, 57, 61}},
          {{50, 57, 62, 64}},
          {{48, 55, 60, 64}},
          {{46, 53, 58, 62}},
          {{45, 52, 57, 61}}},
         {0, -1, 3, -1, 2, -1},
         {76, 0, 0, 74, 0, 0, 69, 0, 0, 0, 0, 0},
         1.6,
         0.72},
        {"Music/Halcyon", // a station in the night sky: bright, rising, unresolved
         72,
         4,
         {{{53, 57, 60, 64}},
          {{55, 59, 62, 65}},
          {{57, 60, 64, 67}},
          {{55, 59, 62, 65}},
          {{53, 57, 60, 64}},
          {{50, 55, 57, 62}},
          {{52, 55, 59, 64}},
          {{55, 59, 62, 67}}},
         {0, 1, 2, 3, 4, 3, 2, 1},
         {84, 0, 0, 0, 83, 0, 81, 0, 79, 0, 0, 0, 0, 0, 0, 0},
         3.2,
         0.7},
    };
    // The songs take seeds 1 to 7 and the effects carry on from 8, so adding a song shifts the
    // seeds of all the effects. The ambiences have fixed seeds of their own.
    unsigned seed = 1;
    for (const Song& s : songs) write(MakeSong(s, seed++), s.name);

    // ---- ambience ----
    write(MakeAmbience(24, 180, 900, 0.55, 3, false, 11), "Ambient/Wind");
    write(MakeAmbience(20, 1200, 7000, 0.15, 2, true, 12), "Ambient/Rain");
    write(MakeAmbience(20, 60, 400, 0.25, 1, false, 13), "Ambient/Room");

    // ---- effects ----
    const std::vector<Effect> effects = {
        {"SFX/UI/Press", 0.12, [](Buffer& b, std::mt19937&) { Tone(b, 0, 1400, {0.002, 0.03, 0.0, 0.05}, 0, 0.5, 0); }},
        {"SFX/UI/Click", 0.15,
         [](Buffer& b, std::mt19937&) {
             // With no sustain and no hold, the envelope is silent once attack and decay are over,
             // here after 42 ms.
             Tone(b, 0, 1800, {0.002, 0.04, 0.0, 0.05}, 0, 0.4, 0);
             Bell(b, 0, 2600, 0.12, 0.15, 0);
         }},
        {"SFX/UI/PositiveResult", 0.9,
         [](Buffer& b, std::mt19937&) {
             Bell(b, 0.00, Note(76), 0.7, 0.5, -0.2);
             Bell(b, 0.12, Note(83), 0.75, 0.5, 0.2);
         }},
        {"SFX/UI/BadResult", 0.7,
         [](Buffer& b, std::mt19937&) {
             Tone(b, 0.00, Note(57), {0.01, 0.15, 0.3, 0.2}, 0.1, 0.5, 0);
             // Four semitones lower, starting just as the first tone's attack and decay end at
             // 0.16 s.
             Tone(b, 0.16, Note(53), {0.01, 0.2, 0.3, 0.25}, 0.12, 0.5, 0);
         },
         -24},
        {"SFX/UI/Purchase", 1.0,
         [](Buffer& b, std::mt19937&) {
             int notes[] = {84, 88, 91, 96};
             for (int i = 0; i < 4; ++i) Bell(b, i * 0.06, Note(notes[i]), 0.8, 0.35, -0.3 + i * 0.2);
         }},
        {"SFX/UI/InGamePurchase", 1.2,
         [](Buffer& b, std::mt19937&) {
             int notes[] = {79, 84, 88, 91, 96};
             // The last bell starts at 0.28 s and ends at 1.18 s, just inside the effect's 1.2 s.
             // Changing the spacing or the length means checking this sum.
             for (int i = 0; i < 5; ++i) Bell(b, i * 0.07, Note(notes[i]), 0.9, 0.3, -0.4 + i * 0.2);
             Tone(b, 0, Note(60), {0.02, 0.3, 0.2, 0.3}, 0.2, 0.2, 0);
         }},
        {"SFX/UI/CharmUsed", 1.4,
         [](Buffer& b, std::mt19937& rng) {
             // Pitch is a fractional MIDI number here, so the bells fall between the notes of the
             // scale.
             std::uniform_real_distribution<double> when(0, 0.6), pitch(84, 100), pan(-0.7, 0.7);
             for (int i = 0; i < 14; ++i) Bell(b, when(rng), Note(pitch(rng)), 0.6, 0.12, pan(rng));
             Pad(b, 0, Note(72), 0.2, 0.2, 0, 3);
         }},
        {"SFX/UI/StyleSuccess", 1.6,
         [](Buffer& b, std::mt19937&) {
             Bell(b, 0.00, Note(72), 1.0, 0.35, -0.3);
             Bell(b, 0.10, Note(76), 1.0, 0.35, 0.0);
             Bell(b, 0.20, Note(79), 1.0, 0.35, 0.3);
             Bell(b, 0.38, Note(84), 1.2, 0.45, 0.0);
         }},
        {"SFX/UI/StarFill", 0.6, [](Buffer& b, std::mt19937&) { Bell(b, 0, Note(91), 0.5, 0.4, 0); }},
        {"SFX/UI/CurrencyAdded", 0.3, [](Buffer& b, std::mt19937&) { Bell(b, 0, Note(88), 0.25, 0.3, 0); }},
        {"SFX/UI/Reward", 1.0,
         [](Buffer& b, std::mt19937&) {
             Bell(b, 0, Note(79), 0.8, 0.4, -0.2);
             Bell(b, 0.09, Note(86), 0.8, 0.35, 0.2);
         }},
        {"SFX/UI/CardIn", 0.35, [](Buffer& b, std::mt19937& rng) { NoiseBand(b, 0, 0.33, 400, 4000, 0.5, &Rise, rng); },
         -26},
        {"SFX/UI/CardOut", 0.35,
         [](Buffer& b, std::mt19937& rng) { NoiseBand(b, 0, 0.33, 300, 3000, 0.5, &Fall, rng); }, -26},
        {"SFX/UI/Wear", 0.45, [](Buffer& b, std::mt19937& rng) { NoiseBand(b, 0, 0.42, 600, 3500, 0.5, &Rustle, rng); },
         -26},
        {"SFX/Camera/CameraClick", 0.3,
         [](Buffer& b, std::mt19937& rng) {
             // Two separate bursts: the first is over at 0.08 s and the second begins at 0.09 s.
             NoiseBand(b, 0.00, 0.08, 1500, 9000, 0.8, &Burst, rng);
             NoiseBand(b, 0.09, 0.10, 1000, 7000, 0.6, &Burst, rng);
         },
         -20},
    };
    for (const Effect& e : effects) {
        std::mt19937 rng(seed++);
        // The extra quarter second lets the reverb ring out, as effects are not loops and nothing
        // is folded back.
        Buffer b(e.seconds + 0.25);
        e.make(b, rng);
        Reverb(b, 0.18, 0.6);
        Normalize(b, e.rmsDb);
        // Fades after the level is set, so the scaling and limiting cannot alter the faded edges.
        EdgeFade(b, 3);
        write(b, e.name);
    }
    // Gives 1 if at least one file could not be written; 2 is kept for a missing argument.
    return ok ? 0 : 1;
}
