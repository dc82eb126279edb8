/*
 * Computes item sizes and draws text and buttons for immediate-mode panels. A caller pairs a look,
 * built anew from the current skin on each call, with one of the shared layout limits, and passes
 * both to Label or Button. These measure the text, let LayoutOptions::Size settle the rectangle,
 * and then submit the item to ImGui. Labels are drawn by hand through the window's draw list,
 * while buttons are left to ImGui.
 */
#include "shell/screens/developer/Styles.h"

#include <algorithm>

namespace {

/// A new look taken from the skin now in use: a panel that changes the skin changes the looks too.
PanelStyle FromSkin() {
    PanelStyle style;
    // ImGui::GetStyle needs a current context; without one the look keeps the defaults of
    // ImGuiStyle.
    if (ImGui::GetCurrentContext()) style.skin = ImGui::GetStyle();
    return style;
}

// Equal minimum and maximum pin the width whatever the content or the free space; the height is
// only capped.
LayoutOptions Fixed(float width, float maxHeight = FLT_MAX) {
    LayoutOptions options;
    options.minWidth = options.maxWidth = width;
    options.maxHeight = maxHeight;
    return options;
}

/// Draws the text into the rectangle as the look says.
void DrawText(ImDrawList* draw, ImVec2 min, ImVec2 max, const char* text, const PanelStyle& style) {
    ImVec2 size = ImGui::CalcTextSize(text);
    // The spare room is shared out by the alignment: a 50 wide text centred in a 150 wide item
    // starts 50 in. Text larger than the item has no spare room, and the floor of 0 keeps its
    // start at the item's edge.
    ImVec2 at{min.x + std::max(0.f, max.x - min.x - size.x) * style.textAlign.x,
              min.y + std::max(0.f, max.y - min.y - size.y) * style.textAlign.y};
    // Passing true intersects with the clip already in force, so text cannot escape the panel. The
    // matching pop below depends on the same flag.
    if (style.clip) draw->PushClipRect(min, max, true);
    ImU32 colour = ImGui::GetColorU32(style.skin.Colors[ImGuiCol_Text]);
    draw->AddText(at, colour, text);
    // The overlay carries one face: bold is the same text struck again a pixel to the right.
    if (style.bold) draw->AddText(ImVec2(at.x + 1, at.y), colour, text);
    if (style.clip) draw->PopClipRect();
}

/// The layout settings, each built once. Widths and heights are in the overlay's pixels.
struct Layouts {
    LayoutOptions label = Fixed(150);
    LayoutOptions medLabel = Fixed(60);
    LayoutOptions smallLabel = Fixed(40);
    LayoutOptions button = Fixed(150);
    LayoutOptions smallButton = Fixed(18, 18);
    LayoutOptions slider = {.minWidth = 100};
    // Keeps its content's width up to 65: content of 40 stays 40, content of 90 becomes 65.
    LayoutOptions searchField = {.maxWidth = 65, .expandWidth = false};
    LayoutOptions twoDigits = Fixed(30, 18);
};

const Layouts& TheLayouts() {
    // Built on the first call and kept until the program ends, so the references handed out by the
    // option getters stay valid.
    static const Layouts layouts;
    return layouts;
}

} // namespace

ImVec2 LayoutOptions::Size(ImVec2 content, float available) const {
    float width = expandWidth ? std::max(content.x, available) : content.x;
    // std::clamp requires its lower bound not to exceed the upper one, so the maximum is raised to
    // the minimum when they conflict and the minimum wins. A slider with 60 left in its row and
    // smaller content still gets 100.
    width = std::clamp(width, minWidth, std::max(minWidth, maxWidth));
    float height = std::clamp(content.y, minHeight, std::max(minHeight, maxHeight));
    return {width, height};
}

PanelStyle Styles::boldText() {
    PanelStyle style = FromSkin();
    style.bold = true;
    // Unclipped, so the second strike one pixel to the right is not cut off when the text fills
    // its item.
    style.clip = false;
    return style;
}

PanelStyle Styles::centeredLabel() {
    PanelStyle style = FromSkin();
    style.textAlign = {0.5f, 0.5f};
    return style;
}

PanelStyle Styles::centeredButton() {
    PanelStyle style = centeredLabel();
    // ImGui's own button reads its alignment from the skin and not from textAlign, so the value is
    // set in both places.
    style.skin.ButtonTextAlign = style.textAlign;
    return style;
}

const LayoutOptions& Styles::labelOptions() { return TheLayouts().label; }
const LayoutOptions& Styles::medLabelOptions() { return TheLayouts().medLabel; }
const LayoutOptions& Styles::smallLabelOptions() { return TheLayouts().smallLabel; }
const LayoutOptions& Styles::buttonOptions() { return TheLayouts().button; }
const LayoutOptions& Styles::smallButtonOptions() { return TheLayouts().smallButton; }
const LayoutOptions& Styles::sliderOptions() { return TheLayouts().slider; }
const LayoutOptions& Styles::searchFieldOptions() { return TheLayouts().searchField; }
const LayoutOptions& Styles::TwoDigitsOptions() { return TheLayouts().twoDigits; }

void Styles::Label(const char* text, const PanelStyle& style, const LayoutOptions& options) {
    ImVec2 size = options.Size(ImGui::CalcTextSize(text), ImGui::GetContentRegionAvail().x);
    // Taken before Dummy, which reserves the rectangle and moves the cursor on to the next item.
    ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(size);
    DrawText(ImGui::GetWindowDrawList(), min, ImVec2(min.x + size.x, min.y + size.y), text, style);
}

bool Styles::Button(const char* text, const PanelStyle& style, const LayoutOptions& options) {
    // The last argument leaves out whatever follows "##", as ImGui::Button does when it draws:
    // "X##3" is measured as "X" and the rest only serves the item's ID.
    ImVec2 content = ImGui::CalcTextSize(text, nullptr, true);
    content.x += style.skin.FramePadding.x * 2;
    content.y += style.skin.FramePadding.y * 2;
    ImVec2 size = options.Size(content, ImGui::GetContentRegionAvail().x);
    // Alignment is the one setting pushed for the button, and padding is used for its size;
    // colours come from the skin in force. Each push needs its pop, or the alignment would leak
    // into later items.
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, style.skin.ButtonTextAlign);
    bool pressed = ImGui::Button(text, size);
    ImGui::PopStyleVar();
    return pressed;
}
