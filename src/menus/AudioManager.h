#pragma once
// All sound goes through the AudioManager: SFX for one-shots, MUSIC and AMBIENT for looping tracks
// that cross-fade when the track changes. Channel volumes are 0..1 and stored by the sound settings
// under "MUSIC" and "SFX".

#include "engine/audio/Source.h"
#include "foundation/core/Singleton.h"

#include <memory>
#include <vector>

namespace audio {
class Clip;
}
using ClipPtr = std::shared_ptr<audio::Clip>;

class Channel : public Component {
public:
    virtual void Play(const ClipPtr& clip, float volume, float fade) {}
    virtual void Play(const ClipPtr& clip, float volume) {}
    virtual void Stop(const ClipPtr& clip) {}
    virtual void Stop() {}
    virtual void SetChannelVolume(float volume) { myChannelVolume = volume; }
    virtual float GetChannelVolume() const { return myChannelVolume; }
    virtual void Mute() {}
    virtual void UnMute() {}

    /// Makes the channel's sources as child objects.
    virtual void Initialize() = 0;
    std::vector<Ref<audio::Source>>& Sources() { return myAudioSources; }

protected:
    Ref<audio::Source> Next() const;
    float myChannelVolume = 0.5f;
    std::vector<Ref<audio::Source>> myAudioSources;
    int myCurrentSource = 0;
    int myNumberSources = 2;
};

/// One-shots on two sources in turn, so that two effects overlap without cutting each other off.
class SoundChannel : public Channel {
public:
    void Initialize() override;
    void Play(const ClipPtr& clip, float volume, float fade) override { Play(clip, volume); }
    void Play(const ClipPtr& clip, float volume) override;
    void Stop(const ClipPtr& clip) override;
    void Stop() override;
    void Mute() override;
    void UnMute() override;

private:
    std::vector<float> myMutedVolumes;
};

/// Two looping sources: a new track fades in on one while the old fades out on the other.
class LoopChannel : public Channel {
public:
    struct AudioSetting {
        float remainingTime = 0;
        float targetVolume = 0;
        void SetValues(float time, float volume) {
            remainingTime = time;
            targetVolume = volume;
        }
    };

    void Initialize() override;
    using Channel::Play;
    void Play(const ClipPtr& clip, float volume, float fadeTime) override;
    void SetVolume(float volume, float fadeTime);
    void SetChannelVolume(float volume) override;
    void Stop(const ClipPtr& clip) override;
    void Stop() override;
    void Mute() override { SetVolume(0, 0); }
    void UnMute() override { SetVolume(1, 0); }
    void Update() override;

    const std::vector<AudioSetting>& Settings() const { return myTargetSettings; }
    int CurrentSource() const { return myCurrentSource; }

private:
    std::vector<AudioSetting> myTargetSettings;
};

class AudioManager : public Singleton<AudioManager> {
public:
    enum class eChannel { SFX = 0, MUSIC = 1, AMBIENT = 2 };

    void InitSingleton() override;
    void Update() override;

    void Play(const ClipPtr& clip, eChannel channel, float fadeTime = 0);
    void Stop(const ClipPtr& clip, eChannel channel, float fadeTime = 0);
    void Stop(eChannel channel);
    void SetChannelVolume(eChannel channel, float volume);
    Ref<Channel> GetChannel(eChannel channel) const;
    void Mute();
    void UnMute();

private:
    Ref<SoundChannel> mySFXChannel;
    Ref<LoopChannel> myMusicChannel;
    Ref<LoopChannel> myAmbientChannel;
};

/// Plays a clip when its object is shown or hidden, or on request.
class PlaySound : public Component {
public:
    enum class ePlayType { NONE = 0, PLAY_ON_START = 1, PLAY_ON_VISIBLE = 2, PLAY_ON_ENABLE = 3, PLAY_ON_DISABLE = 4 };

    ClipPtr myClip;
    AudioManager::eChannel myChannel = AudioManager::eChannel::SFX;
    ePlayType myPlayType = ePlayType::NONE;

    void Play();
    void Stop();
    void OnStart();
    void OnBecomeVisible();
    void OnEnable() override;
    void OnDisable() override;
};
