// The HUD and the store, built in code. The HUD's bar holds the menu button, tickets with their
// countdown, gems and style tokens and the tray button; the tray below it holds the four charms.
// The store is a scroll view of seven sections of tiles, in the order its sections are numbered.

#include "customization/closet/StyleWidget.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/StateAnimator.h"
#include "engine/ui/text/Text.h"
#include "menus/StarWidget.h"
#include "menus/Widgets.h"
#include "online/economy/PurchaseConfig.h"
#include "shell/screens/ScreenKit.h"
#include "shell/screens/developer/DebugOverlay.h"
#include "shell/screens/hud/AdButton.h"
#include "shell/screens/hud/Hud.h"
#include "shell/screens/hud/StoreMenu.h"

using namespace theme;
using namespace screenkit;

namespace {

/// A night capsule on the counter colour: coin, amount, and for tickets the countdown.
Ref<CurrencyElement> Counter(ui::Builder& row, const Ref<Hud>& hud, void (Hud::*onTap)(), std::string_view coin,
                             std::string name, float width, Ref<ui::Text>* timer = nullptr) {
    // The button gets an empty label; its contents are added as children instead: the coin, the
    // amount and, when `timer` is given, the countdown text. BuildHud stores the returned element
    // in the matching field of the Hud.
    ui::ButtonStyle style;
    style.box = Fill(COUNTER, 40);
    style.box.edgeWidth = 2;
    style.box.edgeColor = EDGE;
    style.height = 80;
    style.pressScale = PRESS_SCALE;
    ui::Builder b = row.Button(style, "").Name(std::move(name)).Size(width, 80).Prefer(width, 80);
    // A tap calls the given Hud method on `hud`, so the Hud component has to exist before its
    // first counter is built.
    b.Component<ui::Button>()->onClick.Bind(hud, onTap);
    ui::Builder content = b.Node("Content").Stretch(8, 0, 20, 0);
    // With child control off, the row only places the coin and the texts; their widths are the
    // ones set below and have to fit the capsule by themselves.
    content.Row(10, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    ui::Builder image = CoinImage(content, coin, 64);
    // The amount gets what the coin and insets leave over. At width 230 it is 120 wide: coin 64,
    // gap 10 and text 120 make 194, inside the 202 left by the insets of 8 and 20.
    ui::Builder amount = content.Text(Style(SANS_BOLD, 36, VELLUM), "0").Name("Amount").Size(width - 110, 60);
    amount.Component<ui::Text>()->SetWrap(false);
    if (timer) {
        // With a countdown the amount is cut to 60 units and the time takes width - 170, which is
        // 110 for the 280-wide ticket counter.
        amount.Size(60, 60);
        ui::Builder t = content.Text(Style(SANS, 28, MIST, ui::Anchor::MiddleRight), "").Name("TicketTime");
        t.Size(width - 170, 60);
        // The countdown stays on one line; a narrow counter shrinks it rather than break it.
        t.Component<ui::Text>()->SetWrap(false);
        t.Component<ui::Text>()->SetBestFit(true, 16);
        *timer = t.Component<ui::Text>();
    }
    // The element sits on the button's own object, and so does the animator added below, so the
    // pulse scales the whole capsule and not just the number.
    auto element = b.Get().AddComponent<CurrencyElement>();
    element->myCurrencyText = amount.Component<ui::Text>();
    element->myImage = image.Component<ui::Image>();
    element->myCoinAddClip = Sound("SFX/UI/CurrencyAdded");
    auto animator = b.Get().AddComponent<ui::StateAnimator>();
    auto& pulse = animator->AddState("CurrencyAdded");
    ui::StateAnimator::Track grow;
    grow.property = ui::StateAnimator::Property::Scale;
    grow.duration = 0.3f;
    // The curve rises to 1 at 35% of the 0.3 s, about 0.1 s in, and falls back to 0. The counter
    // thus swells from 1 to 1.08 and ends at its resting size; a curve ending above 0 would leave
    // it enlarged.
    grow.curve = Curve({{0, 0}, {0.35f, 1}, {1, 0}});
    grow.from = Vec4(1);
    grow.to = Vec4(1.08f);
    pulse.tracks.push_back(grow);
    element->myAnimator = animator;
    // The rising "+" icon: a small coin that pops in above the counter.
    ui::Builder icon = image.Node("AddedValueIcon").Size(30, 30).Active(false);
    // The icon stays inactive because it serves as a template for the rising icons, not as one
    // that is shown itself. Its picture is a child, and that child's rectangle is the one the
    // FadingIcon is given to move.
    auto fading = icon.Get().AddComponent<FadingIcon>();
    ui::Builder glyph =
        icon.Image(io::Resources::Load<ui::Sprite>("UI/Coins/" + std::string(coin)), "Picture").Size(30, 30);
    fading->myRectElements = {glyph.Component<ui::RectTransform>()};
    // Handed over as a plain object, since the counter's field holds the template object and not
    // its FadingIcon component.
    element->myAddedValueIcon = icon.ObjectRef();
    return element;
}

/// A band across the full width of its parent, pinned to the top or bottom edge.
ui::Builder Band(ui::Builder band, const char* edge, float height) {
    // The anchor is set first because it gives the size its meaning: on an edge stretched across
    // the parent, a width of 0 means no difference from the parent's width, while the height is
    // absolute.
    band.Anchor(edge);
    band.Rect().SetSizeDelta({0, height});
    // The same height is given to a parent layout as the preferred one; -1 leaves the width
    // without a preference.
    band.Prefer(-1, height);
    return band;
}

// Takes the bare picture name and adds the folder, so "menu" loads "UI/Hud/menu".
ui::SpritePtr HudPicture(const char* name) { return io::Resources::Load<ui::Sprite>(std::string("UI/Hud/") + name); }

/// A clear tap area of the minimum size around a 64-unit picture.
ui::Builder IconButton(ui::Builder& row, const char* picture, std::string name, Ref<ui::Image>& image) {
    // The box is invisible but still takes taps, which makes the whole TAP_MIN square respond and
    // not just the picture. `image` is an output: the caller passes it to the two-state handler,
    // which swaps its texture.
    ui::Builder b = row.Box(Fill(Color::Clear()), std::move(name)).Size(TAP_MIN, TAP_MIN).Prefer(TAP_MIN, TAP_MIN);
    image = b.Image(HudPicture(picture), "Picture").Size(64, 64).Anchor("MiddleCenter").Component<ui::Image>();
    // The picture must not catch the tap itself, or it would be hit in place of the box that
    // carries the button and the handler.
    image->SetRaycastTarget(false);
    // A plain button beside the two-state handler: it presses like every control and is one to a
    // driver; the handler on the same object still takes the click.
    auto button = b.Get().AddComponent<ui::Button>();
    // The clear box is the target graphic, so the press effect belongs to the whole control and
    // not to the picture alone.
    button->SetTargetGraphic(b.Component<ui::Image>());
    button->SetPressScale(PRESS_SCALE);
    return b;
}

// Builds three things side by side under the safe area: the tray frame with the bar, the style
// meter and the developer overlay with its bug form. The order matters in places: the Hud
// component comes before everything that binds to it, and the resizer is wired last, once the Hud
// and the container exist.
void BuildHud(Object& root) {
    ui::Builder canvas = MakeCanvas(root, HUD_ORDER);
    ui::Builder safe = canvas.Safe();
    // The tray container: its bottom edge slides from 100 (closed: only the bar shows) to 0.
    ui::Builder frame = Band(safe.Node("Tray"), "StretchTop", HUD_HEIGHT + TRAY_HEIGHT);
    // The pivot at the top edge keeps the frame hanging from the top of the safe area. The frame
    // has the height of the open HUD and does not change; only the container inside it moves.
    frame.Rect().SetPivot({0.5f, 1});
    auto resizer = frame.Get().AddComponent<HudResizer>();
    // The bottom inset of TRAY_HEIGHT is the closed state: it leaves the container exactly
    // HUD_HEIGHT tall. The clip cuts off whatever reaches past that edge.
    ui::Builder container = frame.Node("Container").Stretch(0, TRAY_HEIGHT, 0, 0).Clip();
    // The row is pinned to the container's bottom edge, so it travels down with that edge as the
    // tray opens and needs no animation of its own.
    ui::Builder tray = Band(container.Box(Fill(PINE), "TrayRow"), "StretchBottom", TRAY_HEIGHT);
    tray.Rect().SetPivot({0.5f, 0});
    tray.Row(GAP, ui::Anchor::MiddleCenter).ControlChildren(false, false).Padding(ui::Padding::Sym(MARGIN, 0));
    // The bar is pinned to the top edge and so stays put while the container grows. It is added
    // after the tray row, which lets it lie over the row when the tray is closed.
    ui::Builder bar = Band(container.Box(Fill(BAR), "Bar"), "StretchTop", HUD_HEIGHT);
    bar.Rect().SetPivot({0.5f, 1});
    // The menu and tray buttons hold the corners; the counters sit in a centred row between them.
    ui::Builder row = bar.Node("TopRow").Stretch(12 + TAP_MIN, 0, 12 + TAP_MIN, 0);
    // The inset on both sides is 12 plus TAP_MIN, the exact room a corner button takes up, so a
    // counter in this row cannot slide under one as long as the row itself fits.
    row.Row(12, ui::Anchor::MiddleCenter).ControlChildren(false, false);

    // The Hud lives on the container, not on the root. Everything below binds its callbacks to
    // this component.
    auto hud = container.Get().AddComponent<Hud>();
    Ref<ui::Image> menuPicture;
    ui::Builder menuButton = IconButton(bar, "menu", "OpenOptionsMenu", menuPicture);
    menuButton.Anchor("MiddleLeft");
    menuButton.Rect().SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, the position names the button's centre: half of TAP_MIN plus
    // 12 puts its left edge 12 units from the bar's edge, and the press effect shrinks it towards
    // its centre.
    menuButton.Position(12 + TAP_MIN / 2, 0);
    // One button, two states: each has its own texture and its own callback, the first opening the
    // options and the second going back.
    auto hamburger = menuButton.Get().AddComponent<HamburgerButton>();
    hamburger->myImage = menuPicture;
    hamburger->myHamburgerTexture = HudPicture("menu");
    hamburger->myBackTexture = HudPicture("back");
    hamburger->HamburgerOnClick.Bind(hud, &Hud::OpenOptionsMenu);
    hamburger->BackOnClick.Bind(hud, &Hud::BackHamburgerPressed);
    hud->myHamburgerButton = hamburger;

    // Only the tickets pass a timer, so Counter writes the countdown text straight into the Hud's
    // field. Each counter's object is named after the method its tap calls.
    hud->myTickets =
        Counter(row, hud, &Hud::TicketPanelClicked, "tickets", "TicketPanelClicked", 280, &hud->myTicketTimeText);
    hud->myGems = Counter(row, hud, &Hud::GemPanelClicked, "gems", "GemPanelClicked", 230);
    hud->myStyleTokens = Counter(row, hud, &Hud::StyleTokenPanelClicked, "tokens", "StyleTokenPanelClicked", 200);
    Ref<ui::Image> trayPicture;
    ui::Builder trayButton = IconButton(bar, "trayClose", "ToggleTray", trayPicture);
    trayButton.Anchor("MiddleRight");
    trayButton.Rect().SetPivot({0.5f, 0.5f});
    // Mirror image of the menu button: measured from the right edge, the offsets are negative.
    trayButton.Position(-12 - TAP_MIN / 2, 0);
    auto inventory = trayButton.Get().AddComponent<InventoryButton>();
    inventory->myImage = trayPicture;
    inventory->myOpenTexture = HudPicture("trayOpen");
    inventory->myCloseTexture = HudPicture("trayClose");
    // This tap goes to the resizer directly and not through the Hud, because the resizer owns the
    // open state and the slide.
    inventory->OnClick.Bind(Ref<HudResizer>(resizer), &HudResizer::ToggleTray);
    hud->myInventoryButton = inventory;

    // The charm counters go into the tray row and not the bar, so they can be seen and tapped only
    // while the tray is open.
    hud->myCharmsRomantic =
        Counter(tray, hud, &Hud::RomanticCharmPanelClicked, "romantic", "RomanticCharmPanelClicked", 200);
    hud->myCharmsEmpathetic =
        Counter(tray, hud, &Hud::EmpatheticCharmPanelClicked, "empathetic", "EmpatheticCharmPanelClicked", 200);
    hud->myCharmsBold = Counter(tray, hud, &Hud::BoldCharmPanelClicked, "bold", "BoldCharmPanelClicked", 200);
    hud->myCharmsBrash = Counter(tray, hud, &Hud::BrashCharmPanelClicked, "brash", "BrashCharmPanelClicked", 200);
    // The row's rectangle and the bar's object are kept so that the Hud can reach the layout and
    // the background on their own.
    hud->myTopRow = row.Component<ui::RectTransform>();
    hud->myBackgroundImage = bar.ObjectRef();

    // The style meter of a story: the style's name over the outfit's stars, centred under the bar.
    ui::Builder meter = safe.Node("StyleWidget").Anchor("UpperCenter").Position(0, -(HUD_HEIGHT + 16));
    // The meter is a child of the safe area and not of the container, whose clip would cut it off
    // below the bar.
    meter.Size(420, 130);
    // Pivoted at its top, the meter hangs with its upper edge 16 units under the bar, whatever its
    // height.
    meter.Rect().SetPivot({0.5f, 1});
    auto style = meter.Get().AddComponent<StyleWidget>();
    ui::Builder content = meter.Box(Fill(SCRIM, 40), "Content").Stretch();
    ui::Builder label = content.Text(Style(SANS_BOLD, 30, VELLUM, ui::Anchor::MiddleCenter), "").Name("StyleLabel");
    label.Anchor("UpperCenter").Position(0, -10).Size(400, 44);
    ui::Builder starRow = content.Node("Stars").Anchor("LowerCenter").Position(0, 14).Size(400, 60);
    starRow.Rect().SetPivot({0.5f, 0});
    // The star widget fills the row it is given; the style widget keeps the reference so that it
    // can set the rating.
    Ref<StarWidget> stars = StarWidget::Build(starRow, 56);
    style->myContent = content.ObjectRef();
    style->myStyleLabel = label.Component<ui::Text>();
    style->myCurrentStarWidget = stars;
    // Both the content and, below, its parent start inactive. An object shows only when its
    // parents are active too, so both have to be switched on before the meter appears.
    content.Active(false);
    hud->myStyleWidget = style;
    meter.Active(false);

    // The developer overlay: stage and frame rate under the bar, story rows and buttons in a story.
    ui::Builder overlay = safe.Box(Fill(SCRIM), "DebugOverlay").Anchor("UpperLeft").Position(12, -(HUD_HEIGHT + 12));
    overlay.Rect().SetSize({520, 300}); // no preferred height: the fitter sizes it to the rows shown
    // With the pivot in the upper left corner, a change of height made by the fitter moves only
    // the lower edge, and the panel keeps its place under the bar.
    overlay.Rect().SetPivot({0, 1});
    overlay.Column(4, ui::Anchor::UpperLeft).Padding(ui::Padding::All(16)).ControlChildren(true, false);
    overlay.Fit(false, true); // the story rows show only in a story
    // Only its buttons take taps: the screens' own controls under the panel stay in reach.
    overlay.Component<ui::Image>()->SetRaycastTarget(false);
    auto debug = overlay.Get().AddComponent<DebugOverlay>();
    // Adds one text row of fixed height to the panel and returns its text component, which the
    // overlay keeps to rewrite. `storyLine` does the same inside the story block.
    auto line = [&](const char* name) {
        return overlay.Text(Style(SANS, 26, MIST), "").Name(name).Height(34).Prefer(-1, 34).Component<ui::Text>();
    };
    debug->myBuildText = line("Build");
    debug->myFpsText = line("Fps");
    debug->myDeltaText = line("Delta");
    // The story rows share one parent, so a single switch shows or hides them all. Its 180 units
    // hold three lines of 34, the 64-high buttons and three gaps of 4, which is 178; a further row
    // needs a larger height here.
    ui::Builder story = overlay.Node("InGameStuff").Height(180).Prefer(-1, 180);
    story.Column(4, ui::Anchor::UpperLeft).ControlChildren(true, false);
    auto storyLine = [&](const char* name) {
        return story.Text(Style(SANS, 26, VELLUM), "").Name(name).Height(34).Prefer(-1, 34).Component<ui::Text>();
    };
    debug->myChapterText = storyLine("Chapter");
    debug->mySceneText = storyLine("Scene");
    debug->myNodeText = storyLine("Node");
    ui::Builder buttons = story.Node("Buttons").Height(64).Prefer(-1, 64);
    buttons.Row(8, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    // The quiet button is reduced in height, label size and padding so that four of them can share
    // one row.
    ui::ButtonStyle small = QuietButton(false);
    small.height = 64;
    small.label.size = 24;
    small.padding = ui::Padding::Sym(8, 0);
    // `actions` and `words` are read by the same index in the loop below, so a new button needs an
    // entry at the same place in both. The first half of each pair becomes the object's name, the
    // second the method to call.
    const std::pair<const char*, void (DebugOverlay::*)()> actions[] = {
        {"NextButtonPressed", &DebugOverlay::NextButtonPressed},
        {"AttemptCompletionPressed", &DebugOverlay::AttemptCompletionPressed},
        {"BugButtonPressed", &DebugOverlay::BugButtonPressed},
        {"OpenCheatMenu", &DebugOverlay::OpenCheatMenu}};
    const char* words[] = {"Skip", "Finish", "Bug", "Cheats"};
    for (size_t i = 0; i < std::size(actions); ++i) {
        ui::Builder b = buttons.Button(small, words[i]).Name(actions[i].first).Size(118, 64);
        b.Component<ui::Button>()->onClick.Bind(debug, actions[i].second);
    }
    debug->myInGameStuff = story.ObjectRef();
    // The bug form, shown by the overlay's bug button.
    ui::Builder form = safe.Box(SheetBox(), "BugSubmitOverlay").Anchor("MiddleCenter").Size(DIALOG_WIDTH, 560);
    form.Column(GAP, ui::Anchor::UpperCenter).Padding(ui::Padding::All(48)).ControlChildren(true, false);
    // The form is its own component with its own fields. The overlay gets only the form's object,
    // to show it, and the send button calls the form directly.
    auto bug = form.Get().AddComponent<BugSubmitOverlay>();
    form.Text(Section(INK), "Report a bug").Height(90).Prefer(-1, 90);
    // The list of books starts empty, with index 0 as the selection.
    bug->myBookDropDown = form.Dropdown({}, 0).Name("Book").Component<ui::Dropdown>();
    bug->myTextField = form.Input("What went wrong?").Name("Summary").Component<ui::InputField>();
    ui::Builder submit = form.Button(PrimaryButton(), "Send").Name("SubmitBug");
    submit.Component<ui::Button>()->onClick.Bind(bug, &BugSubmitOverlay::SubmitBug);
    debug->mySubmitPanel = form.ObjectRef();
    // Form and overlay both start hidden. The form is a sibling of the overlay, not a child, so
    // the overlay's layout and fitter do not touch it and it can stand in the middle of the
    // screen.
    form.Active(false);
    hud->myDebugOverlay = debug;
    overlay.Active(false);

    // The resizer moves the container, although it sits on the frame around it.
    resizer->myContainerTransform = container.Component<ui::RectTransform>();
    resizer->myOpenSound = Sound("SFX/UI/CardIn");
    resizer->myCloseSound = Sound("SFX/UI/CardOut");
    // Opening starts fast and settles: 92% of the way is done at 0.6 of the time, which is 0.12 s
    // of a 0.2 s slide. Closing starts slower, with 30% done at 0.4. Both curves end at 1, so the
    // edge lands exactly on its final place.
    resizer->myOpenCurve = Curve({{0, 0}, {0.6f, 0.92f}, {1, 1}});
    resizer->myCloseCurve = Curve({{0, 0}, {0.4f, 0.3f}, {1, 1}});
    resizer->myHud = hud;
}

// ---------------------------------------------------------------- store

struct StoreSection {
    // The heading as first built; its text component is then registered with the labels under
    // `key`.
    const char* title;
    // Used twice: as the name of the section's object and as the key of its heading text.
    const char* key;
    const char* coin;
    // These ids have to match the products of StoreMenu or of the purchase manager; a tile whose
    // id neither knows gets no price and no tap handler.
    std::vector<std::string> ids;
};

// Builds one tile: `stack` coins side by side, the quantity and the price. `pack` marks a product
// bought with money, which gets a gilt price plate without a gem picture; the others show a gem
// beside the cost.
void Tile(ui::Builder& grid, const std::string& id, const char* coin, int stack, bool pack) {
    ui::ButtonStyle style;
    style.box = Vertical(MOSS, PINE, RADIUS_TILE);
    style.box.edgeWidth = 2;
    style.box.edgeColor = EDGE;
    style.height = STORE_TILE.y;
    style.pressScale = PRESS_SCALE;
    ui::Builder tile = grid.Button(style, "").Name(id).Size(STORE_TILE.x, STORE_TILE.y);
    ui::Builder art = tile.Node("Art").Anchor("UpperCenter").Position(0, -30).Size(260, 150);
    for (int i = 0; i < stack; ++i) {
        // Coins shrink as the stack grows: one is 110 units wide, three are 90 each.
        ui::Builder c = CoinImage(art, coin, 110 - 10 * float(stack - 1));
        // Centres the stack: three coins land at -56, 0 and 56, with the middle one raised by 8. A
        // single coin lands at 0, 0.
        c.Anchor("MiddleCenter").Position((float(i) - float(stack - 1) / 2) * 56, float(i % 2) * 8);
    }
    ui::Builder quantity =
        tile.Text(Amount(VELLUM), "0").Name("Quantity").Anchor("UpperCenter").Position(0, -200).Size(280, 64);
    quantity.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    ui::Builder price = tile.Box(pack ? Vertical(GILT_TOP, GILT_BOTTOM, 30) : Fill(NIGHT, 30), "Price");
    price.Anchor("LowerCenter").Position(0, 30).Size(250, 64);
    price.Rect().SetPivot({0.5f, 0});
    ui::Builder content = price.Node("Content").Stretch();
    content.Row(8, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    if (!pack) CoinImage(content, "gems", 44);
    // Without the gem picture the text may take 220 units. With it, 44 for the gem, a gap of 8 and
    // 150 for the text make 202, inside the 250-wide plate.
    ui::Builder cost = content.Text(Style(SANS_BOLD, 32, pack ? INK : VELLUM, ui::Anchor::MiddleCenter), "0")
                           .Name("Cost")
                           .Size(pack ? 220 : 150, 60);
    auto item = tile.Get().AddComponent<StoreItem>();
    // The id is the only link between the tile and its product. StoreMenu::Start looks it up to
    // fill in the price and the quantity and to add the tap action, which is why none is bound
    // here.
    item->myProductId = id;
    item->myCost = cost.Component<ui::Text>();
    item->myQuantity = quantity.Component<ui::Text>();
    item->myButton = tile.Component<ui::Button>();
}

void BuildStore(Object& root) {
    auto menu = root.AddComponent<StoreMenu>();
    ui::Builder canvas = MakeCanvas(root, STORE_ORDER);
    Ref<SystemLabels> labels = root.AddComponent<SystemLabels>();
    canvas.Box(Vertical(PAGE_TOP, NIGHT), "Backdrop").Stretch();
    ui::Builder safe = canvas.Safe();
    // The insets keep the list between the navigation at the bottom and the HUD at the top.
    // StoreMenu::Awake removes them when the store has a parent object.
    ui::Builder area = safe.Node("Area").Stretch(0, NAV_HEIGHT, 0, HUD_HEIGHT);
    ui::Builder content = area.Scroll(true, GAP_LARGE);
    // The 400 units below the last section give the list extra room to scroll, so the sections
    // near the end can come further up when the store snaps to them.
    content.Get().GetComponent<ui::VerticalLayoutGroup>()->SetPadding(ui::Padding{MARGIN, MARGIN, GAP_MEDIUM, 400});
    // The sections in the order of the section index: gems, romantic, empathetic, bold, brash, style, tickets.
    const StoreSection sections[] = {
        {"Gems",
         "StoreGems",
         "gems",
         {"gem_pack_1", "gem_pack_2", "gem_pack_3", "gem_pack_4", "gem_pack_5", "gem_pack_6"}},
        {"Romantic charms",
         "StoreRomantic",
         "romantic",
         {"charm_romantic_pack_1", "charm_romantic_pack_2", "charm_romantic_pack_3"}},
        {"Empathetic charms",
         "StoreEmpathetic",
         "empathetic",
         {"charm_empathetic_pack_1", "charm_empathetic_pack_2", "charm_empathetic_pack_3"}},
        {"Bold charms", "StoreBold", "bold", {"charm_bold_pack_1", "charm_bold_pack_2", "charm_bold_pack_3"}},
        {"Brash charms", "StoreBrash", "brash", {"charm_brash_pack_1", "charm_brash_pack_2", "charm_brash_pack_3"}},
        {"Style tokens", "StoreStyle", "tokens", {"style_pack_1", "style_pack_2", "style_pack_3"}},
        {"Tickets", "StoreTickets", "tickets", {"ticket_pack_1", "ticket_pack_2", "ticket_pack_3"}}};
    // Each pass adds one child to `content`, so a section's place in the table is its child index.
    // StoreMenu::SnapTo scrolls by that index; reordering or inserting a section means changing
    // the numbers there as well.
    for (const StoreSection& s : sections) {
        // Rounds up to full rows of three: six ids give 8 / 3 = 2 rows, three ids give 5 / 3 = 1.
        int rows = int((s.ids.size() + 2) / 3);
        // 100 units are set aside for the heading part, and the rest is the grid: two rows and one
        // gap for the gems, one row and no gap for the other sections. The grid below gets this
        // height minus the same 100.
        float height = 100 + float(rows) * STORE_TILE.y + float(rows - 1) * GAP;
        ui::Builder section = content.Node(std::string(s.key)).Height(height).Prefer(-1, height);
        // Pivoted at its top edge, a section that the store snaps to shows its heading first.
        section.Rect().SetPivot({0.5f, 1});
        section.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(true, false).ExpandChildren(true, false);
        ui::Builder head = section.Node("Heading").Height(80).Prefer(-1, 80);
        head.Row(GAP, ui::Anchor::MiddleLeft).ControlChildren(true, false).ExpandChildren(false, false);
        CoinImage(head, s.coin, 52).Prefer(52, 52);
        ui::Builder title = head.Text(Section(VELLUM), s.title).Name("Title").Size(560, 80);
        title.Component<ui::Text>()->SetWrap(false);
        // The title is made as wide as its text plus 8, so that the rule can begin right after it.
        // Wrapping has to be off before this is measured.
        title.Prefer(title.Component<ui::Text>()->NativeSize().x + 8, 80);
        labels->Add(title.Component<ui::Text>(), s.key);
        // The rule runs from the title to the edge.
        head.Box(Fill(HAIRLINE), "Rule").Height(2).Prefer(10, 2).Flexible(1, -1);
        ui::Builder grid = section.Node("Tiles").Height(height - 100).Prefer(-1, height - 100);
        // The three columns here and the division by three in `rows` belong together; changing one
        // alone makes the section's height wrong.
        grid.Grid(STORE_TILE, {GAP, GAP}, 3);
        grid.Component<ui::GridLayoutGroup>()->SetChildAlignment(ui::Anchor::UpperCenter);
        bool packs = std::string(s.coin) == "gems";
        // Decides how many coins a tile shows. The six gem packs count 1, 2, 3 and start again for
        // the second row; the other sections simply count up.
        for (size_t i = 0; i < s.ids.size(); ++i)
            Tile(grid, s.ids[i], s.coin, packs ? 1 + int(i % 3) : 1 + int(i), packs);
    }
    // Looks up by name the scroll view that `Scroll` created inside the area. The store snaps
    // through this component.
    menu->myScrollRect = area.Get().Find("Scroll View")->GetComponent<ui::ScrollRect>();
    menu->myContentArea = area.Component<ui::RectTransform>();
    menu->myPurchaseClip = Sound("SFX/UI/Purchase");
    menu->myPurchaseFailedClip = Sound("SFX/UI/BadResult");
    // The store is built hidden; StoreMenu::MenuBegin activates it.
    root.SetActive(false);
}

// ---------------------------------------------------------------- ads and one gem pack

void BuildAdMenu(Object& root) {
    // The close button further down fetches this component from the root again, so it has to be
    // added first.
    root.AddComponent<AdMenu>();
    // Ten above the store's order, so the dialog lies over an open store.
    ui::Builder canvas = MakeCanvas(root, STORE_ORDER + 10);
    Ref<SystemLabels> labels = root.AddComponent<SystemLabels>();
    canvas.Scrim();
    ui::Builder card = canvas.Box(SheetBox(), "Card").Anchor("MiddleCenter").Size(DIALOG_WIDTH, 640);
    card.Column(GAP_MEDIUM, ui::Anchor::UpperCenter).Padding(ui::Padding::All(56)).ControlChildren(true, false);
    ui::Builder title = card.Text(Title(INK), "Free gems").Height(110).Prefer(-1, 110);
    title.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    labels->Add(title.Component<ui::Text>(), "FreeGemsTitle");
    ui::Builder amountPanel = card.Node("GemAmount").Height(120).Prefer(-1, 120);
    amountPanel.Row(GAP_SMALL, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    CoinImage(amountPanel, "gems", 96);
    ui::Builder amount = amountPanel.Text(Style(SANS_BOLD, 64, INK), "").Name("Amount").Size(200, 100);
    ui::Builder watch = card.Button(PrimaryButton(), "").Name("PlayAd");
    ui::Builder watchRow = watch.Node("Content").Stretch();
    watchRow.Row(GAP_SMALL, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    watchRow.Icon("play-circle", 52, INK);
    ui::Builder action = watchRow.Text(ButtonLabel(INK), "").Name("Action").Size(520, BUTTON_HEIGHT);
    // The ad button component shares the object with the plain button and receives the parts it
    // updates. The amount and the action text are built empty for it to fill.
    auto button = watch.Get().AddComponent<AdButton>();
    button->myGemAmountText = amount.Component<ui::Text>();
    button->myGemAmountPanel = amountPanel.ObjectRef();
    button->myRewardButton = watch.Component<ui::Button>();
    button->myRewardButtonEnhancer = watch.Get().AddComponent<ButtonEnhancer>();
    button->myActionText = action.Component<ui::Text>();
    ui::Builder close = card.Button(QuietButton(true), "Close").Name("Close");
    // The reference is turned into one to the base class, because `Close` is a method of Menu.
    close.Component<ui::Button>()->onClick.Bind(Ref<Menu>(root.GetComponent<AdMenu>()), &Menu::Close);
    // The button made its own label; it is found by the name "Text" so that it can be translated
    // like the title.
    labels->Add(close.Get().FindDeep("Text")->GetComponent<ui::Text>(), "CloseButton");
    root.SetActive(false);
}

// Same frame as the ad dialog, for a single gem pack. The menu component is given only the
// purchase button; no tap action is bound to it here.
void BuildPurchaseMenu(Object& root) {
    auto menu = root.AddComponent<PurchaseMenu>();
    ui::Builder canvas = MakeCanvas(root, STORE_ORDER + 10);
    canvas.Scrim();
    ui::Builder card = canvas.Box(SheetBox(), "Card").Anchor("MiddleCenter").Size(DIALOG_WIDTH, 560);
    card.Column(GAP_MEDIUM, ui::Anchor::UpperCenter).Padding(ui::Padding::All(56)).ControlChildren(true, false);
    Ref<SystemLabels> labels = root.AddComponent<SystemLabels>();
    ui::Builder title = card.Text(Title(INK), "A handful of gems").Height(110).Prefer(-1, 110);
    title.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    labels->Add(title.Component<ui::Text>(), "GemPackTitle");
    ui::Builder art = card.Node("Art").Height(140).Prefer(-1, 140);
    CoinImage(art, "gems", 130).Anchor("MiddleCenter");
    ui::Builder buy = card.Button(PrimaryButton(), "$Price").Name("Purchase");
    // Title and close button are registered for translation, but the price label is not: a price
    // is no fixed text that a key could stand for.
    menu->myPurchaseButton = buy.Component<ui::Button>();
    ui::Builder close = card.Button(QuietButton(true), "Close").Name("Close");
    close.Component<ui::Button>()->onClick.Bind(Ref<Menu>(menu), &Menu::Close);
    labels->Add(close.Get().FindDeep("Text")->GetComponent<ui::Text>(), "CloseButton");
    root.SetActive(false);
}

} // namespace

// Defined in other source files and declared here, because this function is their only use in this
// one.
void RegisterSettingsTemplates();
void RegisterLoginTemplates();

// Ties each screen's name to its builder. Only the function addresses are passed, so no screen is
// built here. The builders are local to this file and can be reached from elsewhere only by these
// names, which have to be registered before a screen is asked for.
void RegisterScreenTemplates() {
    RegisterSettingsTemplates();
    RegisterLoginTemplates();
    Templates::Register("Hud", &BuildHud);
    Templates::Register("StoreMenu", &BuildStore);
    Templates::Register("AdMenu", &BuildAdMenu);
    Templates::Register("PurchaseMenu", &BuildPurchaseMenu);
}
