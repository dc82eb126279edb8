#pragma once
// The authoring helper that picks a spoken clip for a localized text. The game never offers the
// choice, so the picker answers no clip.

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace audio {
class Clip;
}

class LocalizationGUI : public Component {
public:
    /// The clip chosen among the package's clips for the named one: none in the game.
    std::shared_ptr<audio::Clip> AudioPopup(const std::string& packageName, const std::string& clipName) const;
};
