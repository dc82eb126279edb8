#pragma once
// The slots of a look: the styles that the builder takes its colours, sizes and fonts from. The
// engine defines only the slots and plain defaults; the game fills them in with its own palette.

#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/Anchor.h"
#include "engine/ui/layout/LayoutGroup.h"

#include <string>

namespace ui {

struct TextStyle {
    std::string font = "Inter";
    float size = 36;
    Color color = Color::White();
    bool bold = false, italic = false;
    bool upperCase = false;
    float tracking = 0; // extra advance per character, canvas units
    float lineSpacing = 1;
    Anchor alignment = Anchor::MiddleLeft;
    bool wrap = true;
};

/// A filled, optionally rounded, edged and shadowed rectangle.
struct BoxStyle {
    Color color = Color::White();
    /// With a gradient, from `color` (bottom or left) to `colorB`.
    Image::GradientDir gradient = Image::GradientDir::None;
    Color colorB = Color::White();
    float radius = 0;
    float edgeWidth = 0;
    Color edgeColor;
    Image::ShadowStyle shadow;
};

struct ButtonStyle {
    BoxStyle box;
    TextStyle label;
    float height = 120;
    float pressScale = 0.96f;
    Padding padding = Padding::Sym(48, 0);
};

struct ToggleStyle {
    BoxStyle box;   // the square or pill
    BoxStyle check; // what shows while on
    float size = 64;
    TextStyle label;
    float gap = 24;
};

struct SliderStyle {
    BoxStyle track, fill, knob;
    float trackHeight = 12;
    float knobSize = 48;
    float height = 100; // the tap area
};

struct InputStyle {
    BoxStyle box;
    TextStyle text, placeholder;
    Color caret = Color::White();
    Color selection{1, 1, 1, 0.3f};
    float height = 110;
    Padding padding = Padding::Sym(32, 0);
};

struct Theme {
    BoxStyle card, panel, scrim;
    TextStyle body;
    ButtonStyle button;
    ToggleStyle toggle;
    SliderStyle slider;
    InputStyle input;
    InputStyle dropdown; // the closed box; its list uses panel and body
    float gap = 24;
    float margin = 36;
};

} // namespace ui
