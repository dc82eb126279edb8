#pragma once
// Rich text: markup tags parsed into plain characters and the style of each. Tags: <color=#RGB>,
// <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name, <alpha=#AA>, <b>, <i>, <u>, <s>, <size=N>
// (also N%, +N, -N), <font="Name">, <cspace=N>, <sup>, <sub>, <uppercase>, <lowercase>, <br>,
// <noparse>; each closed by its </name>. Tags nest; a closing tag pops its own kind. A transparent
// colour hides characters but keeps their space. Anything that is not a known tag is text.

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct CharStyle {
    std::optional<Color> color; // none: the text's own colour
    float alpha = 1;            // multiplies the colour's alpha
    float size = 0;             // absolute size; 0: the text's own size
    float sizeScale = 1;        // for percentages and sub/superscript
    float sizeAdd = 0;
    float baselineShift = 0; // in ems, up
    float spacing = 0;       // extra advance, canvas units
    std::string font;        // empty: the text's own font
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const CharStyle&) const = default;
};

struct RichText {
    std::u32string text;
    std::vector<uint16_t> style; // per character, into styles
    std::vector<CharStyle> styles;

    /// Parses markup; with `rich` false the whole string is plain text.
    static RichText Parse(std::string_view utf8, bool rich = true);
    /// The text without its tags.
    static std::string StripTags(std::string_view utf8);
};

/// Whether the text between '<' and '>' names a tag the parser knows ("color=#fff", "/b").
bool IsRichTag(std::string_view body);

/// "#RGB", "#RRGGBB", "#RRGGBBAA" or a name ("red", "white", ...).
std::optional<Color> ParseColor(std::string_view text);

} // namespace ui
