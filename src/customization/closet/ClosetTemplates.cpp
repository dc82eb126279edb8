// The closet screen and the photo booth, built in code from the theme. The character stands large
// in the upper half before its own lit backdrop; a vellum sheet below holds the category tabs (or the
// item bar while an item is highlighted), the filter bar and the grid of item cells. The outfit card,
// or the item card in its place, stands at the upper right beside the character.

#include "customization/closet/ClosetTemplates.h"

#include "customization/CustomizationTemplates.h"
#include "customization/ScreenParts.h"

#include "character/items/EquippableItemAsset.h"
#include "customization/CustomizationAssets.h"
#include "customization/closet/ClosetMenu.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/CustomizationFiltering.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/EquippableItemElement.h"
#include "customization/closet/EquippableItemWidget.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/ItemCardWidget.h"
#include "customization/closet/OutfitCardWidget.h"
#include "customization/closet/SelectItemCommand.h"
#include "customization/closet/StyleRequirementWidget.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/HumanPreviewRig.h"
#include "customization/preview/PhotoBooth.h"
#include "customization/preview/PreviewBackdrop.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/core/FloatAsset.h"
#include "menus/LayoutHelpers.h"
#include "menus/StarWidget.h"
#include "menus/Theme.h"
#include "menus/Widgets.h"

#include <cmath>

using namespace theme;
using namespace customization;

namespace {
/// Seven tabs share the sheet's width.
constexpr float CLOSET_TAB_WIDTH = 146;
} // namespace

namespace {

// Heights and widths here are in the canvas units of a layout 1080 wide. This is the visible part
// of the sheet; the sheet itself is built RADIUS_SHEET taller and pushed down by as much.
constexpr float SHEET_HEIGHT = 860;
// Also sets where the sections begin: BuildClosetMenu adds it to the tab height to find their
// upper edge.
constexpr float FILTER_HEIGHT = 96;
// Shared by the outfit card, the item card and the requirement banner, so that they line up. The
// contents derive from it: outfit rows are 400 - 40 = 360 wide, the item card's column 400 - 56 =
// 344.
constexpr float CARD_WIDTH = 400;
// The requirement banner stands on top of the card, so a change here moves the banner as well.
constexpr float CARD_HEIGHT = 640;
/// Below a cell its shadow reaches this far, and this far to its sides.
constexpr float CELL_SHADOW_ROOM = 34;
// Used in three places that must agree: the cell's shadow, the padding inside the grid's content,
// and the amount by which the viewport reaches past its box on either side.
constexpr float CELL_SHADOW_SIDE = 16;
/// The cards stand on the sheet, so that however tall the screen they never cover its bar or tabs.
constexpr float CARD_BOTTOM_Y = SHEET_HEIGHT + 24;
/// The figure stands left of centre, beside the card.
constexpr float FIGURE_SHIFT = -0.17f;
constexpr float PREVIEW_FOV = 24;

// Built on the first call and kept for the whole run; callers get a reference to the same set,
// which is how widgets built by separate functions come to share one character, one controller and
// one highlighted cell.
ClosetAssets& Assets() {
    // The character, the controller, the select command and the panel size are the ones the hub and
    // the appearance editor share; the filters and the highlighted cell are the closet's own.
    static ClosetAssets assets = [] {
        ClosetAssets a;
        a.human = CustomizationAssets::Human();
        a.outfit = CustomizationAssets::OutfitController();
        // The controller may have been given its character elsewhere already, so it is only filled
        // in when empty.
        if (!a.outfit->myHuman) a.outfit->myHuman = a.human;
        a.selectItem = CustomizationAssets::SelectItem();
        a.filters = std::make_shared<FilterSettings>();
        a.highlighted = std::make_shared<EquippableItemElementAsset>();
        a.panelSize = CustomizationAssets::PanelSize();
        return a;
    }();
    return assets;
}


/// A pennant in a tier's colour with a notch at its foot, for the cells' ribbons.
ui::SpritePtr Ribbon(Color color) {
    // Starts fully clear, so that only the pixels of the pennant need to be written.
    constexpr int W = 40, H = 64;
    std::vector<Color> pixels(size_t(W * H), Color::Clear());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // y counts from the bottom row; the notch is a V cut up into the lowest 14 rows.
            const float notch = 14.f * (1.f - std::fabs(float(x) - W / 2.f) / (W / 2.f));
            // In the middle column, x = 20, notch is 14, so rows 0 to 13 stay clear. At x = 10 it
            // is 14 * (1 - 0.5) = 7, and at x = 0 it is 0, so the left edge reaches the bottom
            // row.
            if (float(y) >= notch) pixels[size_t(y * W + x)] = color;
        }
    auto texture = std::make_shared<gfx::Texture>(W, H);
    texture->SetPixels(pixels);
    texture->Apply();
    return ui::Sprite::Whole(texture, {W, H});
}

/// The worn badge, a disc with its check mark drawn in: one picture, so that tinting it clear hides
/// the mark too and an unworn cell shows nothing.
ui::SpritePtr WornBadge(Color disc, Color mark) {
    // The disc and the mark are computed for this size; the mark's points below are pixel
    // positions and do not scale with it.
    constexpr int S = 64;
    // The three corners of the check mark, with y counted upwards: a short stroke down from a to
    // b, then a long one up from b to c.
    const Vec2 a{19, 33}, b{28, 23}, c{46, 41};
    // Distance from p to the nearest point of a stroke. Clamping t to 0..1 keeps that point
    // between the two ends, which gives the strokes round ends. The ends must differ, since the
    // code divides by the squared length.
    auto segment = [](Vec2 p, Vec2 from, Vec2 to) {
        const Vec2 d = to - from;
        const float t = math::Clamp01(glm::dot(p - from, d) / glm::dot(d, d));
        return glm::length(p - (from + d * t));
    };
    std::vector<Color> pixels(size_t(S * S), Color::Clear());
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Samples at the middle of the pixel, so that the disc is centred evenly in the
            // picture.
            const Vec2 p{x + 0.5f, y + 0.5f};
            // Coverage of a disc of radius 32 - 1 = 31 with an edge one pixel soft: 1 up to a
            // distance of 30.5, 0.5 at 31 and 0 from 31.5 on.
            const float inside = math::Clamp01(S / 2.f - 1 - glm::length(p - Vec2{S / 2.f, S / 2.f}) + 0.5f);
            // Strokes 7 pixels wide with the same soft edge: a distance of 3 from the nearer
            // stroke gives the full mark colour, a distance of 4 none.
            const float onMark = math::Clamp01(3.5f - std::min(segment(p, a, b), segment(p, b, c)) + 0.5f);
            // The mark only changes the colour; the alpha comes from the disc alone.
            pixels[size_t(y * S + x)] = math::Lerp(disc, mark, onMark).WithAlpha(inside);
        }
    auto texture = std::make_shared<gfx::Texture>(S, S);
    texture->SetPixels(pixels);
    texture->Apply();
    return ui::Sprite::Whole(texture, {S, S});
}

