/*
 * Turns the theme's constants into ready styles for text, shadows, boxes and buttons. A few small
 * makers fill in the plain structures, and the named styles call them with fixed sizes and
 * colours. Each style is returned by value, so a caller can alter its copy without touching the
 * rest. Look gathers the defaults into one shared theme that is built a single time.
 */
#include "menus/Theme.h"

namespace theme {

ui::TextStyle Style(std::string_view font, float size, Color color, ui::Anchor align, float tracking) {
    ui::TextStyle t;
    // Copied into the style's own string, so the caller's view need not outlive the call.
    t.font = std::string(font);
    t.size = size;
    t.color = color;
    t.alignment = align;
    t.tracking = tracking;
    return t;
}

ui::TextStyle Logo(Color c) { return Style(SERIF, 176, c, ui::Anchor::MiddleCenter); }
ui::TextStyle Finale(Color c) { return Style(SERIF, 116, c, ui::Anchor::MiddleCenter); }
ui::TextStyle Title(Color c) { return Style(SERIF, 84, c, ui::Anchor::MiddleCenter); }
ui::TextStyle Section(Color c) { return Style(SERIF, 64, c); }
ui::TextStyle Story(Color c) {
    ui::TextStyle t = Style(SERIF, 58, c, ui::Anchor::UpperLeft);
    // Line spacing is a ratio to the font size: 72 / 58 is about 1.24, which sets 58-unit type on
    // 72-unit lines.
    t.lineSpacing = 72.f / 58.f;
    return t;
}
ui::TextStyle Item(Color c) { return Style(SERIF, 56, c); }
ui::TextStyle Cover(Color c) {
    ui::TextStyle t = Style(SERIF, 46, c, ui::Anchor::UpperCenter);
    t.lineSpacing = 48.f / 46.f;
    return t;
}
ui::TextStyle Amount(Color c) { return Style(SANS_BOLD, 48, c); }
ui::TextStyle ButtonLabel(Color c) { return Style(SANS_SEMIBOLD, 40, c, ui::Anchor::MiddleCenter); }
ui::TextStyle Option(Color c) { return Style(SANS, 36, c); }
ui::TextStyle Body(Color c) { return Style(SANS, 36, c); }
ui::TextStyle Label(Color c) { return Style(SANS, 32, c); }
ui::TextStyle Tab(Color c) { return Style(SANS, 28, c, ui::Anchor::MiddleCenter); }
ui::TextStyle Caption(Color c) { return Style(SANS, 26, c); }
ui::TextStyle Caps(Color c, float size) {
    // The 4 is the tracking that spaces the capitals.
    ui::TextStyle t = Style(SANS_SEMIBOLD, size, c, ui::Anchor::MiddleCenter, 4);
    t.upperCase = true;
    return t;
}

ui::Image::ShadowStyle Shadow(float offsetY, float softness, float alpha) {
    // The offset is negated because y grows upwards: an offsetY of 8 becomes -8 and falls below
    // the box.
    return {true, {0, -offsetY}, softness, {0, 0, 0, alpha}, 0};
}
ui::Image::ShadowStyle ShadowButton() { return Shadow(8, 22, 0.27f); }
ui::Image::ShadowStyle ShadowCover() { return Shadow(14, 30, 0.60f); }
ui::Image::ShadowStyle ShadowBubble() { return Shadow(20, 50, 0.53f); }
// The negative offset throws the shadow upwards, over what lies above the sheet.
ui::Image::ShadowStyle ShadowSheet() { return Shadow(-12, 36, 0.47f); }

ui::BoxStyle Fill(Color c, float radius) {
    ui::BoxStyle b;
    b.color = c;
    b.radius = radius;
    return b;
}

ui::BoxStyle Vertical(Color top, Color bottom, float radius) {
    ui::BoxStyle b;
    // The first colour is the bottom one and colorB the top one, the reverse of the parameter
    // order. Swapping them would turn every gradient made here upside down.
    b.color = bottom;
    b.colorB = top;
    b.gradient = ui::Image::GradientDir::Vertical;
    b.radius = radius;
    return b;
}

namespace {

/// Vellum with a gilt hairline and a soft shadow: cards and sheets differ only in their corners.
ui::BoxStyle Vellum(float radius) {
    ui::BoxStyle b = Vertical(CARD_TOP, CARD_BOTTOM, radius);
    b.edgeWidth = HAIRLINE_WIDTH;
    b.edgeColor = HAIRLINE;
    b.shadow = ShadowBubble();
    return b;
}

} // namespace

ui::BoxStyle CardBox() { return Vellum(RADIUS_CARD); }
ui::BoxStyle SheetBox() { return Vellum(RADIUS_SHEET); }

ui::BoxStyle PanelBox() {
    ui::BoxStyle b = Vertical(MOSS, PINE, RADIUS_CARD);
    b.edgeWidth = HAIRLINE_WIDTH;
    b.edgeColor = EDGE;
    return b;
}

ui::ButtonStyle PrimaryButton() {
    ui::ButtonStyle s;
    // A radius of half the height, 120 / 2 = 60, makes the ends half circles. A caller that
    // changes the height has to change the radius with it.
    s.box = Vertical(GILT_TOP, GILT_BOTTOM, BUTTON_HEIGHT / 2);
    // Comes after the box is assigned, since that assignment replaces the whole box, shadow
    // included.
    s.box.shadow = ShadowButton();
    s.label = ButtonLabel(INK);
    s.height = BUTTON_HEIGHT;
    s.pressScale = PRESS_SCALE;
    return s;
}

ui::ButtonStyle SecondaryButton() {
    ui::ButtonStyle s;
    s.box = Fill(MOSS, BUTTON_HEIGHT / 2);
    s.box.edgeWidth = HAIRLINE_WIDTH;
    s.box.edgeColor = EDGE;
    s.label = ButtonLabel(VELLUM);
    s.height = BUTTON_HEIGHT;
    s.pressScale = PRESS_SCALE;
    return s;
}

ui::ButtonStyle QuietButton(bool onLight) {
    ui::ButtonStyle s;
    // onLight chooses the edge here and the label below; the two must agree, because the box is
    // clear and both are read against whatever lies behind the button.
    Color edge = onLight ? QUIET_ON_LIGHT : QUIET_ON_DARK;
    s.box = Fill(Color::Clear(), BUTTON_HEIGHT / 2);
    s.box.edgeWidth = 3;
    s.box.edgeColor = edge;
    s.label = ButtonLabel(onLight ? INK : VELLUM);
    s.height = BUTTON_HEIGHT;
    s.pressScale = PRESS_SCALE;
    return s;
}

const ui::Theme& Look() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The colours and sizes are compile-time constants, so the
    // first call may come at any time.
    static const ui::Theme look = [] {
        ui::Theme t;
        t.card = CardBox();
        t.panel = PanelBox();
        t.scrim = Fill(SCRIM);
        t.body = Body();
        t.button = PrimaryButton();
        // Toggles sit on light cards and sheets: an empty box reads as empty, the gilt check as on.
        t.toggle.box = Fill(VELLUM, 16);
        t.toggle.box.edgeWidth = 3;
        t.toggle.box.edgeColor = BRASS;
        t.toggle.check = Vertical(GILT_TOP, GILT_BOTTOM, 8);
        t.toggle.label = Body();
        t.toggle.size = 56;
        t.slider.track = Fill(NIGHT, 6);
        // The same radius as the track, so the ends of the fill follow the track's ends.
        t.slider.fill = Vertical(GILT_TOP, GILT_BOTTOM, 6);
        t.slider.knob = Vertical(GILT_TOP, GILT_BOTTOM, 24);
        t.slider.knob.shadow = Shadow(4, 12, 0.4f);
        t.input.box = Fill(NIGHT, 24);
        t.input.box.edgeWidth = HAIRLINE_WIDTH;
        t.input.box.edgeColor = EDGE;
        t.input.text = Body();
        t.input.placeholder = Body(QUIET_ON_DARK);
        t.input.caret = BRASS;
        t.input.selection = BRASS.WithAlpha(0.35f);
        // A copy of the input style as it stands here; changes made to t.input after this line
        // would not reach the dropdown.
        t.dropdown = t.input;
        t.gap = GAP_MEDIUM;
        t.margin = MARGIN;
        return t;
    }();
    return look;
}

} // namespace theme
