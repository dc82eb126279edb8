#pragma once
// The pieces that the customization screens (wizard, editor, closet, booth) build alike: the screen's
// own canvas, strips along the screen's edges, centred text and the category tabs.

#include "customization/ECustomizationCategory.h"
#include "engine/core/Ref.h"
#include "engine/ui/Theme.h"

#include <string_view>

class CustomizationNavigationElement;
class Object;
namespace ui {
class Builder;
}

namespace customization {

/// Makes a screen's root its own canvas over the interface, filling the place the scene gives it.
void MakeScreenCanvas(Object& root);
/// A full-width strip standing on the screen's lower edge (raised by `bottom`), `height` tall.
void BottomStrip(ui::Builder& b, float height, float bottom);
/// The same along the upper edge, lowered by `top`.
void TopStrip(ui::Builder& b, float height, float top);
ui::TextStyle Centered(ui::TextStyle style);

/// One category tab: an icon glyph (a Material Design Icons name) over its label.
struct TabRow {
    ECustomizationCategory category;
    std::string_view glyph;
    const char* label;
};
constexpr float TAB_HEIGHT = 128;
/// A tab of the navigation row, `width` wide; a glyph the icon font lacks shows a hanger.
Ref<CustomizationNavigationElement> NavTab(ui::Builder& row, const TabRow& tab, float width);

} // namespace customization
