/*
 * Fills the two volume sliders from the store when the page opens, then passes each change to the
 * audio channels and to Prefs until it closes. Each slider is restored before its handler is
 * added, and the ids received then are used to remove the handlers on closing. A slider that is
 * not set is skipped at both ends.
 */
#include "shell/screens/settings/SoundSettings.h"

#include "engine/io/Prefs.h"
#include "engine/ui/controls/Slider.h"
#include "menus/AudioManager.h"

namespace {
/// The slider takes the stored value, or the default, which is then stored; no handler runs.
void Restore(ui::Slider& slider, const char* key) {
    // The key is tested rather than the value, so a volume stored as 0 comes back as 0 and not as
    // the default 0.5.
    if (io::Prefs::HasKey(key)) {
        slider.SetValueWithoutNotify(io::Prefs::GetFloat(key));
    } else {
        slider.SetValueWithoutNotify(SoundSettings::DEFAULT_VOLUME);
        io::Prefs::SetFloat(key, SoundSettings::DEFAULT_VOLUME);
    }
}
} // namespace

void SoundSettings::MenuBegin(const std::any& data, OnClose onClose) {
    SettingsMenu::MenuBegin(data, std::move(onClose));
    Ref<SoundSettings> self = Self<SoundSettings>();
    if (myMusicVolume) {
        Restore(*myMusicVolume, "MUSIC");
        myMusicHandler = myMusicVolume->onValueChanged.Add([self](float v) {
            if (self) self->OnMusicVolumeChanged(v);
        });
    }
    if (mySFXVolume) {
        Restore(*mySFXVolume, "SFX");
        mySFXHandler = mySFXVolume->onValueChanged.Add([self](float v) {
            if (self) self->OnSFXVolumeChanged(v);
        });
    }
}

void SoundSettings::OnMusicVolumeChanged(float value) {
    if (auto audio = AudioManager::Instance()) audio->SetChannelVolume(AudioManager::eChannel::MUSIC, value);
    io::Prefs::SetFloat("MUSIC", value);
}

void SoundSettings::OnSFXVolumeChanged(float value) {
    // Without an audio manager the value is still stored below. The ambience has no key of its own
    // and follows the effects.
    if (auto audio = AudioManager::Instance()) {
        audio->SetChannelVolume(AudioManager::eChannel::SFX, value);
        audio->SetChannelVolume(AudioManager::eChannel::AMBIENT, value);
    }
    io::Prefs::SetFloat("SFX", value);
}

void SoundSettings::MenuEnd() {
    SettingsMenu::MenuEnd();
    if (myMusicVolume) myMusicVolume->onValueChanged.Remove(std::exchange(myMusicHandler, 0));
    if (mySFXVolume) mySFXVolume->onValueChanged.Remove(std::exchange(mySFXHandler, 0));
    io::Prefs::Save();
}
