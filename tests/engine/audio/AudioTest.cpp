/*
 * Drives clips, sources and the mixer with tones made in memory, so neither a sound card nor a
 * stored sound file is needed. Tone hands raw samples to a clip, OggTone encodes bytes for the
 * decoder, and a source then starts voices whose number is read back from the mixer. Mixer state,
 * master volume and the pause flag are shared by the whole process, so the fixture resets them
 * around each test, and a test that plays something first picks a device or a silent mixer.
 */
#include "engine/audio/Clip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Source.h"
#include "engine/core/CoreFixture.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace audio;

namespace {

// The sample count is cut to a whole number: 0.5 s at 22050 Hz gives 11025 samples. A refused clip
// is reported without ending the test and comes back null, so check it before reading from it.
std::shared_ptr<Clip> Tone(double seconds, float hz = 440.f, int rate = 22050) {
    std::vector<float> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * math::PI * hz * float(i) / rate);
    std::string error;
    auto clip = Clip::FromSamples(samples, 1, rate, "tone", &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

/// An Ogg Vorbis file of a mono tone, encoded here so that the test carries no binary.
std::vector<uint8_t> OggTone(double seconds, int rate = 22050) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.3f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    std::vector<uint8_t> out;
    ogg_page og;
    // A page points into buffers owned by the stream state, which later calls on it reuse, so both
    // parts are copied out at once.
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // A Vorbis stream begins with these three packets in this order. They are flushed rather than
    // paged out normally, so that the audio starts on a fresh page as the format requires.
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) put(og);
    // At 0.75 s this is 16537 samples: sixteen chunks of 1024, a last one of 153, and then a pass
    // with nothing left that ends the stream.
    int total = int(seconds * rate), done = 0;
    bool eos = false;
    while (!eos) {
        int n = std::min(1024, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            // The phase counts from the start of the tone, not of the chunk; otherwise the wave
            // would jump at each chunk border.
            for (int i = 0; i < n; ++i) buffer[0][i] = 0.4f * std::sin(2 * math::PI * 330.f * float(done + i) / rate);
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            // Writing zero samples tells the encoder that the input is over. Without it no packet
            // would carry the end mark and the outer loop would not finish.
            vorbis_analysis_wrote(&vd, 0);
        }
        // The encoder holds samples back until it has a full block, so a chunk may yield no block
        // or several. Packets are fetched through the bitrate calls, which is why the analysis
        // gets no packet to fill.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

/// The mixer opened on the dummy device that the tests run with, or silent on purpose.
class AudioTest : public CoreTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0); // as ctest runs them, also when started by hand
        // A test starts with a closed mixer and opens it in the mode it needs.
        Mixer::Close();
        CoreTest::SetUp();
    }
    void TearDown() override {
        // The engine goes down first, so sources are destroyed while the mixer is still there. The
        // resets below also cover a test that stopped early at a failed assertion.
        CoreTest::TearDown();
        Mixer::Close();
        Mixer::SetMasterVolume(1);
        Engine::SetPaused(false);
    }
    static Ref<Source> NewSource() { return Object::Create("Speaker")->AddComponent<Source>(); }
};

} // namespace

TEST_F(AudioTest, AGeneratedClipPlaysOnTheDevice) {
    ASSERT_TRUE(Mixer::Open()) << "SDL_AUDIODRIVER=dummy gives a device";
    auto clip = Tone(0.5);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.5, 1e-3);
    auto source = NewSource();
    source->SetClip(clip);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Mixer::ActiveVoices(), 1);
    source->Play(); // restarts rather than adding a voice
    EXPECT_EQ(Mixer::ActiveVoices(), 1);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Mixer::ActiveVoices(), 0);
}

// The loop and two clicks make three voices. The further MAX_VOICES + 5 requests go past the
// limit, so the count must stop at MAX_VOICES.
TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    ASSERT_TRUE(Mixer::Open());
    auto source = NewSource();
    source->SetClip(Tone(2.0, 220.f));
    source->SetLoop(true);
    source->Play();
    auto click = Tone(0.2, 880.f);
    source->PlayOneShot(click);
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(Mixer::ActiveVoices(), 3);
    // More one-shots than voices take over the oldest one-shots, never the loop.
    for (int i = 0; i < Mixer::MAX_VOICES + 5; ++i) source->PlayOneShot(click);
    EXPECT_EQ(Mixer::ActiveVoices(), Mixer::MAX_VOICES);
    // Stopping a source ends its one-shots together with its clip.
    source->Stop();
    EXPECT_EQ(Mixer::ActiveVoices(), 0);
    source->Play();
    auto other = NewSource();
    other->PlayOneShot(click);
    other->GetObject().SetActive(false); // hiding stops its sounds, and only its own
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndLive) {
    auto source = NewSource();
    // NaN must come out as 0: it compares false with both limits, so a careless clamp would let it
    // through. The last pair puts the volume back to full.
    for (auto [set, want] : {std::pair{0.25f, 0.25f}, {2.f, 1.f}, {-1.f, 0.f}, {NAN, 0.f}, {1.f, 1.f}}) {
        source->SetVolume(set);
        EXPECT_EQ(source->Volume(), want) << set;
    }
    ASSERT_TRUE(Mixer::Open());
    source->SetClip(Tone(1.0));
    source->Play();
    source->SetVolume(0.1f); // changes the sounding clip without restarting it
    EXPECT_TRUE(source->IsPlaying());
    Mixer::SetMasterVolume(3);
    EXPECT_EQ(Mixer::MasterVolume(), 1.f);
    Mixer::SetMasterVolume(0.5f);
    EXPECT_EQ(Mixer::MasterVolume(), 0.5f);
    auto copy = Object::Instantiate(source->GetObject())->GetComponent<Source>();
    EXPECT_EQ(copy->GetClip(), source->GetClip()) << "a clone carries the clip and settings";
    EXPECT_EQ(copy->Volume(), 0.1f);
    EXPECT_FALSE(copy->IsPlaying()) << "but plays nothing";
}

