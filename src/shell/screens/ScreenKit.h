#pragma once
// What the shell's screens share: their texts from the "System" package, loaded all at once and
// read back by key; the web addresses the settings pages open; and the pieces their templates are
// built from (a screen's canvas and page, a header with a back control, coins, rows of settings).

#include "engine/core/Task.h"
#include "engine/ui/Builder.h"
#include "menus/Theme.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Menu;
namespace ui {
class Text;
}

/// A screen's texts by key; a missing key reads as the empty text.
class ScreenTexts {
public:
    /// Requests every key of the "System" package at once and awaits them as a group.
    static Task<ScreenTexts> Load(std::vector<std::string> keys);
    const std::string& operator[](const std::string& key) const;

private:
    std::map<std::string, std::string> myTexts;
};

/// Fills the labels of a screen with their "System" texts each time the screen is shown, so that a
/// change of language reaches them. The template lists each label with its key.
class SystemLabels : public Component {
public:
    struct Label {
        Ref<ui::Text> text;
        std::string key;
    };
    std::vector<Label> myLabels;

    void Add(const Ref<ui::Text>& text, std::string key) { myLabels.push_back({text, std::move(key)}); }
    void OnEnable() override;

private:
    Task<> Fill();
};


/// Registers the templates of the shell's screens, each under its class name.
void RegisterScreenTemplates();

namespace audio {
class Clip;
}

namespace screenkit {

/// An interface sound by its resource path ("SFX/UI/Purchase"), loaded once; none when missing.
std::shared_ptr<audio::Clip> Sound(const std::string& path);
/// Plays a clip on the effects channel; nothing for none.
void PlayEffect(const std::shared_ptr<audio::Clip>& clip);

/// Sorting orders: screens lie below the HUD, settings pages above their options screen, and all
/// of them below the dialogs (1000) and the loading screen (2000).
constexpr int SCREEN_ORDER = 100;
constexpr int STORE_ORDER = 150;
constexpr int OPTIONS_ORDER = 200;
constexpr int PAGE_ORDER = 250;
constexpr int HUD_ORDER = 300;
constexpr int SIGN_IN_ORDER = 500;
constexpr int DEVELOPER_ORDER = 900;

/// A screen's entrance: it fades in while its safe area rises into place.
void Appear(Object& root);
/// Makes `root` a canvas of the given order on the interface layer and answers its builder.
ui::Builder MakeCanvas(Object& root, int sortingOrder);
/// A full page in the night gradient inside the safe area, below the HUD when `belowHud`.
ui::Builder Page(ui::Builder& canvas, bool belowHud);
/// A header row: a back arrow (bound by the caller), the title in the section type and a rule.
ui::Builder Header(ui::Builder& page, std::string_view title, ui::Builder* backButton);
/// A currency's coin picture ("gems", "tickets", "tokens", "romantic"...).
ui::Builder CoinImage(ui::Builder& parent, std::string_view name, float size);
/// A settings row: an icon, a label and a chevron, one tap target of the full width.
ui::Builder LinkRow(ui::Builder& list, std::string_view icon, std::string_view label, std::string name);
/// A section heading of a list.
ui::Builder Caption(ui::Builder& list, std::string_view text);

} // namespace screenkit
