/*
 * Plays one-shots and looping tracks through three channels that AudioManager creates as child
 * objects and looks up by enum value. A request goes from PlaySound or another caller to
 * AudioManager, then to the channel, which picks one of its sources. SoundChannel steps to another
 * source with each sound, while LoopChannel keeps a target volume and remaining time per source,
 * which its Update turns into fades. Initialize must run before a channel can play, since it makes
 * the sources.
 */
#include "menus/AudioManager.h"

#include "engine/core/Clock.h"
#include "engine/device/Input.h"
#include "engine/io/Prefs.h"

#include <algorithm>

// ================================================================================ Channel

Ref<audio::Source> Channel::Next() const {
    // The empty test also keeps the modulo below from dividing by zero.
    if (myAudioSources.empty()) return {};
    return myAudioSources[size_t((myCurrentSource + 1) % int(myAudioSources.size()))];
}

namespace {
Ref<audio::Source> MakeSource(Object& parent, const char* name, bool loop) {
    auto source = Object::Create(name, parent.SelfRef())->AddComponent<audio::Source>();
    source->SetLoop(loop);
    return source;
}
} // namespace

// ================================================================================ SoundChannel

void SoundChannel::Initialize() {
    myAudioSources.clear();
    for (int i = 0; i < myNumberSources; ++i) myAudioSources.push_back(MakeSource(GetObject(), "SoundChannel", false));
}

// The channel volume is read at the moment of playing, so a changed one is heard from the next
// sound on: channel 0.5 and volume 1 play at 0.5.
void SoundChannel::Play(const ClipPtr& clip, float volume) {
    if (myAudioSources.empty() || !clip) return;
    auto& source = myAudioSources[size_t(myCurrentSource)];
    if (source) {
        source->SetVolume(myChannelVolume * volume);
        source->PlayOneShot(clip);
    }
    // The index moves on even when the source is gone, so a destroyed source costs one sound and
    // does not block the channel.
    myCurrentSource = (myCurrentSource + 1) % int(myAudioSources.size());
}

void SoundChannel::Stop(const ClipPtr& clip) {
    for (auto& s : myAudioSources)
        if (s && s->GetClip() == clip) s->Stop();
}

void SoundChannel::Stop() {
    for (auto& s : myAudioSources)
        if (s) s->Stop();
}

void SoundChannel::Mute() {
    myMutedVolumes.clear();
    for (auto& s : myAudioSources) {
        // A missing source still stores an entry, so that each index here matches the same index
        // in myAudioSources when UnMute reads it.
        myMutedVolumes.push_back(s ? s->Volume() : 0.f);
        if (s) s->SetVolume(0);
    }
}

void SoundChannel::UnMute() {
    // Before the first Mute the stored list is empty, and the second bound makes this do nothing.
    for (size_t i = 0; i < myAudioSources.size() && i < myMutedVolumes.size(); ++i)
        if (myAudioSources[i]) myAudioSources[i]->SetVolume(myMutedVolumes[i]);
}

// ================================================================================ LoopChannel

void LoopChannel::Initialize() {
    myAudioSources.clear();
    myTargetSettings.clear();
    for (int i = 0; i < myNumberSources; ++i) {
        myAudioSources.push_back(MakeSource(GetObject(), "LoopChannel", true));
        // One setting per source, at the same index; Play, Stop and Update rely on the two lists
        // having equal length.
        myTargetSettings.push_back({0, 0});
    }
}

void LoopChannel::Play(const ClipPtr& clip, float volume, float fadeTime) {
    if (myAudioSources.empty()) return;
    auto& current = myAudioSources[size_t(myCurrentSource)];
    // A track that is already current keeps running and only its volume changes, so asking for the
    // same music again does not restart it. A null clip skips this test and goes on to switch
    // sources, which takes the current track out.
    if (current && clip && current->GetClip() == clip) {
        SetVolume(volume, fadeTime);
        return;
    }
    int n = (myCurrentSource + 1) % int(myAudioSources.size());
    auto& next = myAudioSources[size_t(n)];
    if (fadeTime > 0) {
        // Only the targets are set here; Update moves both volumes frame by frame. The new source
        // starts from 0 so that it rises while the old one falls.
        myTargetSettings[size_t(myCurrentSource)].SetValues(fadeTime, 0);
        myTargetSettings[size_t(n)].SetValues(fadeTime, volume);
        if (next) next->SetVolume(0);
    } else {
        // The immediate switch must write the targets as well as the volumes, because Update pulls
        // every source to its target and would otherwise bring the old track back.
        if (current) current->SetVolume(0);
        myTargetSettings[size_t(myCurrentSource)].SetValues(0, 0);
        if (next) next->SetVolume(myChannelVolume * volume);
        myTargetSettings[size_t(n)].SetValues(0, volume);
    }
    if (next) {
        next->SetClip(clip);
        next->Play();
    }
    // From here on SetVolume and SetChannelVolume act on the new track; the old one is left to
    // finish its fade in Update.
    myCurrentSource = n;
}

