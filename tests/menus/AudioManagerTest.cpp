/*
 * Drives the audio manager through whole engine frames and reads the volumes of its sources back,
 * covering the music cross-fade, channel volume and mute, and the taking of effect sources in
 * turn. The fixture gives each test an empty preference store and a bare scene, and a test that
 * needs a stored volume writes it before it first asks for the manager. Where a fade has to
 * progress, Run moves time on in frames of 0.1 seconds.
 */
#include "menus/AudioManager.h"
#include "engine/audio/Clip.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

ClipPtr Tone(const char* name) {
    std::vector<float> samples(22050, 0.1f);
    return audio::Clip::FromSamples(samples, 1, 22050, name);
}

class AudioManagerTest : public ::testing::Test {
protected:
    std::string store;
    void SetUp() override {
        store = (std::filesystem::temp_directory_path() / ("hv-audio-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
        ASSERT_TRUE(io::Prefs::Open(store + "/prefs.db"));
        SceneManager::Register("Audio", [](Scene&) {});
        SceneManager::LoadScene("Audio");
        Engine::Frame(1.0 / 30);
    }
    void TearDown() override {
        // The engine goes down while the preferences are still open, and the folder is deleted
        // only after the store in it is closed.
        Engine::Shutdown();
        io::Prefs::Close();
        std::filesystem::remove_all(store);
    }
    static void Run(double seconds) {
        // The margin absorbs rounding. Ten additions of 0.1 give slightly less than 1.0, so
        // without it Run(1.0) would play an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) Engine::Frame(0.1);
    }
};

} // namespace

TEST_F(AudioManagerTest, MusicCrossFadesLinearlyAndTheSameTrackOnlyMovesItsVolume) {
    io::Prefs::SetFloat("SFX", 0.2f);
    auto m = AudioManager::Instance();
    auto music = m->GetChannel(AudioManager::eChannel::MUSIC).As<LoopChannel>();
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->GetChannelVolume(), 0.5f);
    // The ambient channel takes its volume from the SFX preference written above, while music,
    // with nothing stored, starts at 0.5.
    EXPECT_FLOAT_EQ(m->GetChannel(AudioManager::eChannel::AMBIENT)->GetChannelVolume(), 0.2f);

    auto a = Tone("a"), b = Tone("b");
    m->Play(a, AudioManager::eChannel::MUSIC, 0);
    Run(0.2);
    auto& src = music->Sources();
    int ia = music->CurrentSource();
    EXPECT_FLOAT_EQ(src[size_t(ia)]->Volume(), 0.5f);
    m->Play(b, AudioManager::eChannel::MUSIC, 2);
    int ib = music->CurrentSource();
    EXPECT_NE(ia, ib);
    Run(1.0);
    // Half of a two-second fade has passed, so each source stands at half of 0.5. One frame moves
    // a source by 0.025, and the tolerance of 0.03 allows for a fade that is one frame off.
    EXPECT_NEAR(src[size_t(ia)]->Volume(), 0.25f, 0.03f);
    EXPECT_NEAR(src[size_t(ib)]->Volume(), 0.25f, 0.03f);
    Run(1.2);
    EXPECT_NEAR(src[size_t(ia)]->Volume(), 0.f, 1e-4f);
    EXPECT_NEAR(src[size_t(ib)]->Volume(), 0.5f, 1e-4f);
    m->Play(b, AudioManager::eChannel::MUSIC, 1); // same track: no restart, no source change
    EXPECT_EQ(music->CurrentSource(), ib);
}

TEST_F(AudioManagerTest, AChannelVolumeOfZeroStillRestoresTheTracksLevel) {
    auto m = AudioManager::Instance();
    auto music = m->GetChannel(AudioManager::eChannel::MUSIC).As<LoopChannel>();
    m->Play(Tone("a"), AudioManager::eChannel::MUSIC, 0);
    m->SetChannelVolume(AudioManager::eChannel::MUSIC, 0);
    // Scaling the source's current volume could not pass here, because zero times any factor stays
    // zero. The new level has to come from the track's own level.
    m->SetChannelVolume(AudioManager::eChannel::MUSIC, 0.8f);
    EXPECT_NEAR(music->Sources()[size_t(music->CurrentSource())]->Volume(), 0.8f, 1e-5f);
    m->Mute();
    EXPECT_NEAR(music->Sources()[size_t(music->CurrentSource())]->Volume(), 0.f, 1e-5f);
    m->UnMute();
    EXPECT_NEAR(music->Sources()[size_t(music->CurrentSource())]->Volume(), 0.8f, 1e-5f);
}

TEST_F(AudioManagerTest, EffectsTakeTheTwoSourcesInTurn) {
    auto m = AudioManager::Instance();
    auto sfx = m->GetChannel(AudioManager::eChannel::SFX).As<SoundChannel>();
    auto click = Tone("click");
    // Three plays over two sources, so the third has to come round to a source that is already in
    // use.
    for (int i = 0; i < 3; ++i) m->Play(click, AudioManager::eChannel::SFX);
    EXPECT_TRUE(sfx->Sources()[0]->IsPlaying());
    EXPECT_TRUE(sfx->Sources()[1]->IsPlaying());
}
