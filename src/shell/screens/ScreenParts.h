#pragma once
// Pieces that several screens of the shell build alike: a scroll view whose cross-axis drags pass to
// the view around it, a round icon button, and the "System" texts requested together.

#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Sprite.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/Theme.h"

#include <string>
#include <string_view>
#include <vector>

/// Shows the "System" text of its key in the text element on its object, fetched each time it is shown.
class SystemText : public Component {
public:
    std::string myKey;
    bool myUpperCase = false;
    void OnEnable() override;

private:
    Task<> Fetch();
};

namespace screens {

/// A label whose words are the "System" text of `key`.
ui::Builder Label(const ui::Builder& parent, const ui::TextStyle& style, std::string key, bool upper = false);

/// Pins `b` along one edge with the given depth: "StretchTop", "StretchBottom", "StretchLeft" or
/// "StretchRight", flush with that edge.
ui::Builder& Band(ui::Builder& b, std::string_view edge, float depth);
/// A scroll view filling `parent`; answers its content (a column, or a row when horizontal).
ui::Builder Scroll(const ui::Builder& parent, bool vertical, float spacing);
/// A round quiet button with one glyph, at least a tap target wide.
ui::Builder IconButton(const ui::Builder& parent, std::string_view icon, std::string name, float size = 104,
                       Color glyph = theme::VELLUM);
/// A currency capsule: a coin glyph and an amount, as price buttons and the play button carry.
ui::Builder Capsule(const ui::Builder& parent, std::string_view coinGlyph, Color coinTop, Color coinBottom,
                    std::string name);

/// A dialog picture of the shared set by its name ("gems", "prizebox"); none for another name.
ui::SpritePtr MessagePicture(const std::string& name);

using Texts = std::vector<LocalizationManager::KeyValue>;
/// Every key of "System" at once, awaited as a group.
Task<Texts> SystemTexts(std::vector<std::string> keys);
std::string Text(const Texts& texts, const std::string& key);

} // namespace screens
