// The templates of the menu framework, built in code: the dialog with its six button templates, and
// the loading screen. Every colour, size and font comes from the theme.

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/LayoutHelpers.h"
#include "menus/MultiDialog.h"
#include "menus/Theme.h"

using namespace theme;

namespace {

/// Dialogs lie above every screen; the loading screen above the dialogs.
constexpr int DIALOG_SORTING_ORDER = 1000;
constexpr int LOADING_SORTING_ORDER = 2000;

void MakeCanvas(Object& root, int sortingOrder) {
    root.SetLayer(layers::UI);
    root.AddComponent<ui::Canvas>()->SetSortingOrder(sortingOrder);
    root.AddComponent<ui::CanvasScaler>()->Apply();
}

/// A night capsule with a coin picture and an amount, as price buttons carry.
void PriceCapsule(ui::Builder& parent) {
    ui::Builder capsule = parent.Box(Fill(NIGHT, 34), "PriceCapsule").Size(150, 68);
    capsule.Row(8, ui::Anchor::MiddleCenter).Padding(ui::Padding::Sym(12, 0)).ControlChildren(false, false);
    capsule.Image(nullptr, "PriceIcon").Size(48, 48);
    capsule.Text(Style(SANS_BOLD, 34, VELLUM), "0").Name("PriceText").Size(80, 60);
}

/// One button template: the label is "ButtonText"; a price template adds the capsule beside it.
ui::Builder ButtonTemplate(ui::Builder& holder, const ui::ButtonStyle& style, bool price, float width,
                           const char* name) {
    ui::Builder b = holder.Button(style, "").Name(name).Size(width, style.height).Prefer(width, style.height);
    ui::Builder row = b.Node("Content").Stretch();
    row.Row(20, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    ui::Builder label =
        row.Text(style.label, "").Name("ButtonText").Size(price ? width - 220 : width - 60, style.height);
    if (price) {
        // The label hugs its text so that the capsule sits right beside it.
        label.Fit(true, false);
        PriceCapsule(row);
    }
    b.Active(false);
    return b;
}

void BuildMultiDialog(Object& root) {
    MakeCanvas(root, DIALOG_SORTING_ORDER);
    root.AddComponent<ui::CanvasGroup>();
    auto dialog = root.AddComponent<MultiDialog>();
    ui::Builder r(root.SelfRef(), Look());
    r.Scrim();
    ui::Builder sheet = r.Box(SheetBox(), "Sheet").Anchor("MiddleCenter").Width(DIALOG_WIDTH);
    sheet.Column(GAP_MEDIUM, ui::Anchor::UpperCenter)
        .Padding(ui::Padding{56, 56, 52, 56})
        .ControlChildren(false, false);
    sheet.Fit(false, true);

    ui::Builder imageRow = sheet.Node("ImageRow").Size(360, 300);
    ui::Builder image = imageRow.Image(nullptr, "Image").Stretch();
    ui::Builder title = sheet.Text(Title(INK), "").Name("Title").Size(DIALOG_WIDTH - 112, 100);
    ui::Builder rule = sheet.Node("Rule").Size(200, 14);
    rule.Box(Fill(HAIRLINE), "Line").Size(200, 2).Anchor("MiddleCenter");
    rule.Box(Fill(BRASS, 2), "Spark").Size(10, 10).Anchor("MiddleCenter");
    ui::Builder messageRow = sheet.Node("MessageRow").Width(DIALOG_WIDTH - 112);
    messageRow.Column(0, ui::Anchor::UpperCenter).ControlChildren(true, true).Fit(false, true);
    ui::TextStyle body = Body(SLATE);
    body.alignment = ui::Anchor::UpperCenter;
    ui::Builder message = messageRow.Text(body, "").Name("Message");

    // A price in money stands alone in a night capsule under the message, as a price does on a button.
    ui::Builder priceRow = sheet.Node("PriceRow").Size(DIALOG_WIDTH - 112, 72);
    ui::Builder priceCapsule = priceRow.Box(Fill(NIGHT, 36), "PriceCapsule").Anchor("MiddleCenter").Height(72);
    priceCapsule.Row(0, ui::Anchor::MiddleCenter).Padding(ui::Padding::Sym(36, 0)).ControlChildren(false, false);
    priceCapsule.Fit(true, false);
    ui::Builder priceText = priceCapsule.Text(Style(SANS_BOLD, 38, VELLUM), "").Name("StorePrice").Height(72);
    priceText.Fit(true, false);
    priceRow.Active(false);

    sheet.Node("ButtonGap").Size(10, 8);
    ui::Builder horizontal = sheet.Node("HorizontalButtons").Size(DIALOG_WIDTH - 112, BUTTON_HEIGHT);
    horizontal.Row(GAP_MEDIUM, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    horizontal.Active(false);
    ui::Builder vertical = sheet.Node("VerticalButtons").Width(DIALOG_WIDTH - 112);
    vertical.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(false, false).Fit(false, true);
    vertical.Active(false);

    ui::Builder holder = r.Node("ButtonTemplates").Active(false);
    float half = (DIALOG_WIDTH - 112 - GAP_MEDIUM) / 2, full = DIALOG_WIDTH - 112;
    dialog->myHorizontalDefaultButtonTemplate =
        ButtonTemplate(holder, QuietButton(true), false, half, "Default").ObjectRef();
    dialog->myHorizontalHighlightedButtonTemplate =
        ButtonTemplate(holder, PrimaryButton(), false, half, "Highlighted").ObjectRef();
    dialog->myHorizontalPriceButtonTemplate = ButtonTemplate(holder, PrimaryButton(), true, half, "Price").ObjectRef();
    dialog->myVerticalDefaultButtonTemplate =
        ButtonTemplate(holder, QuietButton(true), false, full, "Default").ObjectRef();
    dialog->myVerticalHighlightedButtonTemplate =
        ButtonTemplate(holder, PrimaryButton(), false, full, "Highlighted").ObjectRef();
    dialog->myVerticalPriceButtonTemplate = ButtonTemplate(holder, PrimaryButton(), true, full, "Price").ObjectRef();

    dialog->mySheet = sheet.ObjectRef();
    dialog->myTitle = title.Component<ui::Text>();
    dialog->myMessageRow = messageRow.ObjectRef();
    dialog->myMessage = message.Component<ui::Text>();
    dialog->myImage = image.Component<ui::Image>();
    dialog->myImageRow = imageRow.ObjectRef();
    dialog->myPriceRow = priceRow.ObjectRef();
    dialog->myPriceText = priceText.Component<ui::Text>();
    dialog->myHorizontalButtonContainer = horizontal.ObjectRef();
    dialog->myVerticalButtonContainer = vertical.ObjectRef();
    dialog->myCurrencySprites = {{Currencies::Gems, io::Resources::Load<ui::Sprite>("UI/Coins/gems")},
                                 {Currencies::Tickets, io::Resources::Load<ui::Sprite>("UI/Coins/tickets")}};
    root.SetLayerRecursively(layers::UI);
}

void BuildLoadingScreen(Object& root) {
    MakeCanvas(root, LOADING_SORTING_ORDER);
    auto screen = root.AddComponent<LoadingScreen>();
    ui::Builder r(root.SelfRef(), Look());
    r.Box(Vertical(PAGE_TOP, NIGHT), "Backdrop").Stretch();
    ui::Builder picture = r.Image(nullptr, "Picture").Stretch();
    picture.Component<ui::Image>()->SetPreserveAspect(false);
    // A tall phone crops the picture at its sides rather than stretching it.
    picture.Get().AddComponent<CoverParent>();
    // A pale sky would swallow the light title and tagline: a shade that fades out below them.
    ui::Builder shade = r.Box(Vertical(NIGHT.WithAlpha(0.6f), NIGHT.WithAlpha(0)), "Shade");
    shade.Rect().SetAnchors({0, 1}, {1, 1});
    shade.Rect().SetPivot({0.5f, 1});
    shade.Rect().SetSizeDelta({0, 720});
    ui::Builder title = r.Text(Logo(VELLUM), "Halvarmoor").Anchor("UpperCenter").Position(0, -300).Size(1000, 220);
    ui::TextStyle tagline = Style(SERIF_ITALIC, 48, VELLUM, ui::Anchor::MiddleCenter);
    r.Text(tagline, "Dress the part. Choose the story.").Anchor("UpperCenter").Position(0, -470).Size(1000, 80);
    // The scene's own line, where the story begins: read while the set is built, so set like the tagline.
    // It sits low, on the dark ground the pictures end in, clear of what they show above it.
    ui::Builder line = r.Text(Style(SERIF_ITALIC, 46, VELLUM, ui::Anchor::MiddleCenter), "")
                           .Name("LoadingText")
                           .Anchor("LowerCenter")
                           .Position(0, 56)
                           .Size(960, 130);
    line.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    // The whole screen takes taps, so nothing below answers while it is up.
    screen->myImage = picture.Component<ui::Image>();
    screen->myText = line.Component<ui::Text>();
    (void)title;
    root.SetLayerRecursively(layers::UI);
}

} // namespace

void RegisterMenuTemplates() {
    Templates::Register("MultiDialog", &BuildMultiDialog);
    Templates::Register("LoadingScreen", &BuildLoadingScreen);
}
