// The sign-in screen and the sign-in buttons, built in code: the moor at night under the title, a
// sign-in and a guest button; the provider panel holds the widget's buttons and a back control.

#include "engine/core/Scene.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/LayoutHelpers.h"
#include "menus/MultiDialog.h"
#include "shell/screens/ScreenKit.h"
#include "shell/screens/account/AuthenticationWidget.h"
#include "shell/screens/account/LoginMenu.h"

using namespace theme;

namespace screenkit {

/// The widget with its Google and Apple buttons, each a full-width pill with the provider's glyph.
ui::Builder SignInButtons(ui::Builder& parent, Ref<AuthenticationWidget>& widget) {
    ui::Builder holder = parent.Node("AuthenticationWidget");
    holder.Rect().SetSizeWithCurrentAnchors(1, 2 * BUTTON_HEIGHT + GAP);
    holder.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(true, false).ExpandChildren(true, false);
    // A phone offers one provider or both: the widget is as tall as the buttons it shows.
    holder.Fit(false, true);
    widget = holder.Get().AddComponent<AuthenticationWidget>();
    // The widget writes these labels itself: they read "Sign out" while linked.
    auto provider = [&](const char* name, std::string_view glyph, std::string_view text, Ref<ui::Button>& button,
                        Ref<ui::Text>& label) {
        ui::Builder b = holder.Button(PrimaryButton(), "").Name(name);
        ui::Builder row = b.Node("Content").Stretch(48, 0, 48, 0);
        row.Row(GAP, ui::Anchor::MiddleCenter).ControlChildren(false, false);
        row.Icon(glyph, 56, INK);
        ui::Builder t = row.Text(ButtonLabel(INK), text).Name("Label").Size(560, BUTTON_HEIGHT);
        t.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
        button = b.Component<ui::Button>();
        label = t.Component<ui::Text>();
    };
    provider("OnAuthenticationProviderButtonGoogle", "google", "Sign in with Google", widget->myGoogleButton,
             widget->myGoogleButtonText);
    provider("OnAuthenticationProviderButtonApple", "apple", "Sign in with Apple", widget->myAppleButton,
             widget->myAppleButtonText);
    return holder;
}

} // namespace screenkit

namespace {

/// The share of the screen's height that the sign-in sheet covers: up to the figure's shoulders.
constexpr float SIGN_IN_SHEET_SHARE = 0.345f;

void BuildLogin(Object& root) {
    auto menu = root.AddComponent<LoginMenu>();
    ui::Builder canvas = screenkit::MakeCanvas(root, screenkit::SIGN_IN_ORDER);
    Ref<SystemLabels> labels = root.AddComponent<SystemLabels>();
    canvas.Box(Vertical(PAGE_TOP, NIGHT), "Backdrop").Stretch();
    ui::Builder picture = canvas.Image(LoadingImages::GetLoadingImage("MainMenu"), "Moor").Stretch();
    picture.Component<ui::Image>()->SetPreserveAspect(false);
    // A tall phone crops the picture at its sides rather than stretching it.
    picture.Get().AddComponent<CoverParent>();
    ui::Builder safe = canvas.Safe();
    ui::Builder title = safe.Node("Title").Anchor("UpperCenter").Position(0, -180).Size(1000, 420);
    title.Column(GAP_SMALL, ui::Anchor::UpperCenter).ControlChildren(false, false);
    title.Icon(icon::MOON, 96, BRASS);
    title.Text(Logo(VELLUM), "Halvarmoor")
        .Size(1000, 200)
        .Component<ui::Text>()
        ->SetAlignment(ui::Anchor::MiddleCenter);
    ui::Builder tagline =
        title.Text(Style(SERIF_ITALIC, 48, MIST, ui::Anchor::MiddleCenter), "Dress the part. Choose the story.")
            .Size(1000, 80);
    labels->Add(tagline.Component<ui::Text>(), "Tagline");

    const float width = 880;
    ui::Builder main =
        safe.Node("Main").Anchor("LowerCenter").Position(0, 120).Size(width, 2 * BUTTON_HEIGHT + GAP_MEDIUM);
    main.Rect().SetPivot({0.5f, 0});
    main.Column(GAP_MEDIUM, ui::Anchor::LowerCenter).ControlChildren(true, false).ExpandChildren(true, false);
    ui::Builder login = main.Button(PrimaryButton(), "Sign in").Name("LoginButtonClicked");
    ui::Builder guest = main.Button(QuietButton(false), "Continue as guest").Name("GuestButtonClicked");
    labels->Add(login.Get().FindDeep("Text")->GetComponent<ui::Text>(), "SignIn");
    labels->Add(guest.Get().FindDeep("Text")->GetComponent<ui::Text>(), "ContinueAsGuest");

    // The provider buttons rise higher than the two of the first screen: they stand on a night sheet
    // from the bottom edge, so that the moor's figure and hills do not run through their caption. The
    // picture grows with the screen's height, and so does the sheet.
    ui::Builder optionsScreen = canvas.Node("LoginOptions").Stretch();
    ui::BoxStyle sheetStyle = Vertical(PINE.WithAlpha(0.96f), BAR.WithAlpha(0.98f), RADIUS_SHEET);
    sheetStyle.edgeWidth = HAIRLINE_WIDTH;
    sheetStyle.edgeColor = HAIRLINE.WithAlpha(0.6f);
    sheetStyle.shadow = ShadowSheet();
    ui::Builder sheet = optionsScreen.Box(sheetStyle, "Sheet");
    sheet.Rect().SetAnchors({0, 0}, {1, SIGN_IN_SHEET_SHARE});
    sheet.Rect().SetOffsetMin({-4, -RADIUS_SHEET});
    sheet.Rect().SetOffsetMax({4, 0});
    ui::Builder options = optionsScreen.Safe().Node("Options").Anchor("LowerCenter").Position(0, 120);
    options.Rect().SetSize({width, 3 * BUTTON_HEIGHT + 2 * GAP_MEDIUM + 80});
    options.Rect().SetPivot({0.5f, 0});
    options.Column(GAP_MEDIUM, ui::Anchor::LowerCenter).ControlChildren(true, false).ExpandChildren(true, false);
    options.Fit(false, true);
    ui::Builder note =
        options.Text(Style(SANS, 32, MIST, ui::Anchor::MiddleCenter), "Keep your progress safe in the cloud.")
            .Height(80)
            .Prefer(-1, 80);
    labels->Add(note.Component<ui::Text>(), "CloudSaveNote");
    Ref<AuthenticationWidget> widget;
    screenkit::SignInButtons(options, widget);
    ui::Builder back = options.Button(QuietButton(false), "Back").Name("OnBackButtonClicked");
    labels->Add(back.Get().FindDeep("Text")->GetComponent<ui::Text>(), "BackButton");

    menu->myMainObject = main.ObjectRef();
    menu->myLoginOptionsObject = optionsScreen.ObjectRef();
    menu->myLoginButton = login.Component<ui::Button>();
    menu->myGuestButton = guest.Component<ui::Button>();
    menu->myBackButton = back.Component<ui::Button>();
    menu->myAuthenticationWidget = widget;
    optionsScreen.Active(false);
    root.SetActive(false);
}

} // namespace

void RegisterLoginTemplates() { Templates::Register("LoginMenu", &BuildLogin); }