// The volume is relative to the channel: 0.8 on a channel at 0.5 sets the source to 0.4. The
// setting stores the relative 0.8, since Update multiplies by the channel volume itself.
void LoopChannel::SetVolume(float volume, float fadeTime) {
    if (myAudioSources.empty()) return;
    auto& setting = myTargetSettings[size_t(myCurrentSource)];
    if (fadeTime > 0) {
        setting.SetValues(fadeTime, volume);
    } else {
        if (auto& s = myAudioSources[size_t(myCurrentSource)]) s->SetVolume(myChannelVolume * volume);
        setting.SetValues(0, volume);
    }
}

void LoopChannel::SetChannelVolume(float volume) {
    float previous = myChannelVolume;
    myChannelVolume = volume;
    // With no sources yet, the new channel volume is only stored, and later plays use it.
    if (myCurrentSource < 0 || size_t(myCurrentSource) >= myAudioSources.size()) return;
    auto& source = myAudioSources[size_t(myCurrentSource)];
    // After a channel volume of 0 the source's volume says nothing of the track's own level; the
    // setting still holds it.
    float relative =
        previous > 0 && source ? source->Volume() / previous : myTargetSettings[size_t(myCurrentSource)].targetVolume;
    // The track keeps its own level: a source at 0.4 on a channel at 0.5 gives 0.8, and a new
    // channel volume of 1 then puts the source at 0.8.
    SetVolume(relative, 0);
}

// Looks at both sources, so a track that is still fading out is stopped too.
void LoopChannel::Stop(const ClipPtr& clip) {
    for (size_t i = 0; i < myAudioSources.size(); ++i) {
        auto& s = myAudioSources[i];
        if (!s || s->GetClip() != clip) continue;
        // With a target left above 0, Update would raise the volume of the stopped source again.
        myTargetSettings[i].SetValues(0, 0);
        s->SetVolume(0);
        s->Stop();
        // Without its clip the source no longer counts as playing it, so a later Play of the same
        // clip starts it anew instead of only setting the volume.
        s->SetClip(nullptr);
    }
}

void LoopChannel::Stop() {
    for (size_t i = 0; i < myAudioSources.size(); ++i) {
        auto& s = myAudioSources[i];
        myTargetSettings[i].SetValues(0, 0);
        if (!s) continue;
        s->SetVolume(0);
        s->Stop();
        s->SetClip(nullptr);
    }
}

void LoopChannel::Update() {
    float dt = Clock::DeltaTime();
    for (size_t i = 0; i < myAudioSources.size() && i < myTargetSettings.size(); ++i) {
        auto& s = myAudioSources[i];
        if (!s) continue;
        auto& setting = myTargetSettings[i];
        float goal = setting.targetVolume * myChannelVolume;
        if (setting.remainingTime > 0) {
            // Each frame covers the share dt / remainingTime of the gap still left, which makes
            // the fade linear. From 0 to a goal of 0.5 with 1 second left and frames of 0.25
            // seconds, the volume goes 0.125, 0.25, 0.375, 0.5.
            s->SetVolume(s->Volume() + (goal - s->Volume()) * dt / setting.remainingTime);
            setting.remainingTime = std::max(0.f, setting.remainingTime - dt);
        } else {
            // A settled source is set to its goal every frame, so a volume written directly to the
            // source lasts only until the next Update.
            s->SetVolume(goal);
        }
    }
}

// ================================================================================ AudioManager

