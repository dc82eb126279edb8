// The shell's screens built in code, each registered under "<class name>" (tiles and rows
// under "UI/"). Every colour, size and font comes from the theme; words come from "System".

#include "shell/screens/ShellTemplates.h"

#include "customization/CustomizationAssets.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/PhotoBooth.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/StateAnimator.h"
#include "engine/ui/text/Text.h"
#include "menus/AudioManager.h"
#include "menus/LayoutHelpers.h"
#include "menus/Theme.h"
#include "menus/Widgets.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/ScreenshotDialog.h"
#include "shell/screens/books/BookDiscoveryWidget.h"
#include "shell/screens/books/BookMenu.h"
#include "shell/screens/books/BookSummaryMenu.h"
#include "shell/screens/books/BookThumbnailElement.h"
#include "shell/screens/books/EndMenu.h"
#include "shell/screens/mainmenu/HubMenu.h"
#include "shell/screens/mainmenu/LoadingMenu.h"

using namespace theme;

namespace {

// RewardCell passes a bare name such as "gems", which becomes the resource path "UI/Coins/gems".
ui::SpritePtr Coin(const char* name) { return io::Resources::Load<ui::Sprite>(std::string("UI/Coins/") + name); }

/// The page every dark screen lies on.
void Page(ui::Builder& r) { r.Box(Vertical(PAGE_TOP, NIGHT), "Page").Stretch(); }

/// A hairline rule with the four-point spark in its middle.
void Rule(const ui::Builder& parent, float width) {
    // The size is given twice: once for a parent that leaves children as they are, once as a
    // preference for a layout that asks for it. Line and spark share one centre, and the spark is
    // added second so that it lies on the line.
    ui::Builder rule = parent.Node("Rule").Size(width, 14).Prefer(width, 14);
    rule.Box(Fill(HAIRLINE), "Line").Size(width, 2).Anchor("MiddleCenter");
    rule.Box(Fill(BRASS, 2), "Spark").Size(10, 10).Anchor("MiddleCenter");
}

// ---------------------------------------------------------------- loading menu

void BuildLoadingMenu(Object& root) {
    auto menu = root.AddComponent<LoadingMenu>();
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    Page(r);
    ui::Builder picture = r.Image(io::Resources::Load<ui::Sprite>("LoadingScreens/MainMenu"), "Picture").Stretch();
    picture.Component<ui::Image>()->SetPreserveAspect(false);
    // A tall phone crops the picture at its sides rather than stretching it.
    picture.Get().AddComponent<CoverParent>();
    r.Text(Logo(VELLUM), "Halvarmoor").Anchor("UpperCenter").Position(0, -300).Size(1000, 220);
    ui::Builder panel =
        r.Box(Fill(SCRIM, 36), "WaitingForServer").Anchor("LowerCenter").Position(0, 200).Size(860, 100);
    // This is the theme's Label, a text style made from a colour. The localized label piece has
    // the same name and is written screens::Label throughout.
    ui::TextStyle wait = Label(MIST);
    wait.alignment = ui::Anchor::MiddleCenter;
    ui::Builder text = panel.Text(wait, "").Name("WaitingText").Stretch(24, 0, 24, 0);
    // The menu gets the whole panel besides the text, so the dark box can be shown and hidden
    // together with its words. The text starts empty for the menu to fill.
    menu->myWaitingForServerObject = panel.ObjectRef();
    menu->myWaitingForServerText = text.Component<ui::Text>();
}

// ---------------------------------------------------------------- library

void BuildBookMenu(Object& root) {
    auto menu = root.AddComponent<BookMenu>();
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    Page(r);
    ui::Builder rows = screens::Scroll(r, true, GAP);
    rows.Padding(ui::Padding{0, 0, GAP, 80});
    // This page is added after the scroll view and has a backdrop of its own, so while it is
    // active it covers the list of rows.
    ui::Builder discovery = r.Node("Discovery").Stretch();
    Page(discovery);
    ui::Builder bar = discovery.Node("Bar");
    screens::Band(bar, "StretchTop", 120);
    ui::Builder back = screens::IconButton(bar, "arrow-left", "CloseDiscoveryWidget");
    back.Anchor("MiddleLeft").Position(MARGIN - 10, 0);
    // The button calls the menu rather than hiding the page itself, which leaves the menu in
    // charge of when the page is open.
    back.Component<ui::Button>()->onClick.Bind(menu, &BookMenu::CloseDiscoveryWidget);
    screens::Label(bar, Section(VELLUM), "ViewAllTitle").Stretch(160, 0, MARGIN, 0);
    // The 120 repeats the depth of the bar above; the two have to change together, or the list and
    // the bar no longer meet.
    menu->myDiscoveryWidget = BookDiscoveryWidget::Build(discovery, 120);
    // The page is fully built but starts hidden, so the menu opens on its rows.
    discovery.Active(false);
    // `rows` is the content node that Scroll returned. Widgets parented to it are stacked by its
    // column and scroll with it, which they would not do under the view.
    menu->myBookListWidgetContainer = rows.ObjectRef();
}

void BuildBookDiscoveryMenu(Object& root) {
    auto menu = root.AddComponent<BookDiscoveryMenu>();
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    Page(r);
    ui::Builder title = screens::Label(r, Section(VELLUM), "DiscoveryTitle");
    screens::Band(title, "StretchTop", 110);
    // Band has just made the title span the full width. Only the x offsets are replaced here, and
    // the y values are read back so that the band keeps its place and depth. Calling Band after
    // this would undo the margins.
    title.Rect().SetOffsetMin({MARGIN, title.Rect().OffsetMin().y});
    title.Rect().SetOffsetMax({-MARGIN, title.Rect().OffsetMax().y});
    // The list starts below the title, so this 110 must match the title band's depth.
    menu->myBookListWidget = BookDiscoveryWidget::Build(r, 110);
}

// ---------------------------------------------------------------- book page

void BuildBookSummaryMenu(Object& root) {
    auto menu = root.AddComponent<BookSummaryMenu>();
    menu->SetOpaque(true); // the page is painted edge to edge
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    r.Box(Vertical(ROMANTIC_TOP, NIGHT), "Page").Stretch();
    // The arch behind the cover.
    ui::BoxStyle arch = Fill(Color(1, 1, 1, 0.04f), 380);
    arch.edgeWidth = HAIRLINE_WIDTH;
    arch.edgeColor = Color(HAIRLINE.r, HAIRLINE.g, HAIRLINE.b, 0.35f);
    using Page = BookSummaryWidget;
    // From here to the end of this function Page means BookSummaryWidget, whose constants place
    // the arch, cover and blocks. It hides the Page function above, so the backdrop is drawn as a
    // box directly.
    ui::Builder archBox =
        r.Box(arch, "Arch").Anchor("UpperCenter").Position(0, -8).Size(Page::ARCH_WIDTH, Page::ARCH_HEIGHT);
    // The widget sits on the same object as the menu. Its references are filled in as the pieces
    // are made and completed at the end of the function.
    auto widget = root.AddComponent<BookSummaryWidget>();
    widget->myArch = archBox.Component<ui::RectTransform>();

    ui::Builder close = screens::IconButton(r, "arrow-left", "Close");
    close.Anchor("UpperLeft").Position(MARGIN - 10, -24);
    // The reference is converted to Ref<Menu> because Close is bound as a member of Menu.
    close.Component<ui::Button>()->onClick.Bind(Ref<Menu>(menu), &Menu::Close);

    constexpr float COVER_W = Page::COVER_WIDTH, COVER_H = Page::COVER_HEIGHT;
    ui::BoxStyle coverBox = Vertical(MOSS, NIGHT, RADIUS_COVER);
    coverBox.shadow = ShadowCover();
    ui::Builder cover =
        r.Box(coverBox, "Cover").Anchor("UpperCenter").Position(0, -Page::COVER_TOP).Size(COVER_W, COVER_H);
    ui::Builder art = cover.Image(nullptr, "Art").Stretch();
    art.Component<ui::Image>()->SetPreserveAspect(false);
    art.Component<ui::Image>()->SetCornerRadius(RADIUS_COVER);
    // Without a sprite the art is inactive, leaving the gradient box with the book's title in it
    // as the cover. Both are handed to the widget next to the art, so it can switch between them.
    art.Active(false);
    ui::TextStyle coverTitle = Cover(VELLUM);
    coverTitle.size = 56;
    ui::Builder coverText =
        cover.Text(coverTitle, "").Name("CoverTitle").Anchor("UpperCenter").Position(0, -48).Size(COVER_W - 48, 300);
    widget->myCoverBackdrop = cover.Component<ui::Image>();
    widget->myCoverTitle = coverText.Component<ui::Text>();

    // Below the cover, one block that follows the cover's foot when a tall phone enlarges it.
    ui::Builder details = r.Node("Details");
    // The block is anchored to the page's top edge, has its pivot at its own top and has no
    // height. Its children hang down from that edge, so the widget can shift the whole block by
    // moving this one rectangle.
    details.Rect().SetAnchors({0, 1}, {1, 1});
    details.Rect().SetPivot({0.5f, 1});
    details.Rect().SetSizeDelta({0, 0});
    // The block's top lies below the cover's foot: the cover's offset, its height and the gap are
    // added up and negated, since positions run upwards.
    details.Rect().SetAnchoredPosition({0, -Page::COVER_TOP - COVER_H - Page::DETAILS_GAP});
    widget->myDetails = details.Component<ui::RectTransform>();
    // `y` is the running position inside the block and goes negative downwards. The title takes
    // 110 and a gap of 10, so the status pill starts at -120.
    float y = 0;
    ui::Builder title =
        details.Text(Title(VELLUM), "").Name("Title").Anchor("UpperCenter").Position(0, y).Size(1000, 110);
    title.Component<ui::Text>()->SetBestFit(true, 56);
    y -= 120;
    ui::BoxStyle pill = Fill(Color::Clear(), 26);
    pill.edgeWidth = HAIRLINE_WIDTH;
    pill.edgeColor = BRASS;
    ui::Builder status = details.Box(pill, "Status").Anchor("UpperCenter").Position(0, y).Size(230, 52);
    ui::Builder statusText = status.Text(Caps(BRASS, 24), "").Name("StatusText").Stretch();
    y -= 52 + GAP_MEDIUM;
    ui::TextStyle description = Body(MIST);
    description.alignment = ui::Anchor::UpperCenter;
    ui::Builder desc =
        details.Text(description, "").Name("Description").Anchor("UpperCenter").Position(0, y).Size(880, 170);
    // A long description is cut at its box of 880 by 170 instead of running down into the progress
    // block.
    desc.Component<ui::Text>()->SetTruncate(true);
    y -= 170 + GAP;

    // The chapter's progress and the actions: on a tall phone they keep to the page's foot.
    ui::Builder progressBlock = r.Node("Progress");
    progressBlock.Rect().SetAnchors({0, 1}, {1, 1});
    progressBlock.Rect().SetPivot({0.5f, 1});
    progressBlock.Rect().SetSizeDelta({0, 0});
    // PROGRESS_TOP goes in without a minus sign, unlike COVER_TOP above, so the constant has to
    // carry its own sign.
    progressBlock.Rect().SetAnchoredPosition({0, Page::PROGRESS_TOP});
    widget->myProgressBlock = progressBlock.Component<ui::RectTransform>();
    // The count starts again because these children are placed relative to the progress block, not
    // to the details.
    y = 0;
    // 1080 - 2 * 90 gives 900, the same width as the track and the row of actions below, so their
    // edges line up.
    ui::Builder chapter = progressBlock.Text(Style(SANS_SEMIBOLD, 32, VELLUM), "")
                              .Name("ChapterProgress")
                              .Anchor("UpperCenter")
                              .Position(0, y)
                              .Size(1080 - 2 * 90, 50);
    auto progress = root.AddComponent<ChapterProgressWidget>();
    progress->myChapterText = chapter.Component<ui::Text>();
    y -= 50 + GAP_SMALL;
    ui::Builder track =
        progressBlock.Box(Fill(EDGE, 6), "ProgressTrack").Anchor("UpperCenter").Position(0, y).Size(1080 - 180, 12);
    ui::Builder fill = track.Box(Vertical(GILT_TOP, GILT_BOTTOM, 6), "Fill").Stretch();
    // Progress is shown by filling a share of the image from one side. The image's rectangle stays
    // as wide as the track, so the bar does not resize anything.
    fill.Component<ui::Image>()->SetKind(ui::Image::Kind::Filled);
    fill.Component<ui::Image>()->SetFillMethod(ui::Image::FillMethod::Horizontal);
    auto bar = track.Get().AddComponent<ProgressBar>();
    bar->myProgressImage = fill.Component<ui::Image>();
    y -= 12 + GAP_LARGE + 10;

    // There is no layout group here: the three controls are anchored left, middle and right. The
    // play button's 520 out of 900 leaves 190 on each side for the reset and bookmark controls.
    ui::Builder actions =
        progressBlock.Node("Actions").Anchor("UpperCenter").Position(0, y).Size(1080 - 180, BUTTON_HEIGHT);
    ui::Builder reset = screens::IconButton(actions, "history", "ResetBook", BUTTON_HEIGHT);
    reset.Anchor("MiddleLeft").Position(0, 0);
    ui::ButtonStyle playStyle = PrimaryButton();
    ui::Builder play =
        actions.Button(playStyle, "").Name("OnPlayBookButton").Anchor("MiddleCenter").Size(520, BUTTON_HEIGHT);
    ui::Builder playRow = play.Node("Content").Stretch();
    playRow.Row(24, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    // The row leaves sizes to its children, so the label needs a fixed width. Label, gap and
    // capsule take 140 + 24 + 120 = 284 of the button's 520.
    screens::Label(playRow, ButtonLabel(INK), "Play").Size(140, BUTTON_HEIGHT);
    ui::Builder capsule = screens::Capsule(playRow, "ticket", COIN_TICKETS.top, COIN_TICKETS.bottom, "TicketCost");
    ui::Builder bookmark =
        actions.Node("OnBookMarkValueChanged").Anchor("MiddleRight").Size(BUTTON_HEIGHT, BUTTON_HEIGHT);
    // A radius of half the height turns the square into a circle; the filled version below uses
    // the same radius so that it covers the ring exactly.
    ui::BoxStyle ring = Fill(Color::Clear(), BUTTON_HEIGHT / 2);
    ring.edgeWidth = 3;
    ring.edgeColor = QUIET_ON_DARK;
    ui::Builder ringBox = bookmark.Box(ring, "Ring").Stretch();
    ringBox.Icon("bookmark-outline", 52, VELLUM).Anchor("MiddleCenter").Size(60, 60);
    ui::Builder on = bookmark.Box(Vertical(GILT_TOP, GILT_BOTTOM, BUTTON_HEIGHT / 2), "On").Stretch();
    on.Icon("bookmark", 52, INK).Anchor("MiddleCenter").Size(60, 60);
    auto toggle = bookmark.Get().AddComponent<ui::Toggle>();
    // The ring stays visible in both states, while the gilt disc is the checkmark laid over it.
    // The disc is hidden at the end of this step, so the page starts with the book unmarked.
    toggle->SetTargetGraphic(ringBox.Component<ui::Image>());
    toggle->SetCheckmark(on.Component<ui::Image>());
    on.Active(false);

    // The developer's chapter picker sits above the cover, hidden for players.
    ui::Builder picker = r.Box(PanelBox(), "ChapterSelect").Anchor("UpperRight").Position(-MARGIN, -24).Size(520, 120);
    // "Chapter 0" is only a first entry, there so that the dropdown is not built empty.
    ui::Builder list = picker.Dropdown({"Chapter 0"}).Anchor("MiddleLeft").Position(12, 0).Size(300, 96);
    ui::Builder go = picker.Button(SecondaryButton(), "Play")
                         .Name("OnPlayChapterButton")
                         .Anchor("MiddleRight")
                         .Position(-12, 0)
                         .Size(180, 96);
    auto select = picker.Get().AddComponent<ChapterSelectPanel>();
    select->myChapterDropdown = list.Component<ui::Dropdown>();
    select->myPlayButton = go.Component<ui::Button>();

    widget->myCoverImage = art.Component<ui::Image>();
    widget->myChapterWidget = progress;
    widget->myTitleText = title.Component<ui::Text>();
    widget->myDescriptionText = desc.Component<ui::Text>();
    widget->myPlayButton = play.Component<ui::Button>();
    // Takes the last text in the capsule, which is the amount because screens::Capsule adds it
    // after the coin glyph. Adding another text behind the amount would make this pick the wrong
    // one.
    widget->myTicketCountText = capsule.Get().GetComponentsInChildren<ui::Text>(true).back();
    widget->myProgressBar = bar;
    widget->myBookmarkToggle = toggle;
    widget->myBookStatusText = statusText.Component<ui::Text>();
    widget->myChapterSelect = select;
    widget->myResetBookButton = reset.Component<ui::Button>();
    // The menu reaches the page's controls through this one widget, so it is handed over once the
    // widget's references are set.
    menu->myBookSummaryWidget = widget;
}

// ---------------------------------------------------------------- hub

void BuildHubMenu(Object& root) {
    auto menu = root.AddComponent<HubMenu>();
    // The character the closet and the editor dress is the one the hub shows.
    menu->myHuman = CustomizationAssets::Human();
    // These references are set before the preview camera is made below, which copies myHuman from
    // the menu.
    menu->myOutfit = CustomizationAssets::OutfitController();
    menu->myPlayerHumanConfig = CustomizationAssets::HumanConfig();
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    // The hub looks at the boutique: only a wash at the bottom, so the set shows through.
    ui::Builder hubUI = r.Node("HubUI").Stretch();
    ui::Builder wash = hubUI.Box(Vertical(Color(0, 0, 0, 0), NIGHT.WithAlpha(0.8f)), "Wash");
    screens::Band(wash, "StretchBottom", 360);
    // The arrows stand over the bright boutique: a dim disc keeps them readable there.
    auto arrow = [&](const char* glyph, const char* name) {
        ui::ButtonStyle style = QuietButton(false);
        style.height = 120;
        style.padding = ui::Padding::All(0);
        // Half of the 120 size, which makes the button a disc.
        style.box.radius = 60;
        style.box.color = NIGHT.WithAlpha(0.55f);
        ui::Builder b = hubUI.Button(style, "").Name(name).Size(120, 120).Prefer(120, 120);
        b.Icon(glyph, 56, VELLUM).Anchor("MiddleCenter").Size(120, 120);
        return b;
    };
    ui::Builder left = arrow("chevron-left", "PreviousCharacterMark");
    left.Anchor("MiddleLeft").Position(MARGIN, 0);
    ui::Builder right = arrow("chevron-right", "NextCharacterMark");
    right.Anchor("MiddleRight").Position(-MARGIN, 0);
    menu->myLeftButton = left.Component<ui::Button>();
    menu->myRightButton = right.Component<ui::Button>();
    // The camera that looks at the character on its mark, the boutique behind: the whole figure,
    // a little above the middle so the tab bar leaves the feet free.
    Ref<Object> rig = Object::Create("PreviewRig", root.SelfRef());
    // The zoom node and the camera are siblings under the rig. The preview component is given all
    // three separately, so it does not have to look them up by name.
    Ref<Object> zoom = Object::Create("ZoomRig", rig);
    Ref<Object> cameraObject = Object::Create("PreviewCamera", rig);
    auto camera = cameraObject->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(24);
    camera->SetBackground(NIGHT);
    // Clears the interface layer's bit from the mask and keeps all others, so the camera films the
    // set and the character but nothing on the interface layer.
    camera->SetCullingMask(layers::ALL & ~(1u << layers::UI));
    auto preview = rig->AddComponent<HumanPreviewCamera>();
    preview->myCamera = camera;
    preview->myCameraTransform = cameraObject;
    preview->myCameraRigRoot = rig;
    preview->myCameraZoomRig = zoom;
    preview->myHuman = menu->myHuman;
    // The hub needs a single framing, so only the Player category gets an entry.
    preview->myCameraData.push_back({ECustomizationCategory::Player, 0.9f, {-6.6f, -6.6f}, {0.03f, 0.03f}});
    menu->myHumanPreviewCamera = preview;
    // The photo booth stands beside the hub's controls, not among them: it hides those for a photo.
    if (Ref<Object> booth = Templates::Instantiate("PhotoBooth", root.SelfRef())) {
        // The booth object may lack the component, so the result is tested before the hub's
        // controls are handed to it.
        menu->myPhotoBooth = booth->GetComponent<PhotoBooth>();
        if (menu->myPhotoBooth) menu->myPhotoBooth->myHubUI = hubUI.ObjectRef();
        // Its button is one of those controls, so that no photo shows it.
        for (Object* child : booth->Children())
            if (child->Name() == "PhotoButton") {
                // Passing false keeps the button's local placement, so it takes up the same spot
                // relative to its new parent.
                child->SetParent(hubUI.ObjectRef(), false);
                // Leaving the loop at once matters: SetParent has just changed the list of
                // children being walked.
                break;
            }
    }
}

// ---------------------------------------------------------------- chapter end

void RewardCell(ui::Builder& grid, const char* name, const char* coin, Ref<RewardItem>& out) {
    ui::BoxStyle tile = Vertical(MOSS, PINE, RADIUS_TILE);
    tile.edgeWidth = HAIRLINE_WIDTH;
    tile.edgeColor = EDGE;
    // The cell gets no size of its own because the reward panel's grid gives each one 276 by 300.
    // The picture and texts inside are placed to fit that.
    ui::Builder cell = grid.Box(tile, name);
    ui::Builder picture = cell.Image(Coin(coin), "Picture").Anchor("UpperCenter").Position(0, -36).Size(150, 150);
    ui::TextStyle dots = Amount(QUIET_ON_DARK);
    dots.alignment = ui::Anchor::MiddleCenter;
    dots.wrap = false;
    ui::Builder dotText = cell.Text(dots, "").Name("Dots").Anchor("LowerCenter").Position(0, 4).Size(260, 44);
    dotText.Component<ui::Text>()->SetFontSize(30);
    ui::TextStyle amount = Amount(VELLUM);
    amount.alignment = ui::Anchor::MiddleCenter;
    ui::Builder amountText = cell.Text(amount, "").Name("Amount").Anchor("LowerCenter").Position(0, 44).Size(260, 70);
    auto item = cell.Get().AddComponent<RewardItem>();
    // The item holds lists of texts; each gets a single entry here.
    item->myDots = {dotText.Component<ui::Text>()};
    item->myRewardAmount = {amountText.Component<ui::Text>()};
    item->myImage = picture.Component<ui::Image>();
    auto sound = cell.Get().AddComponent<PlaySound>();
    item->myCoinSound = sound;
    auto animator = cell.Get().AddComponent<ui::StateAnimator>();
    // Both end menus are built from this function, so the state keeps this name on the story's end
    // screen as well.
    auto& state = animator->AddState("ChapterEndRewardItem");
    ui::StateAnimator::Track show;
    show.property = ui::StateAnimator::Property::Active;
    show.target = picture.ObjectRef();
    show.active = true;
    // With no duration the picture is switched on at the very start of the state, so it is already
    // visible while the next track scales it.
    show.duration = 0;
    state.tracks.push_back(show);
    ui::StateAnimator::Track pop;
    pop.property = ui::StateAnimator::Property::Scale;
    // Only the picture grows; the tile and its texts hold still. OutBack carries the scale a
    // little past 1 before it settles, which gives the pop.
    pop.target = picture.ObjectRef();
    pop.from = Vec4(0.6f);
    pop.to = Vec4(1);
    pop.duration = 0.3f;
    pop.ease = ui::Ease::OutBack;
    state.tracks.push_back(pop);
    // `out` is the menu's own field, so each call stores its finished cell where the menu will
    // look for it.
    out = item;
}

// One layout serves both end screens, and only the menu component on the root differs. A type used
// here must offer every field assigned in this function, from myBackground to the six reward
// items.
template <typename T>
void BuildEndMenu(Object& root) {
    auto menu = root.AddComponent<T>();
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    // The scene stays faintly visible behind; the backdrop darkens over it while the screen is open.
    ui::Builder dim = r.Box(Vertical(PAGE_TOP, NIGHT), "Background").Stretch();
    dim.Component<ui::Image>()->SetAlpha(0.82f);
    ui::Builder safe = r.Safe();
    // The crest, the title and the rewards stand as one block in the middle of the band between the
    // HUD with its tray open (the tray slides open over this screen whenever the rewards raise a
    // charm) and the line and buttons at the foot; a tall phone gives it room above and below.
    constexpr float FOOT = 620, BLOCK = 180 + 130 + 10 + 14 + 16 + 60 + 16 + 640;
    // The insets run left, bottom, right, top. The line to continue stands at 540 and is 60 tall,
    // so it ends at 600 and FOOT leaves 20 above it.
    ui::Builder band = safe.Node("Band").Stretch(0, FOOT, 0, HUD_HEIGHT + TRAY_HEIGHT + GAP);
    // BLOCK adds up to 1066. The steps of `y` below repeat its terms: the crest ends at 180, the
    // rule starts at 320, the caption at 350 and the panel at 426, and 426 + 640 is 1066 again.
    // Changing one height means changing both places, or the block is no longer centred.
    ui::Builder block = band.Node("Block").Anchor("MiddleCenter").Size(1080, BLOCK);
    // Here `y` grows downwards and is negated at each use, the reverse of the running position on
    // the book page.
    float y = 0;
    ui::Builder crest = block.Node("Crest").Anchor("UpperCenter").Position(0, -y).Size(300, 180);
    crest.Icon("weather-night", 130, GILT_TOP).Anchor("MiddleCenter");
    crest.Icon("star", 40, BRASS).Anchor("UpperLeft").Position(20, -10);
    crest.Icon("star", 30, BRASS).Anchor("UpperRight").Position(-30, -50);
    y += 180;
    ui::Builder title =
        block.Text(Finale(VELLUM), "").Name("Title").Anchor("UpperCenter").Position(0, -y).Size(1040, 130);
    title.Component<ui::Text>()->SetBestFit(true, 72);
    y += 130 + 10;
    ui::Builder rule = block.Node("RuleHolder").Anchor("UpperCenter").Position(0, -y).Size(300, 14);
    Rule(rule, 300);
    y += 14 + 16;
    ui::Builder caption =
        block.Text(Caps(BRASS, 28), "").Name("RewardText").Anchor("UpperCenter").Position(0, -y).Size(900, 60);
    y += 60 + 16;

    ui::Builder panel = block.Node("RewardPanel").Anchor("UpperCenter").Position(0, -y).Size(900, 640);
    // Three columns of 276 with two gaps of 36 fill the width of 900 exactly. Two rows of 300 and
    // one gap take 636 of the 640, which holds the six cells.
    panel.Grid({276, 300}, {36, 36}, 3);
    panel.Component<ui::GridLayoutGroup>()->SetChildAlignment(ui::Anchor::UpperCenter);
    // The group gives the panel one alpha for all its cells, which is what the two states of the
    // animator change.
    panel.Get().AddComponent<ui::CanvasGroup>();
    auto animator = panel.Get().AddComponent<ui::StateAnimator>();
    {
        auto& show = animator->AddState("ShowRewards");
        ui::StateAnimator::Track fade;
        fade.property = ui::StateAnimator::Property::Alpha;
        fade.from = Vec4(0);
        fade.to = Vec4(1);
        fade.duration = 0.3f;
        show.tracks.push_back(fade);
        auto& hide = animator->AddState("HideRewards");
        // push_back stored a copy, so the same track can be turned round for hiding without
        // altering the one in ShowRewards. Property and duration carry over.
        fade.from = Vec4(1);
        fade.to = Vec4(0);
        hide.tracks.push_back(fade);
    }
    RewardCell(panel, "Gems", "gems", menu->myRewardGems);
    RewardCell(panel, "StyleTokens", "tokens", menu->myRewardStyleTokens);
    RewardCell(panel, "Romantic", "romantic", menu->myRewardRomantic);
    RewardCell(panel, "Empathetic", "empathetic", menu->myRewardEmpathetic);
    RewardCell(panel, "Bold", "bold", menu->myRewardBold);
    RewardCell(panel, "Brash", "brash", menu->myRewardBrash);

    ui::Builder cont = screens::Label(safe, Caption(MIST), "TapToContinue");
    cont.Anchor("LowerCenter").Position(0, 540).Size(900, 60);
    // The alignment is set on the finished text because the caption style is passed to the label
    // as it comes from the theme.
    cont.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);

    // The height is that of three buttons and the two gaps between them, enough for the case where
    // all are shown.
    ui::Builder buttons =
        safe.Node("Buttons").Anchor("LowerCenter").Position(0, 80).Size(820, 3 * BUTTON_HEIGHT + 2 * GAP);
    buttons.Column(GAP, ui::Anchor::LowerCenter).ControlChildren(false, false);
    ui::Builder ad = buttons.Button(SecondaryButton(), "").Name("WatchAdButtonPressed").Size(820, BUTTON_HEIGHT);
    ui::Builder adRow = ad.Node("Content").Stretch();
    adRow.Row(16, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    adRow.Icon("play-circle-outline", 44, VELLUM);
    screens::Label(adRow, ButtonLabel(VELLUM), "WatchAdForMore").Size(520, BUTTON_HEIGHT);
    ui::Builder next = buttons.Button(PrimaryButton(), "").Name("GoToNextChapter").Size(820, BUTTON_HEIGHT);
    ui::Builder nextRow = next.Node("Content").Stretch();
    nextRow.Row(24, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    screens::Label(nextRow, ButtonLabel(INK), "NextChapter").Size(300, BUTTON_HEIGHT);
    ui::Builder cost = screens::Capsule(nextRow, "ticket", COIN_TICKETS.top, COIN_TICKETS.bottom, "TicketCost");
    // The price is written in here as a fixed text, and no reference to it is kept on the menu. It
    // is found as the capsule's last text, by the same rule as on the book page.
    cost.Get().GetComponentsInChildren<ui::Text>(true).back()->SetText("1");
    ui::Builder home = buttons.Button(QuietButton(false), "").Name("GoToMainMenu").Size(820, BUTTON_HEIGHT);
    screens::Label(home, ButtonLabel(VELLUM), "MainMenuButton").Stretch();
    // All three choices start hidden, so until the menu activates them the screen offers only the
    // line to continue.
    ad.Active(false);
    next.Active(false);
    home.Active(false);

    menu->myBackground = dim.Component<ui::Image>();
    menu->myTitleText = title.Component<ui::Text>();
    menu->myRewardText = caption.Component<ui::Text>();
    menu->myContinueText = cont.Component<ui::Text>();
    menu->myRewardPanel = panel.ObjectRef();
    menu->myMainMenuButton = home.Component<ui::Button>();
    menu->myNextChapterButton = next.Component<ui::Button>();
    menu->myWatchAdButton = ad.Component<ui::Button>();
}

} // namespace

// Only names and build functions are recorded here; a screen is built when Templates::Instantiate
// is asked for its name. The strings must therefore match those used there, as "ScreenshotDialog"
// does in ScreenshotDialog::Show. The two end screens pass separate instances of one function
// template, so each name yields its own menu type.
void RegisterShellTemplates() {
    Templates::Register("UI/BookThumbnail", &BookThumbnailElement::Build);
    Templates::Register(BookListWidget::TEMPLATE, &BookListWidget::Build);
    Templates::Register(BookDiscoveryWidget::CHUNK_TEMPLATE, &BookDiscoveryChunk::Build);
    Templates::Register("LoadingMenu", &BuildLoadingMenu);
    Templates::Register("BookMenu", &BuildBookMenu);
    Templates::Register("BookDiscoveryMenu", &BuildBookDiscoveryMenu);
    Templates::Register("BookSummaryMenu", &BuildBookSummaryMenu);
    Templates::Register("HubMenu", &BuildHubMenu);
    Templates::Register("ChapterEndMenu", &BuildEndMenu<ChapterEndMenu>);
    Templates::Register("StoryEndMenu", &BuildEndMenu<StoryEndMenu>);
    Templates::Register("ScreenshotDialog", &ScreenshotDialog::Build);
}
