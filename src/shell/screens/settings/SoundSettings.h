#pragma once
// The sound page: music and effects volume. Each change sets the channel (effects also set the
// ambience) and stores the value under the channel's name; the store is written when the page closes.

#include "shell/screens/settings/SettingsMenu.h"

namespace ui {
class Slider;
}

class SoundSettings : public SettingsMenu {
public:
    static constexpr float DEFAULT_VOLUME = 0.5f;
    static constexpr float VOLUME_STEP = 0.05f;
    Ref<ui::Slider> myMusicVolume;
    Ref<ui::Slider> mySFXVolume;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    void OnMusicVolumeChanged(float value);
    void OnSFXVolumeChanged(float value);

private:
    int myMusicHandler = 0, mySFXHandler = 0;
};
