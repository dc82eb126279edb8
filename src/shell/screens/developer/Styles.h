#pragma once
// The looks and layout limits that the developer overlay's immediate-mode panels share, so that
// every panel lines up its labels, buttons and fields alike. Include it only from the sources that
// draw panels: it brings the immediate-mode interface with it.

#include <imgui.h>

#include <cfloat>

/// A look for labels and buttons: a copy of the overlay's skin as it was when the look was read,
/// with the text settings of its own.
struct PanelStyle {
    ImGuiStyle skin;
    bool bold = false;
    /// Text longer than its item is cut at the item's edge; otherwise it runs on past it.
    bool clip = true;
    /// Where the text sits in its item, from 0 (left, top) to 1 (right, bottom).
    ImVec2 textAlign{0, 0};
};

/// Size limits of one item in a panel's row.
struct LayoutOptions {
    float minWidth = 0, maxWidth = FLT_MAX;
    float minHeight = 0, maxHeight = FLT_MAX;
    /// The item takes the free width of its row, within its limits; otherwise it keeps the width
    /// of its content.
    bool expandWidth = true;

    /// The item's size for the size its content needs and the width left in its row.
    ImVec2 Size(ImVec2 content, float available) const;
};

class Styles {
public:
    static PanelStyle boldText();
    static PanelStyle centeredLabel();
    static PanelStyle centeredButton();
    static const LayoutOptions& labelOptions();
    static const LayoutOptions& medLabelOptions();
    static const LayoutOptions& smallLabelOptions();
    static const LayoutOptions& buttonOptions();
    static const LayoutOptions& smallButtonOptions();
    static const LayoutOptions& sliderOptions();
    static const LayoutOptions& searchFieldOptions();
    static const LayoutOptions& TwoDigitsOptions();

    /// A text in that look, sized by the options; needs an open window.
    static void Label(const char* text, const PanelStyle& style, const LayoutOptions& options);
    /// A button in that look, sized by the options; true on the frame it is pressed.
    static bool Button(const char* text, const PanelStyle& style, const LayoutOptions& options);
};
