/*
 * Answers null for any names, so callers must handle no clip.
 */
#include "foundation/localization/LocalizationGUI.h"

#include "engine/audio/Clip.h"

std::shared_ptr<audio::Clip> LocalizationGUI::AudioPopup(const std::string&, const std::string&) const {
    return nullptr;
}