// ---------------------------------------------------------------- cell templates

Ref<Object> ElementTemplate(ui::Builder& holder) {
    // The cells stand close together on the sheet: a short, tight shadow that stays inside the room the
    // grid leaves for it, where a card's deep one would run into the next cell and be cut square.
    ui::BoxStyle card = CardBox();
    // The side reach matches the padding that Grid leaves around the cells.
    card.shadow = Shadow(6, CELL_SHADOW_SIDE, 0.28f);
    ui::Builder cell = holder.Box(card, "EquippableItemElement").Stretch();
    // Anchored to all four corners of its parent, the cell takes its size from whatever holds it.
    cell.Rect().SetAnchors({0, 0}, {1, 1});
    auto element = cell.Get().AddComponent<EquippableItemElement>();
    element->myButton = cell.Get().AddComponent<ui::Button>();
    // The 84 units left free at the bottom are for the panel with the style name, price and stars,
    // which is 76 high. The picture's corner radius is 6 smaller than the cell's, so that it sits
    // well inside the rounded card.
    ui::Builder picture = cell.Box(Vertical(SEAM, LINEN, RADIUS_CELL - 6), "Picture").Stretch(10, 84, 10, 10);
    // A rim keeps a white or cream swatch apart from the linen behind it.
    ui::BoxStyle swatch = Fill(LINEN, 24);
    swatch.edgeWidth = 2;
    swatch.edgeColor = SLATE.WithAlpha(0.35f);
    element->mySwatchImage = picture.Box(swatch, "Swatch").Anchor("LowerRight").Position(-12, 12).Size(40, 40);
    // Placed 46 units further left than the first swatch: with a width of 40 that leaves 6 between
    // the two.
    element->mySwatchImage2 = picture.Box(swatch, "Swatch2").Anchor("LowerRight").Position(-58, 12).Size(40, 40);
    element->myGlyphText = picture.Icon("hanger", 150, SLATE).Anchor("MiddleCenter").Position(0, 4);
    element->myItemIconImage = picture.Image(nullptr, "Icon").Stretch(6, 6, 6, 6);
    // Starts switched off, as it has no picture yet; the hanger glyph beneath it shows in the
    // meantime.
    element->myItemIconImage->SetEnabled(false);
    ui::Builder ribbon = cell.Image(nullptr, "TierRibbon").Anchor("UpperLeft").Position(30, -32).Size(40, 64);
    element->myTierRibbonImage = ribbon;
    element->myTierRibbonText = ribbon.Text(Centered(Caps(VELLUM, 22)), "II").Stretch(0, 14, 0, 0);
    // There are ribbons for tiers 2 to 5 and none for tier 1. They are drawn here, once for the
    // template.
    element->myTier2RibbonSprite = Ribbon(TIER_2);
    element->myTier3RibbonSprite = Ribbon(TIER_3);
    element->myTier4RibbonSprite = Ribbon(TIER_4);
    element->myTier5RibbonSprite = Ribbon(TIER_5);
    ui::Builder worn =
        cell.Image(WornBadge(ROWAN, VELLUM), "Worn").Anchor("UpperRight").Position(-30, -30).Size(44, 44);
    element->myEquippedIndicatorImage = worn;
    // The badge already carries its colours, so it is tinted white when worn, which leaves them
    // unchanged.
    element->myEquippedIndicatorColor = Color::White();
    element->myUnequippedIndicatorColor = Color::Clear();
    // A box with a clear fill and only an edge, reaching 3 units outside the cell so that the ring
    // does not cover the picture. It starts hidden.
    ui::Builder outline = cell.Box(ui::BoxStyle{Color::Clear(), {}, {}, RADIUS_CELL, SELECTION_RING, ROWAN}, "Outline")
                              .Stretch(-3, -3, -3, -3)
                              .Active(false);
    element->myHighlightedOutlineObject = outline.ObjectRef();
    ui::Builder bottom = cell.Node("BottomPanel").Anchor("LowerCenter").Position(0, 6).Size(ITEM_CELL.x - 16, 76);
    element->myBottomPanelObject = bottom.ObjectRef();
    element->myStyleText = bottom.Text(Centered(Caps(SLATE, 20)), "FORMAL").Anchor("UpperCenter").Size(220, 30);
    // Stands in the same place as the star row built below, so only one of the two can be shown
    // without overlap.
    ui::Builder price = bottom.Node("Price").Anchor("LowerCenter").Position(0, 4).Size(180, 40);
    price.Row(6, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    price.Icon(icon::GEMS, 28, COIN_GEMS.bottom);
    element->myPriceText = price.Text(Style(SANS_BOLD, 28, INK), "200").Size(90, 40);
    element->myPriceObject = price.ObjectRef();
    ui::Builder stars = bottom.Node("Stars").Anchor("LowerCenter").Position(0, 6).Size(180, 34);
    stars.Row(2, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    // Filled from left to right: index 0 is the first star, index 4 the fifth.
    for (int i = 0; i < 5; ++i)
        element->myStyleRatingStars.push_back(stars.Icon("star", 32, Color::White()).Component<ui::Text>());
    element->myStarColorActive = STARS;
    element->myStarColorInactive = SEAM;
    element->myStyleRatingContainer = stars.ObjectRef();
    return cell.ObjectRef();
}

// An empty node with the size of a cell and a reference to the real cell template. It carries no
// pictures of its own, so it is cheap to lay out in numbers. The element template has to be built
// before it.
Ref<Object> PlaceholderTemplate(ui::Builder& holder, const Ref<Object>& element) {
    ui::Builder cell = holder.Node("EquippableItemElementPlaceholder").Size(ITEM_CELL.x, ITEM_CELL.y);
    cell.Get().AddComponent<EquippableItemElementPlaceholder>()->myElementPrefab = element;
    return cell.ObjectRef();
}

// ---------------------------------------------------------------- grids and sections

struct GridParts {
    // The component that the sections are wired to, and below it the object that carries it.
    Ref<EquippableItemWidget> grid;
    Ref<Object> root;
};

// Builds both kinds of item list. With ownedOnly it is a shelf: a title above a single strip that
// scrolls sideways. Otherwise it is the category grid, which scrolls up and down. A positive
// height gives a fixed size, as a shelf in a scrolling column needs; -1 lets the grid fill its
// parent.
GridParts Grid(ui::Builder& parent, const char* name, const Ref<Object>& placeholder,
               const Ref<CustomizationNavigation>& nav, const Ref<UIPointerListener>& listener, bool ownedOnly,
               float height) {
    ui::Builder box = parent.Node(name);
    if (height > 0) box.Size(1080 - 2 * MARGIN, height).Prefer(1080 - 2 * MARGIN, height);
    else box.Stretch();
    // Reaches CELL_SHADOW_SIDE past the box on the left and right, and the content's padding moves
    // the cells back by the same 16, so the cells line up with the margins while their shadows
    // stay uncut. On a shelf the top 48 units are left to the title.
    ui::Builder view = box.Node("Viewport").Stretch(-CELL_SHADOW_SIDE, 0, -CELL_SHADOW_SIDE, ownedOnly ? 48 : 0);
    // A clear image draws nothing, but gives the viewport a surface that the pointer can hit
    // between the cells too.
    view.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    view.Clip();
    // A shelf's name stands over its first cell, not centred over a width the cells do not fill.
    if (ownedOnly)
        box.Text(Caps(SLATE, 24), name)
            .Anchor("UpperLeft")
            .Position(4, -4)
            .Size(600, 40)
            .Component<ui::Text>()
            ->SetAlignment(ui::Anchor::MiddleLeft);
    ui::Builder content = view.Node("Content").Anchor("UpperLeft");
    // Pivot and anchors at the top edge make the content grow downwards as rows are added, with
    // the first row staying in place.
    content.Rect().SetPivot({0, 1});
    content.Rect().SetAnchors({0, 1}, {1, 1});
    // A zero size delta with the anchors above means exactly the viewport's width; the height
    // comes from the fitter below.
    content.Rect().SetSizeDelta({0, 0});
    // Room below the cells for their shadows, which the viewport would otherwise cut square.
    content.Grid(ITEM_CELL, {GAP_SMALL, GAP_SMALL}, 0)
        .Padding(ui::Padding{CELL_SHADOW_SIDE, CELL_SHADOW_SIDE, 0, CELL_SHADOW_ROOM})
        .Fit(false, true);
    // Whole cells fill a row; what is left over goes to both edges alike.
    if (!ownedOnly) content.Component<ui::GridLayoutGroup>()->SetChildAlignment(ui::Anchor::UpperCenter);
    auto scroll = view.Get().AddComponent<ScrollRectEx>();
    scroll->SetContent(content.Component<ui::RectTransform>());
    // Exactly one axis is open: sideways for a shelf, up and down for the category grid.
    scroll->SetAxes(ownedOnly, !ownedOnly);
    auto grid = box.Get().AddComponent<EquippableItemWidget>();
    auto& a = Assets();
    // Only a shelf hands over its root, title included; the category grid passes an empty
    // reference, as its section decides whether it is seen.
    grid->myWidgetRootObject = ownedOnly ? box.ObjectRef() : Ref<Object>();
    grid->myNavigation = nav;
    grid->myScrollRect = scroll;
    grid->myPreviewPointerListener = listener;
    // The filters, character, controller, highlighted cell and select command come from Assets, so
    // all grids react to the same state.
    grid->myFilterSettings = a.filters;
    grid->myEquippableItemElementPlaceholderPrefab = placeholder;
    grid->myHuman = a.human;
    grid->myOutfit = a.outfit;
    grid->myHighlightedElement = a.highlighted;
    grid->mySelectItemCommand = a.selectItem;
    grid->myViewportRectTransform = view.Component<ui::RectTransform>();
    grid->myItemContainer = content.ObjectRef();
    return {grid, box.ObjectRef()};
}

// ---------------------------------------------------------------- filter bar and panel

Ref<CustomizationFiltering> FilterBar(ui::Builder& sheet, ui::Builder& root) {
    // The bar goes on the sheet, while the templates and the panel go on the root: the panel has
    // to cover the sheet and must not be clipped or hidden with it.
    ui::Builder bar = sheet.Node("FilterBar");
    // Begins 26 units below the height of the tabs. The dividing rule lies at 22 to 24, so 2 units
    // stay free between them.
    TopStrip(bar, FILTER_HEIGHT, TAB_HEIGHT + 26);
    // Set after TopStrip, so that the side margins are the values that remain.
    bar.Rect().SetSizeDelta({-2 * MARGIN, FILTER_HEIGHT});
    bar.Row(GAP_SMALL, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    auto filtering = bar.Get().AddComponent<CustomizationFiltering>();
    // The label sits right of the icon and at the chips' scale, so the two never touch.
    ui::ButtonStyle openStyle = QuietButton(true);
    // Overrides the quiet button's own label and padding; the 60 on the left is the room the icon
    // needs.
    openStyle.label.size = 30;
    openStyle.padding.left = 60;
    openStyle.padding.right = 24;
    ui::Builder open = bar.Button(openStyle, "Filter").Name("OnFilterBarButtonPressed").Size(210, 80);
    open.Icon("filter-variant", 36, SLATE).Anchor("MiddleLeft").Position(34, 0);
    filtering->myFilterBarButton = open.Component<ui::Button>();
    // Starts empty and is handed to the filtering component as the container for its chips.
    ui::Builder chips = bar.Node("Chips").Size(760, 80);
    chips.Row(GAP_SMALL, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    filtering->myChipContainerObject = chips.ObjectRef();

    // An inactive parent keeps the chip, radio and toggle templates off the screen.
    ui::Builder templates = root.Node("FilterTemplates").Active(false);
    ui::Builder chip = templates.Box(Fill(MOSS, 40), "Chip").Size(170, 64);
    auto chipElement = chip.Get().AddComponent<ChipElement>();
    chipElement->myText = chip.Text(Centered(Caps(VELLUM, 24)), "NONE").Stretch(8, 0, 8, 0);
    filtering->myChipElementPrefab = chip.ObjectRef();
    // Radios and toggles are built alike and differ only in name; the text is looked up because
    // the builder makes it inside the toggle.
    auto toggleTemplate = [&](const char* name, float width) {
        ui::Builder t = templates.Toggle("KEY").Name(name).Size(width, 80);
        auto x = t.Get().AddComponent<ToggleX>();
        x->myToggle = t.Component<ui::Toggle>();
        x->myText = t.Get().GetComponentInChildren<ui::Text>(true);
        // The lookup can come back empty, hence the check before the colour is set.
        if (x->myText) x->myText->SetColor(INK);
        Widgets::TickMark(t.Get());
        return t.ObjectRef();
    };
    filtering->myRadioPrefab = toggleTemplate("Radio", 300);
    filtering->myTogglePrefab = toggleTemplate("Toggle", 300);

    // The panel covers the sheet: blocks that collapse under their headers, then Clear and Apply.
    ui::Builder panel = ui::Builder(root.ObjectRef(), theme::Look()).Box(SheetBox(), "FilterPanel").Active(false);
    // Taller than the sheet, so that most of its blocks show without scrolling.
    BottomStrip(panel, SHEET_HEIGHT + 360, -RADIUS_SHEET);
    // Also read by BuildClosetMenu, which moves the panel in front of the cards once those exist.
    filtering->myFilterPanelObject = panel.ObjectRef();
    panel.Text(Style(SERIF, 64, INK), "Filter").Anchor("UpperLeft").Position(MARGIN + 12, -30).Size(600, 90);
    ui::Builder close = panel.Button(QuietButton(true), "")
                            .Name("OnFilterPanelCloseButtonPressed")
                            .Anchor("UpperRight")
                            .Position(-MARGIN - 20, -25)
                            .Size(100, 100);
    close.Icon("close", 48, SLATE).Stretch();
    filtering->myFilterPanelCloseButton = close.Component<ui::Button>();
    // Leaves 190 units at the top for the title and close button, and 210 at the bottom for Clear
    // and Apply. RADIUS_SHEET is added below because the panel hangs that far under the edge of
    // the screen.
    ui::Builder scrollContent = panel.Node("Body").Stretch(MARGIN, 210 + RADIUS_SHEET, MARGIN, 190).Scroll(true, GAP);
    // Builds one titled block and returns its body, the grid that the caller fills or hands on.
    // The block's height is fitted to its children, so it closes up when the body is hidden.
    auto block = [&](const char* title, float height) {
        // The width is fixed and the height given as -1, leaving it to the fitter on the next
        // line.
        ui::Builder b = scrollContent.Node(title).Prefer(1080 - 2 * MARGIN, -1);
        b.Column(6).ControlChildren(false, false).Fit(false, true);
        ui::Builder header = b.Button(QuietButton(true), "").Name("Header").Size(1080 - 2 * MARGIN, 70);
        header.Text(Caps(SLATE, 26), title).Stretch(20, 0, 80, 0);
        ui::Builder indicator = header.Icon("chevron-up", 40, SLATE).Anchor("MiddleRight").Position(-40, 0);
        ui::Builder body = b.Node("Body").Size(1080 - 2 * MARGIN, height);
        // Three columns: 3 * 320 + 2 * 12 = 984 units wide. A row takes 80 + 4 = 84, which is why
        // the callers give heights as multiples of 84.
        body.Grid({320, 80}, {12, 4}, 3);
        auto widget = b.Get().AddComponent<FilteringWidget>();
        widget->myHeaderButton = header.Component<ui::Button>();
        widget->myBodyObject = body.ObjectRef();
        (void)indicator;
        return body;
    };
    // Three rows of three: room for nine styles. The body does not grow by itself, so a longer
    // list needs a larger factor here.
    filtering->myStyleToggleContainerObject = block("Style", 3 * 84).ObjectRef();
    // Two rows are exactly enough for the six toggles added below: ANY and one for each of the
    // five ratings.
    ui::Builder rating = block("Rating", 2 * 84);
    auto ratingToggle = [&](const std::string& label) {
        ui::Builder t = rating.Toggle(label).Size(300, 80);
        auto x = t.Get().AddComponent<ToggleX>();
        x->myToggle = t.Component<ui::Toggle>();
        x->myText = t.Get().GetComponentInChildren<ui::Text>(true);
        if (x->myText) {
            // The label is itself a row of star characters, so it takes the star colour instead of
            // the ink used by the other toggles.
            x->myText->SetColor(STARS);
            x->myText->SetFont(std::string(SANS));
        }
        Widgets::TickMark(t.Get());
        return x;
    };
    filtering->myStyleRatingAnyToggle = ratingToggle("ANY");
    // Counts down, so the vector runs from best to worst: index 0 is five stars and index 4 is one
    // star, that is, index i stands for 5 - i stars.
    for (int stars = 5; stars >= 1; --stars) {
        std::string label;
        for (int i = 0; i < stars; ++i) label += "\u2605";
        filtering->myStyleRatingToggles.push_back(ratingToggle(label));
    }
    // Five rows of three, for up to fifteen colours; the pattern block below has room for nine.
    filtering->myColorToggleContainerObject = block("Colour", 5 * 84).ObjectRef();
    filtering->myPatternToggleContainerObject = block("Pattern", 3 * 84).ObjectRef();
    ui::Builder buttons = panel.Node("Buttons")
                              .Anchor("LowerCenter")
                              .Position(0, RADIUS_SHEET + 60)
                              .Size(1080 - 2 * MARGIN, BUTTON_HEIGHT);
    // Both buttons are stretched to share the row's width equally, which is why they are given no
    // preferred width.
    buttons.Row(GAP, ui::Anchor::MiddleCenter).ControlChildren(true, false).ExpandChildren(true, false);
    filtering->myClearFiltersButton = buttons.Button(QuietButton(true), "Clear")
                                          .Name("OnClearFiltersClicked")
                                          .Prefer(-1, BUTTON_HEIGHT)
                                          .Component<ui::Button>();
    filtering->myApplyFiltersButton = buttons.Button(PrimaryButton(), "Apply")
                                          .Name("OnApplyFiltersClicked")
                                          .Prefer(-1, BUTTON_HEIGHT)
                                          .Component<ui::Button>();
    // The same settings object that the grids receive, so what is applied here is what they filter
    // by.
    filtering->myFilterSettings = Assets().filters;
    return filtering;
}

// ---------------------------------------------------------------- the cards

OutfitCardWidget::Row CardRow(ui::Builder& column, const char* name) {
    // The whole row is one button, so a press on the picture, the style or the stars counts alike.
    // Its own background is made clear, leaving the card visible behind it.
    ui::Builder row = column.Button(ui::ButtonStyle{}, "").Name(name).Size(CARD_WIDTH - 40, 120);
    row.Get().GetComponent<ui::Image>()->SetColor(Color::Clear());
    OutfitCardWidget::Row r;
    r.button = row.Component<ui::Button>();
    ui::Builder picture =
        row.Box(Vertical(SEAM, LINEN, 16), "Picture").Anchor("MiddleLeft").Position(56, 0).Size(104, 104);
    // The hanger lies under the icon image and shows wherever the image has no picture.
    r.glyph = picture.Icon("hanger", 76, SLATE).Stretch();
    r.image = picture.Image(nullptr, "Icon").Stretch(4, 4, 4, 4);
    r.styleText = row.Text(Caps(SLATE, 22), "FORMAL")
                      .Anchor("MiddleLeft")
                      .Position(130, OutfitCardWidget::STYLE_ABOVE_STARS)
                      .Size(220, 34);
    // StarWidget::Build places the stars itself, so the anchors and position are set afterwards:
    // measured from the row's left middle and 18 units below it, with the style name above.
    r.stars = StarWidget::Build(row, 30);
    r.stars->GetObject().GetComponent<ui::RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
    r.stars->GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({218, -18});
    return r;
}

Ref<OutfitCardWidget> OutfitCard(ui::Builder& root, const Ref<UIPointerListener>& listener) {
    ui::Builder card =
        root.Node("OutfitCard").Anchor("LowerRight").Position(-MARGIN, CARD_BOTTOM_Y).Size(CARD_WIDTH, CARD_HEIGHT);
    // The widget sits on the outer node and is given the inner Content as its container. Hiding
    // the container leaves the widget itself active, so it can show the card again.
    auto widget = card.Get().AddComponent<OutfitCardWidget>();
    ui::Builder content = card.Box(CardBox(), "Content").Stretch();
    widget->myContainerObject = content.ObjectRef();
    ui::Builder head = content.Node("Head").Anchor("UpperCenter").Position(0, -36).Size(CARD_WIDTH, 90);
    // Lining figures: the serif's old-style "1" reads as an "i" beside the word.
    ui::Builder name = head.Text(Centered(Style(SANS_SEMIBOLD, 30, INK)), "Outfit 1").Stretch(96, 0, 96, 0);
    // One line between the arrows, however long the name: it shrinks rather than breaks.
    name.Component<ui::Text>()->SetWrap(false);
    // Together with the wrap turned off above, the name shrinks from 30 down to 22 at the least.
    name.Component<ui::Text>()->SetBestFit(true, 22);
    widget->myOutfitNameText = name;
    ui::Builder prev = head.Button(QuietButton(true), "")
                           .Name("SelectPreviousOutfit")
                           .Anchor("MiddleLeft")
                           .Position(56, 0)
                           .Size(80, 80);
    // The arrow is an icon stretched over a button without a label, as is the one for the next
    // outfit.
    prev.Icon("chevron-left", 44, SLATE).Stretch();
    ui::Builder next =
        head.Button(QuietButton(true), "").Name("SelectNextOutfit").Anchor("MiddleRight").Position(-56, 0).Size(80, 80);
    next.Icon("chevron-right", 44, SLATE).Stretch();
    widget->myPreviousOutfitButton = prev.Component<ui::Button>();
    widget->myNextOutfitButton = next.Component<ui::Button>();
    // Under the head, and clear above the Use button that a story shows.
    using Card = OutfitCardWidget;
    ui::Builder rows = content.Node("Rows");
    rows.Rect().SetAnchors({0, 1}, {1, 1});
    rows.Rect().SetPivot({0.5f, 1});
    // The lower edge lies below the head by three rows and the two gaps between them; the upper
    // edge is set on the next line. The space therefore holds exactly Top, Bottom and Shoes, and a
    // fourth row would need both numbers changed.
    rows.Rect().SetOffsetMin({20, -Card::HEAD_HEIGHT - 3 * Card::ROW_HEIGHT - 2 * Card::ROW_GAP});
    rows.Rect().SetOffsetMax({-20, -Card::HEAD_HEIGHT});
    rows.Column(Card::ROW_GAP, ui::Anchor::UpperCenter).ControlChildren(false, false);
    widget->myTop = CardRow(rows, "Top");
    // The bottom row gets a node of its own, handed over as myBottomContainer, so that it can be
    // hidden as a whole, for instance without its place in the column remaining.
    ui::Builder bottom = rows.Node("BottomRow").Size(CARD_WIDTH - 40, 120);
    widget->myBottom = CardRow(bottom, "Bottom");
    widget->myBottomContainer = bottom.ObjectRef();
    widget->myShoes = CardRow(rows, "Shoes");
    ui::Builder use =
        content.Node("UseButton").Anchor("LowerCenter").Position(0, 24).Size(CARD_WIDTH - 48, 104).Active(false);
    // The button fills a container that starts inactive, so it stays out of sight until that
    // container is switched on.
    widget->myUseOutfitButton =
        use.Button(PrimaryButton(), "Use").Name("OnUseOutfitPressed").Stretch().Component<ui::Button>();
    widget->myButtonContainer = use.ObjectRef();
    // The listener of the preview area: the card is told of presses beside it, not only of those
    // on its own buttons.
    widget->myPointerListener = listener;
    auto& a = Assets();
    widget->myHuman = a.human;
    widget->myOutfitController = a.outfit;
    widget->myHighlightedEquippableItemElement = a.highlighted;
    widget->mySelectItemCommand = a.selectItem;
    return widget;
}

// Stands in exactly the same place and size as the outfit card, so only one of the two contents
// should be visible. This one starts hidden.
Ref<ItemCardWidget> ItemCard(ui::Builder& root) {
    ui::Builder card =
        root.Node("ItemCard").Anchor("LowerRight").Position(-MARGIN, CARD_BOTTOM_Y).Size(CARD_WIDTH, CARD_HEIGHT);
    auto widget = card.Get().AddComponent<ItemCardWidget>();
    ui::Builder content = card.Box(CardBox(), "Content").Stretch().Active(false);
    widget->myContainerObject = content.ObjectRef();
    ui::Builder column = content.Node("Column").Stretch(28, 28, 28, 28);
    column.Column(GAP_SMALL, ui::Anchor::UpperLeft).ControlChildren(false, false);
    ui::Builder picture = column.Box(Vertical(SEAM, LINEN, 20), "Picture").Size(CARD_WIDTH - 56, 200);
    widget->myGlyphText = picture.Icon("hanger", 150, SLATE).Stretch().Component<ui::Text>();
    widget->myIconImage = picture.Image(nullptr, "Icon").Stretch(8, 8, 8, 8);
    // White with zero alpha: the image is there but invisible, so the hanger glyph shows until an
    // icon is set and the colour changed.
    widget->myIconImage->SetColor({1, 1, 1, 0});
    widget->myNameText = column.Text(Style(SERIF, 50, INK), "Item").Size(CARD_WIDTH - 56, 64);
    ui::Builder styleRow = column.Node("StyleRow").Size(CARD_WIDTH - 56, 40);
    widget->myStyleRowObject = styleRow.ObjectRef();
    widget->myStyleText = styleRow.Text(Caps(SLATE, 22), "FORMAL").Anchor("MiddleLeft").Position(0, 0).Size(150, 40);
    widget->myStarWidget = StarWidget::Build(styleRow, 30);
    // As in CardRow, the place that Build chose is overwritten: here the stars hang from the right
    // end of the row, opposite the style name.
    widget->myStarWidget->GetObject().GetComponent<ui::RectTransform>()->SetAnchors({1, 0.5f}, {1, 0.5f});
    widget->myStarWidget->GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({-84, 0});
    ui::TextStyle body = Style(SANS, 28, SLATE);
    // Set on a copy of the style, so that only the description breaks into lines.
    body.wrap = true;
    widget->myDescriptionText = column.Text(body, "").Size(CARD_WIDTH - 56, 130);
    ui::Builder buttons = column.Node("Upgrade").Size(CARD_WIDTH - 56, 96);
    widget->myButtonContainer = buttons.ObjectRef();
    ui::Builder upgrade = buttons.Button(SecondaryButton(), "Upgrade").Name("OnUpgradeButtonClicked").Stretch();
    // On the narrow card the label stands at the left, clear of the price at the right.
    for (auto& text : upgrade.Get().GetComponentsInChildren<ui::Text>(true))
        if (text->GetText() == "Upgrade") {
            // The label is found by its caption. If the caption passed to the button above is
            // changed, the comparison must change with it, or the label silently stays centred
            // under the price.
            text->SetAlignment(ui::Anchor::MiddleLeft);
            text->GetObject().SetLocalPosition(text->GetObject().LocalPosition() + Vec3(6, 0, 0));
        }
    widget->myUpgradeButton = upgrade.Component<ui::Button>();
    ui::Builder cost = upgrade.Node("Cost").Anchor("MiddleRight").Position(-22, 0).Size(100, 60);
    cost.Row(4, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    cost.Icon(icon::TOKENS, 30, COIN_TOKENS.bottom);
    // Added to the button itself and linked to the price text, so that the card can set the price
    // through one component.
    auto price = upgrade.Get().AddComponent<ButtonWithPrice>();
    price->myPriceText = cost.Text(Style(SANS_BOLD, 28, VELLUM), "5").Size(56, 60);
    widget->myUpgradeButtonWithPrice = price;
    widget->myHuman = Assets().human;
    // The card has no caller that feeds it items; it is tied to the shared highlighted cell
    // instead.
    widget->myHighlightedEquippableItemElement = Assets().highlighted;
    return widget;
}

Ref<StyleRequirementWidget> RequirementBanner(ui::Builder& root) {
    // Over the outfit card, clear of the character's face.
    ui::Builder banner = root.Box(CardBox(), "StyleRequirement")
                             .Anchor("LowerRight")
                             .Position(-MARGIN, CARD_BOTTOM_Y + CARD_HEIGHT + 20)
                             .Size(CARD_WIDTH, 150)
                             .Active(false);
    // The banner is built inactive with sample text. ClosetMenu::Opening switches it on and sets
    // its target when a story asks for a style.
    auto widget = banner.Get().AddComponent<StyleRequirementWidget>();
    widget->myStyleText =
        banner.Text(Centered(Caps(SLATE, 26)), "FORMAL").Anchor("UpperCenter").Position(0, -34).Size(360, 40);
    widget->myCurrentOutfitStarWidget = StarWidget::Build(banner, 44);
    // Moves the stars below the style name; Build had already placed them.
    widget->myCurrentOutfitStarWidget->GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -20});
    widget->myHuman = Assets().human;
    return widget;
}

// ---------------------------------------------------------------- the rig

Ref<HumanPreviewCamera> PreviewRig(Object& root, const Ref<UIPointerListener>& listener) {
    // The zoom node and the camera are both children of the rig, side by side: neither moves the
    // other by itself.
    Ref<Object> rig = Object::Create("PreviewRig", root.SelfRef());
    Ref<Object> zoom = Object::Create("ZoomRig", rig);
    Ref<Object> cameraObject = Object::Create("PreviewCamera", rig);
    auto camera = cameraObject->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(PREVIEW_FOV);
    camera->SetBackground(PAGE_TOP);
    // All layers except the UI one: the bit of that layer is cleared, so the camera does not draw
    // the screen that lies over its picture.
    camera->SetCullingMask(layers::ALL & ~(1u << layers::UI));
    auto preview = rig->AddComponent<HumanPreviewCamera>();
    preview->myPreviewEventListener = listener;
    // The shared panel size, the same asset the hub and the appearance editor use.
    preview->myResizeValue = Assets().panelSize;
    preview->mySafeAreaTopOffset = CustomizationAssets::SafeAreaTop();
    preview->myCamera = camera;
    preview->myCameraTransform = cameraObject;
    preview->myCameraRigRoot = rig;
    preview->myCameraZoomRig = zoom;
    preview->myHuman = Assets().human;
    preview->myHorizontalLensShift = FIGURE_SHIFT;
    using C = ECustomizationCategory;
    // The whole figure for the clothes, from below the HUD to the sheet; the head for hats and glasses.
    // The shift lifts the figure into the picture above the sheet, and a taller screen keeps it there.
    for (C c : {C::Owned, C::Top, C::Bottom, C::OnePiece, C::Shoes})
        preview->myCameraData.push_back({c, 0.92f, {-10.5f, -11.6f}, {0.228f, 0.25f}});
    // With the five entries above, each of the seven tabs in TABS now has a framing. A new
    // category needs an entry here as well.
    for (C c : {C::Hat, C::Glasses}) preview->myCameraData.push_back({c, 1.62f, {-3.2f, -3.9f}, {0.21f, 0.29f}});
    // The strips covered at the top and at the bottom. The bottom one adds the navigation bar to
    // the sheet, so the figure is framed in the part of the screen that stays free between them.
    preview->myFrameBand = {HUD_HEIGHT, SHEET_HEIGHT + NAV_HEIGHT};
    // The character stands in a lit arch before a panelled wall, the closet's own alcove.
    PreviewBackdrop::Arch(rig, Vec3(0), 0.6f, 0.92f);
    PreviewBackdrop::Wall(rig, Vec3(0), 1.1f);
    auto lighting = rig->AddComponent<HumanPreviewLighting>();
    // The lights are given the camera's object and the same character as the preview, so all three
    // refer to one scene.
    lighting->myCameraTransform = cameraObject;
    lighting->myHuman = Assets().human;
    lighting->myLightSettings = PreviewLight();
    return preview;
}

// ---------------------------------------------------------------- the closet

constexpr customization::TabRow TABS[] = {
    {ECustomizationCategory::Owned, "hanger", "Owned"},
    {ECustomizationCategory::Top, "tshirt-crew", "Tops"},
    {ECustomizationCategory::Bottom, "human-male", "Bottoms"},
    {ECustomizationCategory::OnePiece, "human-female", "Dresses"},
    // The icon font has no shoe and no brimmed hat: the nearest it offers.
    {ECustomizationCategory::Shoes, "walk", "Shoes"},
    {ECustomizationCategory::Hat, "school", "Hats"},
    {ECustomizationCategory::Glasses, "glasses", "Glasses"},
};


// Builds the screen from back to front, because later siblings cover earlier ones: the preview
// area, the sheet, the cards, and last the filter panel, which is moved to the front. The parts
// are wired to each other as they appear, so a part must exist before the one that refers to it.
void BuildClosetMenu(Object& root) {
    MakeScreenCanvas(root);
    auto menu = root.AddComponent<ClosetMenu>();
    ui::Builder r(root.SelfRef(), Look());
    ui::Builder area = r.Node("PreviewArea").Stretch();
    // Covers the whole screen without being seen, so that drags anywhere beside the sheet and
    // cards reach the listener.
    area.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    auto listener = area.Get().AddComponent<UIPointerListener>();

    // Kept inactive, so the template cell is never seen; the placeholder template holds a
    // reference to it.
    ui::Builder templates = r.Node("Templates").Active(false);
    Ref<Object> element = ElementTemplate(templates);
    Ref<Object> placeholder = PlaceholderTemplate(templates, element);

    ui::Builder sheet = ui::Builder(root.SelfRef(), Look()).Box(SheetBox(), "Sheet");
    // Taller by RADIUS_SHEET and pushed down by the same amount: the rounded lower corners fall
    // below the edge and 860 units stay visible.
    BottomStrip(sheet, SHEET_HEIGHT + RADIUS_SHEET, -RADIUS_SHEET);
    ui::Builder tabView = sheet.Node("Tabs");
    TopStrip(tabView, TAB_HEIGHT, 18);
    tabView.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    // Clipped because the tabs can be wider than the sheet: seven of 146 make 1022 units before
    // the padding is added.
    tabView.Clip();
    ui::Builder tabs = tabView.Node("Content").Anchor("StretchLeft");
    tabs.Rect().SetPivot({0, 0.5f});
    // The strip's width is fitted to its tabs, which gives the scroll view something to scroll
    // when they do not fit.
    tabs.Row(0).ControlChildren(false, false).Padding(ui::Padding{GAP_SMALL, GAP_SMALL, 0, 0}).Fit(true, false);
    auto tabScroll = tabView.Get().AddComponent<ScrollRectEx>();
    tabScroll->SetContent(tabs.Component<ui::RectTransform>());
    tabScroll->SetAxes(true, false);

    // The item bar takes the tabs' place while an item is highlighted.
    ui::Builder bar = sheet.Node("ItemBar").Active(false);
    TopStrip(bar, ITEM_BAR_BUTTON_HEIGHT, 30);
    bar.Rect().SetSizeDelta({-2 * MARGIN, ITEM_BAR_BUTTON_HEIGHT});
    // The visible buttons share the bar's width equally, so hiding Purchase or Wear gives its room
    // to the others.
    bar.Row(GAP, ui::Anchor::MiddleCenter).ControlChildren(true, false).ExpandChildren(true, false);
    ui::Builder cancel =
        bar.Button(QuietButton(true), "Cancel").Name("OnCancelButtonClicked").Prefer(-1, ITEM_BAR_BUTTON_HEIGHT);
    ui::Builder purchase =
        bar.Button(PrimaryButton(), "Purchase").Name("OnPurchaseButtonClicked").Prefer(-1, ITEM_BAR_BUTTON_HEIGHT);
    // The label stands left of the price capsule rather than centred under it.
    for (auto& text : purchase.Get().GetComponentsInChildren<ui::Text>(true))
        if (text->GetText() == "Purchase") {
            // Found by caption, as on the item card: the text compared must stay equal to the one
            // passed to the button.
            text->SetAlignment(ui::Anchor::MiddleLeft);
            text->GetObject().SetLocalPosition(text->GetObject().LocalPosition() + Vec3(-60, 0, 0));
        }
    ui::Builder capsule = purchase.Box(Fill(NIGHT, 30), "Price").Anchor("MiddleRight").Position(-24, 0).Size(170, 60);
    capsule.Icon(icon::GEMS, 34, COIN_GEMS.top).Anchor("MiddleLeft").Position(34, 0);
    // The 64 units on the left keep the number clear of the gem icon.
    ui::Builder priceText = capsule.Text(Style(SANS_BOLD, 32, VELLUM), "200").Stretch(64, 0, 10, 0);
    ui::Builder wear =
        bar.Button(PrimaryButton(), "Wear").Name("OnWearButtonClicked").Prefer(-1, ITEM_BAR_BUTTON_HEIGHT);

    ui::Builder rule = sheet.Box(Fill(SEAM), "Rule");
    // Two units high, between the tabs and the filter bar.
    TopStrip(rule, 2, TAB_HEIGHT + 22);
    CustomizationFiltering* filterBar = FilterBar(sheet, r).Get();
    // The top inset adds up what lies above: the tabs, 26 units, the filter bar and 8 more of
    // space. At the bottom, RADIUS_SHEET makes up for the hidden part of the sheet and leaves 12
    // units visible.
    ui::Builder panel =
        sheet.Node("Sections").Stretch(MARGIN, RADIUS_SHEET + 12, MARGIN, TAB_HEIGHT + 26 + FILTER_HEIGHT + 8);

    auto nav = sheet.Get().AddComponent<CustomizationNavigation>();
    // The tabs' container and the item bar are handed over separately, since the two take turns in
    // the same place.
    nav->myNavElementsContainerObject = tabView.ObjectRef();
    nav->myInitialCategory = ECustomizationCategory::Owned;
    nav->mySelectItemCommand = Assets().selectItem;
    nav->myOutfitController = Assets().outfit;
    // Tabs are made in the order of TABS, so that table decides both their places and their order
    // in the navigation.
    for (const TabRow& row : TABS) nav->myNavigationElements.push_back(NavTab(tabs, row, CLOSET_TAB_WIDTH));
    nav->myItemPreviewOptionsContainer = bar.ObjectRef();
    nav->myItemPreviewCancelButton = cancel.Component<ui::Button>();
    nav->myItemPreviewPurchaseButton = purchase.Component<ui::Button>();
    nav->myItemPreviewPurchasePriceText = priceText.Component<ui::Text>();
    nav->myItemPreviewWearButton = wear.Component<ui::Button>();

    using C = ECustomizationCategory;
    // One grid for the chosen category, and a shelf per category of owned things.
    ui::Builder single = panel.Node("EquippableItemSection").Stretch().Active(false);
    // One grid serves six categories and is refilled when the tab changes, so only the owned
    // section needs several grids.
    auto section = single.Get().AddComponent<EquippableItemSection>();
    section->myEquippableItemWidget = Grid(single, "Grid", placeholder, nav, listener, false, -1).grid;
    // Both sections point to the same filter bar, which therefore belongs to neither of them.
    section->myFilterBarObject = filterBar->ObjectRef();
    section->myUseFilterBar = true;
    ui::Builder owned = panel.Node("OwnedEquippableItemsSection").Stretch().Active(false);
    // The shelves stand in a column that scrolls up and down, while each shelf scrolls sideways on
    // its own.
    ui::Builder shelves = owned.Scroll(true, GAP);
    auto ownedSection = owned.Get().AddComponent<OwnedEquippableItemsSection>();
    ownedSection->myFilterBarObject = filterBar->ObjectRef();
    ownedSection->myUseFilterBar = true;
    // The cell, the 48 units that Grid leaves for the title, and the room for the shadow below.
    // The 48 must stay equal to the inset in Grid, or the cells are cut.
    const float shelf = ITEM_CELL.y + 48 + CELL_SHADOW_ROOM;
    // The name is used twice by Grid: for the node and as the title the player reads, hence the
    // capitals.
    ownedSection->myTopWidget = Grid(shelves, "TOPS", placeholder, nav, listener, true, shelf).grid;
    ownedSection->myBottomWidget = Grid(shelves, "BOTTOMS", placeholder, nav, listener, true, shelf).grid;
    ownedSection->myOnePieceWidget = Grid(shelves, "DRESSES", placeholder, nav, listener, true, shelf).grid;
    ownedSection->myShoesWidget = Grid(shelves, "SHOES", placeholder, nav, listener, true, shelf).grid;
    ownedSection->myHatWidget = Grid(shelves, "HATS", placeholder, nav, listener, true, shelf).grid;
    ownedSection->myGlassesWidget = Grid(shelves, "GLASSES", placeholder, nav, listener, true, shelf).grid;
    // Says which section answers for which category. Each of the seven categories in TABS appears
    // exactly once.
    nav->mySections = {{{C::Owned}, ownedSection},
                       {{C::Top, C::Bottom, C::OnePiece, C::Shoes, C::Hat, C::Glasses}, section}};

    menu->myOutfitCardWidget = OutfitCard(r, listener);
    // The menu keeps no reference to this card, which works through the shared highlighted cell.
    ItemCard(r);
    menu->myStyleRequirementWidget = RequirementBanner(r);
    // The open filter panel covers the cards too.
    if (filterBar->myFilterPanelObject) filterBar->myFilterPanelObject->SetAsLastSibling();
    // The same asset the widgets were given above, so when ClosetMenu::Opening sets its value,
    // every one of them sees the character.
    menu->myHuman = Assets().human;
    menu->myOutfit = Assets().outfit;
    menu->myHumanPreviewCamera = PreviewRig(root, listener);
    // The navigation gets the preview camera last, because the rig is only built once the menu
    // exists.
    nav->myHumanPreviewer = menu->myHumanPreviewCamera;
    // Stays hidden after building; ClosetMenu::Opening shows it once the character is parked.
    root.SetActive(false);
}

// ---------------------------------------------------------------- the photo booth

void BuildPhotoBooth(Object& root) {
    // The canvas is set up first, as the button, watermark and flash are laid out inside it.
    MakeScreenCanvas(root);
    root.AddComponent<ui::Canvas>(); // keeps the canvas when the hub reparents it
    ui::Builder r(root.SelfRef(), Look());
    auto booth = root.AddComponent<PhotoBooth>();
    ui::Builder button = r.Button(PrimaryButton(), "")
                             .Name("PhotoButton")
                             .Anchor("LowerRight")
                             .Position(-MARGIN - 70, NAV_HEIGHT + 200)
                             .Size(140, 140);
    button.Icon("camera", 64, INK).Stretch();
    // The button is bound here directly, whereas the closet's buttons are handed to components as
    // references.
    button.Component<ui::Button>()->onClick.Bind(booth, &PhotoBooth::PressPhotoButton);
    // Starts hidden; the booth gets the reference with which to show it.
    ui::Builder watermark = r.Node("Watermark").Anchor("LowerCenter").Position(0, 140).Size(700, 90).Active(false);
    watermark.Text(Centered(Style(SERIF_ITALIC, 64, VELLUM.WithAlpha(0.8f))), "Halvarmoor").Stretch();
    booth->myWatermarkObject = watermark.ObjectRef();
    ui::Builder flash = r.Box(Fill(Color::White()), "Flash").Stretch();
    // White but fully transparent, so nothing is seen until the booth raises the alpha.
    flash.Get().GetComponent<ui::Image>()->SetColor({1, 1, 1, 0});
    // The flash covers the whole screen and lies in front of the photo button: if it caught the
    // pointer, the button could not be pressed.
    flash.Get().GetComponent<ui::Image>()->SetRaycastTarget(false);
    booth->myScreenFlash = flash;
}

} // namespace

// Gives code outside this unit the very set that the widgets were wired with, building it if no
// template has asked for it yet.
ClosetAssets& ClosetAssets::Shared() { return Assets(); }

// Has to run before either screen is asked for by name. "ClosetMenu" is also the id that the
// ClosetMenu constructor sets.
void RegisterClosetTemplates() {
    Templates::Register("ClosetMenu", &BuildClosetMenu);
    Templates::Register("PhotoBooth", &BuildPhotoBooth);
}
