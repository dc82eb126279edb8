#include "customization/ScreenParts.h"

#include "customization/closet/CustomizationNavigation.h"
#include "engine/core/Layers.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "menus/Theme.h"

using namespace theme;

namespace customization {

namespace {
constexpr int SCREEN_SORTING_ORDER = 10;
}

void MakeScreenCanvas(Object& root) {
    root.SetLayer(layers::UI);
    root.AddComponent<ui::Canvas>()->SetSortingOrder(SCREEN_SORTING_ORDER);
    root.AddComponent<ui::CanvasScaler>()->Apply();
    // Placed under a scene's own canvas, the root is a plain rectangle there: it fills the place it
    // is given, or everything anchored to its edges gathers in a square at the middle.
    ui::Builder(root.SelfRef(), Look()).Stretch();
}

void BottomStrip(ui::Builder& b, float height, float bottom) {
    b.Rect().SetAnchors({0, 0}, {1, 0});
    b.Rect().SetPivot({0.5f, 0});
    b.Rect().SetAnchoredPosition({0, bottom});
    b.Rect().SetSizeDelta({0, height});
}

void TopStrip(ui::Builder& b, float height, float top) {
    b.Rect().SetAnchors({0, 1}, {1, 1});
    b.Rect().SetPivot({0.5f, 1});
    b.Rect().SetAnchoredPosition({0, -top});
    b.Rect().SetSizeDelta({0, height});
}

ui::TextStyle Centered(ui::TextStyle style) {
    style.alignment = ui::Anchor::MiddleCenter;
    return style;
}

Ref<CustomizationNavigationElement> NavTab(ui::Builder& row, const TabRow& t, float width) {
    ui::Builder tab = row.Node(t.label).Size(width, TAB_HEIGHT).Prefer(width, TAB_HEIGHT);
    tab.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    auto button = tab.Get().AddComponent<ui::Button>();
    ui::Builder mark = tab.Box(Fill(MOSS, 28), "Active").Stretch(6, 6, 6, 6).Active(false);
    std::string glyph = ui::Fonts::Icon(t.glyph).empty() ? "hanger" : std::string(t.glyph);
    ui::Builder icon = tab.Icon(glyph, 52, SLATE).Anchor("UpperCenter").Position(0, -18).Size(width, 56);
    ui::Builder label = tab.Text(Centered(Tab(SLATE)), t.label).Anchor("LowerCenter").Position(0, 16).Size(width, 36);
    auto element = tab.Get().AddComponent<CustomizationNavigationElement>();
    element->myButton = button;
    element->myLabel = label.Component<ui::Text>();
    // The glyph is text: it follows the label's colour through a second label reference.
    element->myGlyph = icon.Component<ui::Text>();
    element->myActiveMark = mark.ObjectRef();
    element->myCategory = t.category;
    element->myActiveColor = VELLUM;
    element->myInactiveColor = SLATE;
    return element;
}

} // namespace customization