void AudioManager::InitSingleton() {
    auto music = Object::Create("Music", ObjectRef())->AddComponent<LoopChannel>();
    music->Initialize();
    // Without a stored value the channel keeps its default of 0.5.
    if (io::Prefs::HasKey("MUSIC")) music->SetChannelVolume(io::Prefs::GetFloat("MUSIC"));
    auto sfx = Object::Create("SFX", ObjectRef())->AddComponent<SoundChannel>();
    sfx->Initialize();
    auto ambient = Object::Create("Ambient", ObjectRef())->AddComponent<LoopChannel>();
    ambient->Initialize();
    // The one stored effects volume sets the ambient channel as well as SFX.
    if (io::Prefs::HasKey("SFX")) {
        float v = io::Prefs::GetFloat("SFX");
        sfx->SetChannelVolume(v);
        ambient->SetChannelVolume(v);
    }
    mySFXChannel = sfx;
    myMusicChannel = music;
    myAmbientChannel = ambient;
}

void AudioManager::Update() {
    // Typing an M or a U into a text field is not a shortcut.
    if (device::Input::IsTextInputActive()) return;
    if (device::Input::KeyWentDown("M")) Mute();
    else if (device::Input::KeyWentDown("U")) UnMute();
}

Ref<Channel> AudioManager::GetChannel(eChannel channel) const {
    switch (channel) {
    case eChannel::SFX: return mySFXChannel;
    case eChannel::MUSIC: return myMusicChannel;
    case eChannel::AMBIENT: return myAmbientChannel;
    }
    // An unlisted value gives an empty reference, as does a channel before InitSingleton has run;
    // the callers test for it and then do nothing.
    return {};
}

void AudioManager::Play(const ClipPtr& clip, eChannel channel, float fadeTime) {
    // Volume 1 means the full channel volume. SoundChannel drops the fade time, so it matters only
    // for music and ambient.
    if (auto c = GetChannel(channel)) c->Play(clip, 1, fadeTime);
}

void AudioManager::Stop(const ClipPtr& clip, eChannel channel, float) {
    if (auto c = GetChannel(channel)) c->Stop(clip);
}

void AudioManager::Stop(eChannel channel) {
    if (auto c = GetChannel(channel)) c->Stop();
}

void AudioManager::SetChannelVolume(eChannel channel, float volume) {
    if (auto c = GetChannel(channel)) c->SetChannelVolume(volume);
}

void AudioManager::Mute() {
    for (auto c : {eChannel::AMBIENT, eChannel::MUSIC, eChannel::SFX})
        if (auto ch = GetChannel(c)) ch->Mute();
}

void AudioManager::UnMute() {
    for (auto c : {eChannel::AMBIENT, eChannel::MUSIC, eChannel::SFX})
        if (auto ch = GetChannel(c)) ch->UnMute();
}

// ================================================================================ PlaySound

void PlaySound::Play() {
    if (!myClip) return;
    if (auto m = AudioManager::Instance()) m->Play(myClip, myChannel, 0);
}

void PlaySound::Stop() {
    if (auto m = AudioManager::Instance()) m->Stop(myClip, myChannel, 0);
}

// The event hooks play on SFX; myChannel applies to the explicit Play and Stop.
void PlaySound::OnStart() {
    if (myPlayType == ePlayType::PLAY_ON_START && myClip)
        if (auto m = AudioManager::Instance()) m->Play(myClip, AudioManager::eChannel::SFX, 0);
}

void PlaySound::OnBecomeVisible() {
    if (myPlayType == ePlayType::PLAY_ON_VISIBLE && myClip)
        if (auto m = AudioManager::Instance()) m->Play(myClip, AudioManager::eChannel::SFX, 0);
}

void PlaySound::OnEnable() {
    if (myPlayType == ePlayType::PLAY_ON_ENABLE && myClip)
        if (auto m = AudioManager::Instance()) m->Play(myClip, AudioManager::eChannel::SFX, 0);
}

void PlaySound::OnDisable() {
    // Objects can also be disabled while the engine shuts down, and no sound should start then.
    if (myPlayType != ePlayType::PLAY_ON_DISABLE || !myClip || Engine::IsQuitting()) return;
    if (auto m = AudioManager::Instance()) m->Play(myClip, AudioManager::eChannel::SFX, 0);
}