TEST_F(AudioTest, AMissingDeviceIsSilenceAndPlayingFollowsTime) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because changing the variable may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    bool opened = Mixer::Open();
    // Restored before the assertion, which leaves the test on failure and would pass the bad
    // driver on to later tests.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(opened);
    // Open reports the failure, yet the mixer is open afterwards in silent mode, and voices are
    // timed by engine frames.
    EXPECT_TRUE(Mixer::IsOpen());
    EXPECT_TRUE(Mixer::IsSilent());

    auto shot = NewSource(), loop = NewSource();
    loop->SetClip(Tone(0.3));
    loop->SetLoop(true);
    loop->Play();
    shot->PlayOneShot(Tone(0.5));
    EXPECT_TRUE(shot->IsPlaying());
    Frames(9); // 0.3 s
    EXPECT_TRUE(shot->IsPlaying());
    Engine::SetPaused(true); // a paused game stops the clock of its sounds
    Frames(30);
    EXPECT_TRUE(shot->IsPlaying());
    Engine::SetPaused(false);
    // With the 9 frames before the pause this makes 16, or 0.53 s, just past the 0.5 s shot. Had
    // the 30 paused frames counted, the shot would have ended during the pause.
    Frames(7);
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying()) << "a loop plays on";
    EXPECT_EQ(Mixer::ActiveVoices(), 1);
}

TEST_F(AudioTest, PlayingMusicOutlivesTheStoreLettingGoOfIt) {
    Mixer::OpenSilent();
    auto source = NewSource();
    auto music = Tone(1.0);
    // The weak pointer watches the clip without keeping it alive, and the move below gives up the
    // test's own share.
    std::weak_ptr<Clip> watch = music;
    source->SetClip(std::move(music));
    source->SetLoop(true);
    source->Play();
    source->SetClip(nullptr); // nothing but the sounding voice holds it now
    // Two seconds, so the one-second loop has to start over with no other owner left.
    Frames(60);
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    Frames(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(AudioTest, WavAndOggBytesDecodeAndBadBytesAreClearErrors) {
    auto ogg = OggTone(0.75);
    for (bool device : {true, false}) {
        Mixer::Close();
        if (device) ASSERT_TRUE(Mixer::Open());
        else Mixer::OpenSilent();
        std::string error;
        auto clip = Clip::FromBytes(ogg, "theme", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_NEAR(clip->Length(), 0.75, 0.01);
        auto source = NewSource();
        source->PlayOneShot(clip);
        EXPECT_TRUE(source->IsPlaying());

        std::vector<uint8_t> broken(ogg.begin(), ogg.begin() + long(ogg.size() / 3));
        // Shorter than the 27 bytes that the fixed part of an Ogg page header takes.
        std::vector<uint8_t> truncatedHeader(ogg.begin(), ogg.begin() + 20);
        std::vector<uint8_t> wavLie = {'R', 'I', 'F',  'F',  0xff, 0xff, 0xff, 0x7f, 'W',  'A',  'V',
                                       'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,    0,
                                       1,   0,   0x44, 0xac, 0,    0,    0x88, 0x58, 1,    0,    2,
                                       0,   16,  0,    'd',  'a',  't',  'a',  0xff, 0xff, 0xff, 0x7f};
        std::vector<uint8_t> noise(4096, 0x5a);
        for (auto* bad : {&truncatedHeader, &wavLie, &noise}) {
            // Emptied so that each bad input has to write its own message.
            error.clear();
            EXPECT_FALSE(Clip::FromBytes(*bad, "bad", &error));
            EXPECT_FALSE(error.empty());
        }
        if (device) EXPECT_FALSE(Clip::FromBytes(broken, "broken", &error)) << "the device decodes all of it";
    }
    std::string error;
    EXPECT_FALSE(Clip::FromSamples(std::vector<float>(3), 2, 22050, "odd", &error)) << "half a frame";
    EXPECT_FALSE(Clip::FromSamples({}, 1, 22050, "empty", &error));
    EXPECT_FALSE(Clip::FromSamples(std::vector<float>(8), 1, 100, "slow", &error));
    EXPECT_FALSE(Clip::FromFile("/nonexistent/sound.ogg", &error));
    // The process id keeps test processes that run side by side out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("hv_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto file = folder / "hv_audio_theme.ogg";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), std::streamsize(ogg.size()));
    auto fromFile = Clip::FromFile(file.string(), &error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->Name(), "hv_audio_theme");
    std::filesystem::remove_all(folder);
}
