// The templates of the options screen, its six pages and the cheat screen, built in code. Pages lie
// below the HUD, whose back control closes them; every colour, size and font comes from the theme.

#include "engine/core/Scene.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/SimpleDialogs.h"
#include "menus/Widgets.h"
#include "shell/screens/ScreenKit.h"
#include "shell/screens/account/AccountSettings.h"
#include "shell/screens/account/AuthenticationWidget.h"
#include "shell/screens/developer/DeveloperSettings.h"
#include "shell/screens/settings/NotificationSettings.h"
#include "shell/screens/settings/OptionsMenu.h"
#include "shell/screens/settings/SoundSettings.h"

using namespace theme;
using namespace screenkit;

namespace screenkit {
// BuildAccount calls this with its page's list and an empty widget Ref, which it does not read
// again afterwards.
ui::Builder SignInButtons(ui::Builder& parent, Ref<AuthenticationWidget>& widget);
}

namespace {

/// A page's canvas, labels and list; the caller adds its rows.
struct PageParts {
    ui::Builder canvas, list;
    Ref<SystemLabels> labels;
};

// Builds what all the pages share: a canvas at the given order, a header with the title, and an
// empty list under it. The root is still active on return; each Build function switches it off as
// its last step, and the menu's MenuBegin switches it on again.
PageParts MakePage(Object& root, int order, const char* titleKey, std::string_view title) {
    ui::Builder canvas = MakeCanvas(root, order);
    ui::Builder page = Page(canvas, true);
    Ref<SystemLabels> labels = root.AddComponent<SystemLabels>();
    ui::Builder header = Header(page, title, nullptr);
    // Texts are registered with the labels component together with a key, here and in every row.
    // The title is found by its node name, and the result is used unchecked, so Header must go on
    // calling that node "Title".
    labels->Add(header.Get().Find("Title")->GetComponent<ui::Text>(), titleKey);
    ui::Builder list = page.Node("List").Flexible(-1, 1);
    // The column sets the width of its children but not their height, which is why the cards and
    // text rows added below state a height of their own.
    list.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(true, false).ExpandChildren(true, false);
    return {canvas, list, labels};
}

// Adds a link row to the page's list, binds its click to a method of the menu and registers its
// label. T is deduced from both the target and the method, so the two must name the same class: a
// pointer to a method inherited from a base class does not compile here.
template <typename T>
ui::Builder Row(PageParts& p, const Ref<T>& target, void (T::*method)(), std::string_view iconName, const char* key,
                std::string_view label, std::string name) {
    ui::Builder row = LinkRow(p.list, iconName, label, std::move(name));
    row.template Component<ui::Button>()->onClick.Bind(target, method);
    p.labels->Add(row.Get().FindDeep("Label")->GetComponent<ui::Text>(), key);
    return row;
}

// The parent is passed apart from the page because the text may sit inside a card while its key
// still goes to the page's labels. The height of 70 is only a start: the two notes chain Height
// and Prefer again on the returned builder and end at 110.
ui::Builder TextRow(PageParts& p, ui::Builder& parent, const char* key, std::string_view text, ui::TextStyle style) {
    ui::Builder t = parent.Text(style, text).Height(70).Prefer(-1, 70);
    p.labels->Add(t.Component<ui::Text>(), key);
    return t;
}

// The menu component is added first because the rows bind their clicks to it. Each settings row
// calls one of the Open methods, which open a page by its template name.
void BuildOptions(Object& root) {
    auto menu = root.AddComponent<OptionsMenu>();
    // The options screen has an order of its own, apart from the PAGE_ORDER of its pages, because
    // a page opens above it while it stays open.
    PageParts p = MakePage(root, OPTIONS_ORDER, "SettingsTitle", "Settings");
    Row(p, menu, &OptionsMenu::OpenSoundSettings, "volume-high", "SoundTitle", "Sound", "OpenSoundSettings");
    Row(p, menu, &OptionsMenu::OpenAccountSettings, "account-circle", "AccountTitle", "Account", "OpenAccountSettings");
    Row(p, menu, &OptionsMenu::OpenNotificationSettings, "bell", "NotificationsTitle", "Notifications",
        "OpenNotificationSettings");
    Row(p, menu, &OptionsMenu::OpenSocialSettings, "account-multiple", "SocialTitle", "Follow us",
        "OpenSocialSettings");
    Row(p, menu, &OptionsMenu::OpenLegalSettings, "scale-balance", "LegalTitle", "Legal", "OpenLegalSettings");
    // The row's object is handed to the menu because MenuBegin switches it on at each opening.
    menu->myDeveloperButton = Row(p, menu, &OptionsMenu::OpenDeveloperSettings, "wrench", "DeveloperTitle", "Developer",
                                  "OpenDeveloperSettings")
                                  .ObjectRef();
    ui::Builder quit = p.list.Button(QuietButton(false), "Back to the library").Name("GoToMainMenu");
    quit.Component<ui::Button>()->onClick.Bind(menu, &OptionsMenu::GoToMainMenu);
    p.labels->Add(quit.Get().FindDeep("Text")->GetComponent<ui::Text>(), "QuitToLibrary");
    menu->myQuitButton = quit.ObjectRef();
    // Hidden until SetInGame(true) shows it, so that outside a story the way back is not offered.
    quit.Active(false);
    ui::Builder version = p.list.Text(Caption(MIST), "").Name("Version").Height(60).Prefer(-1, 60);
    version.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    version.Get().AddComponent<VersionDisplay>()->myTextField = version.Component<ui::Text>();
    root.SetActive(false);
}

// Builds a card with an icon and label above a slider, and returns the slider rather than the
// card, since that is what the menu keeps. The name goes to the slider, and the card gets the same
// name with "Row" added, such as "OnMusicVolumeChangedRow".
ui::Builder VolumeRow(PageParts& p, std::string_view iconName, const char* key, std::string_view label,
                      std::string name) {
    ui::Builder card = p.list.Box(PanelBox(), name + "Row").Height(230).Prefer(-1, 230);
    // Of the card's height of 230, the padding takes 28 + 28 and the head 72, which leaves 102 for
    // the gap and the slider.
    card.Column(GAP_SMALL, ui::Anchor::UpperLeft).Padding(ui::Padding{40, 40, 28, 28});
    card.ControlChildren(true, false).ExpandChildren(true, false);
    ui::Builder head = card.Node("Head").Height(72).Prefer(-1, 72);
    head.Row(GAP_MEDIUM, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    head.Icon(iconName, 56, BRASS);
    ui::Builder text = head.Text(Option(VELLUM), label).Size(600, 72);
    p.labels->Add(text.Component<ui::Text>(), key);
    // The default is only a starting position: SoundSettings puts the stored volume in when the
    // page opens.
    ui::Builder slider = card.Slider(SoundSettings::DEFAULT_VOLUME, 0, 1).Name(name);
    // Volumes go in twentieths: a tap on the track picks 0.2 rather than 0.1817.
    slider.Component<ui::Slider>()->SetStep(SoundSettings::VOLUME_STEP);
    return slider;
}

// No change handler is bound here, unlike the clicks of the link rows. SoundSettings adds its
// handlers when the page opens and removes them when it closes, so it needs only the two sliders.
void BuildSound(Object& root) {
    auto menu = root.AddComponent<SoundSettings>();
    PageParts p = MakePage(root, PAGE_ORDER, "SoundTitle", "Sound");
    menu->myMusicVolume =
        VolumeRow(p, "music-note", "MusicVolume", "Music", "OnMusicVolumeChanged").Component<ui::Slider>();
    menu->mySFXVolume = VolumeRow(p, "volume-high", "EffectsVolume", "Effects and ambience", "OnSFXVolumeChanged")
                            .Component<ui::Slider>();
    root.SetActive(false);
}

// The rows carry all the behaviour through their bindings, so the menu is handed no objects to
// keep. The legal page below is built the same way.
void BuildSocial(Object& root) {
    auto menu = root.AddComponent<SocialSettings>();
    PageParts p = MakePage(root, PAGE_ORDER, "SocialTitle", "Follow us");
    Row(p, menu, &SocialSettings::OpenFacebook, "facebook", "SocialFacebook", "Facebook", "OpenFacebook");
    Row(p, menu, &SocialSettings::OpenInstagram, "instagram", "SocialInstagram", "Instagram", "OpenInstagram");
    Row(p, menu, &SocialSettings::OpenTwitter, "twitter", "SocialTwitter", "Twitter", "OpenTwitter");
    Row(p, menu, &SocialSettings::OpenTicTok, "music-note", "SocialTikTok", "TikTok", "OpenTicTok");
    root.SetActive(false);
}

void BuildLegal(Object& root) {
    auto menu = root.AddComponent<LegalSettings>();
    PageParts p = MakePage(root, PAGE_ORDER, "LegalTitle", "Legal");
    Row(p, menu, &LegalSettings::OpenTOS, "file-document", "TermsOfUse", "Terms of use", "OpenTOS");
    Row(p, menu, &LegalSettings::OpenPrivacy, "shield", "PrivacyPolicy", "Privacy policy", "OpenPrivacy");
    root.SetActive(false);
}

// Puts one toggle and a note into a single card. Only the toggle is handed to the menu, which
// listens to it while the page is open.
void BuildNotifications(Object& root) {
    auto menu = root.AddComponent<NotificationSettings>();
    PageParts p = MakePage(root, PAGE_ORDER, "NotificationsTitle", "Notifications");
    // With 28 + 28 of padding and a note of 110, the height of 260 leaves 94 for the toggle and
    // the gap.
    ui::Builder card = p.list.Box(PanelBox(), "Card").Height(260).Prefer(-1, 260);
    card.Column(GAP_SMALL, ui::Anchor::UpperLeft).Padding(ui::Padding{40, 40, 28, 28});
    card.ControlChildren(true, false).ExpandChildren(true, false);
    // The initial true lasts only until MenuBegin sets the stored choice. The name merely labels
    // the node and binds nothing.
    ui::Builder toggle = card.Toggle("Story updates and reminders", true).Name("OnNotificationsChanged");
    // The card gives the row its full width, so the box stands at the left edge above the note: a row
    // that kept fitting its text would shrink about its centre after each pass.
    toggle.Fit(false, false);
    Widgets::TickMark(toggle.Get());
    p.labels->Add(toggle.Get().FindDeep("Text")->GetComponent<ui::Text>(), "NotificationsToggle");
    TextRow(p, card, "NotificationsNote", "We let you know when a chapter arrives and when your tickets are back.",
            Body(MIST))
        .Height(110)
        .Prefer(-1, 110);
    menu->myNotificationToggle = toggle.Component<ui::Toggle>();
    root.SetActive(false);
}

// Builds the account id with its copy button, then the sign-in buttons, then restore and delete.
// Restore and delete are bound here, while the id text and the copy button are handed to
// AccountSettings without a click bound.
void BuildAccount(Object& root) {
    auto menu = root.AddComponent<AccountSettings>();
    PageParts p = MakePage(root, PAGE_ORDER, "AccountTitle", "Account");
    p.labels->Add(Caption(p.list, "Account id").Component<ui::Text>(), "AccountIdCaption");
    ui::Builder idRow = p.list.Box(PanelBox(), "AccountId").Height(120).Prefer(-1, 120);
    // The 150 on the right keeps the text away from the copy button, which ends 20 short of the
    // row's edge; an id too long for the space left is truncated.
    ui::Builder id = idRow.Text(Label(VELLUM), "").Name("AccountIdText").Stretch(40, 0, 150, 0);
    id.Component<ui::Text>()->SetTruncate(true);
    ui::ButtonStyle plain = QuietButton(false);
    // Without an edge or a fill only the icon is seen, while the button itself keeps the full
    // TAP_MIN square.
    plain.box.edgeWidth = 0;
    plain.box.color = Color::Clear();
    ui::Builder copy = idRow.Button(plain, "").Name("CopyAccountIdButtonHandler").Size(TAP_MIN, TAP_MIN);
    copy.Anchor("MiddleRight").Position(-20, 0);
    // With the pivot on the right edge, the -20 above is the gap between the button and the row's
    // edge. Measured from a centred pivot, a button wider than 40 would stick out of the row.
    copy.Rect().SetPivot({1, 0.5f});
    copy.Icon("content-copy", 52, BRASS).Anchor("MiddleCenter");
    menu->myAccountIdText = id.Component<ui::Text>();
    menu->myCopyAccountIdButton = copy.Component<ui::Button>();

    p.labels->Add(Caption(p.list, "Cloud save").Component<ui::Text>(), "CloudSaveCaption");
    Ref<AuthenticationWidget> widget;
    SignInButtons(p.list, widget);
    ui::Builder restore = p.list.Button(SecondaryButton(), "Restore from the cloud").Name("Restore");
    restore.Component<ui::Button>()->onClick.Bind(menu, &AccountSettings::Restore);
    p.labels->Add(restore.Get().FindDeep("Text")->GetComponent<ui::Text>(), "RestoreButton");
    // A local copy of the quiet style is recoloured, so the other quiet buttons keep their look.
    ui::ButtonStyle danger = QuietButton(false);
    danger.box.edgeColor = ROWAN;
    danger.label.color = Color::Hex(0xE7A0A8);
    ui::Builder del = p.list.Button(danger, "Delete cloud save").Name("DeleteAccount");
    del.Component<ui::Button>()->onClick.Bind(menu, &AccountSettings::DeleteAccount);
    p.labels->Add(del.Get().FindDeep("Text")->GetComponent<ui::Text>(), "DeleteButton");
    menu->myRestoreButton = restore.ObjectRef();
    menu->myDeleteButton = del.ObjectRef();
    menu->myDebug = p.list.Text(Caption(MIST), "").Name("Debug").Height(40).Prefer(-1, 40).Component<ui::Text>();
    root.SetActive(false);
}

// Builds two blocks in one list: the code entry, which is visible from the start, and the tools,
// which start hidden. DeveloperSettings gets both as whole objects, so each can be switched with
// everything in it.
void BuildDeveloper(Object& root) {
    auto menu = root.AddComponent<DeveloperSettings>();
    PageParts p = MakePage(root, PAGE_ORDER, "DeveloperTitle", "Developer");
    ui::Builder code = p.list.Node("CodeEntry").Height(360).Prefer(-1, 360);
    code.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(true, false).ExpandChildren(true, false);
    TextRow(p, code, "DeveloperCodeNote", "Type your personal code to open the developer tools.", Body(MIST))
        .Height(110)
        .Prefer(-1, 110);
    ui::Builder input = code.Input("Personal code").Name("Code");
    p.labels->Add(input.Get().FindDeep("Text")->GetComponent<ui::Text>(), "DeveloperCodePlaceholder");
    ui::Builder enter = code.Button(PrimaryButton(), "Enter").Name("EnterCode");
    p.labels->Add(enter.Get().FindDeep("Text")->GetComponent<ui::Text>(), "DeveloperEnter");
    enter.Component<ui::Button>()->onClick.Bind(menu, &DeveloperSettings::EnterCodePressed);
    menu->myCodeInput = input.Component<ui::InputField>();
    menu->myCodeEnterFeature = code.ObjectRef();

    // Eight actions, the token box and the copy button make ten cells, or five rows of two. The
    // rows take 5 * 120 = 600, which leaves 500 of the 1100 for the four gaps between them.
    ui::Builder features = p.list.Node("Features").Height(1100).Prefer(-1, 1100);
    features.Grid({486, 120}, {GAP, GAP}, 2);
    const std::pair<const char*, void (DeveloperSettings::*)()> actions[] = {
        {"AddGems", &DeveloperSettings::AddGems},
        {"ClearGems", &DeveloperSettings::ClearGems},
        {"ClearTickets", &DeveloperSettings::ClearTickets},
        {"ClearCache", &DeveloperSettings::ClearCache},
        {"ToggleDebugOverlay", &DeveloperSettings::ToggleDebugOverlay},
        {"SignInAnonymously", &DeveloperSettings::SignInAnonymously},
        {"ShowMediationTestSuite", &DeveloperSettings::ShowMediationTestSuite},
        {"OpenScenePicker", &DeveloperSettings::OpenScenePicker}};
    // Matched to the actions by position: words[5], "New guest", belongs to SignInAnonymously. The
    // loop runs to the number of actions, so a new action needs its word at the same index, or the
    // read goes past the end.
    const char* words[] = {"+1000 gems",    "Clear gems", "Clear tickets", "Clear cache",
                           "Debug overlay", "New guest",  "Ad test suite", "Scene picker"};
    for (size_t i = 0; i < std::size(actions); ++i) {
        ui::Builder b = features.Button(SecondaryButton(), words[i]).Name(actions[i].first);
        // The label key is built from the action's name, as in "DevAddGems", so renaming an action
        // changes its key as well as its node.
        p.labels->Add(b.Get().FindDeep("Text")->GetComponent<ui::Text>(), std::string("Dev") + actions[i].first);
        b.Component<ui::Button>()->onClick.Bind(menu, actions[i].second);
    }
    // The ninth cell; the copy button after it takes the tenth, so the two share the last row.
    ui::Builder token = features.Box(PanelBox(), "AuthToken");
    menu->myAuthTokenText =
        token.Text(Label(VELLUM), "").Name("AuthTokenText").Stretch(32, 0, 32, 0).Component<ui::Text>();
    ui::Builder copy = features.Button(QuietButton(false), "Copy token").Name("CopyAuthTokenButtonHandler");
    p.labels->Add(copy.Get().FindDeep("Text")->GetComponent<ui::Text>(), "DevCopyToken");
    menu->myCopyAuthTokenButton = copy.Component<ui::Button>();
    menu->myHiddenFeatures = features.ObjectRef();
    features.Active(false);
    root.SetActive(false);
}

// A dialog sheet over a scrim instead of a page with a list, so MakePage is not used and the
// labels component is added here.
void BuildCheat(Object& root) {
    auto menu = root.AddComponent<CheatMenu>();
    ui::Builder canvas = MakeCanvas(root, DEVELOPER_ORDER);
    Ref<SystemLabels> labels = root.AddComponent<SystemLabels>();
    canvas.Scrim();
    ui::Builder sheet = canvas.Box(SheetBox(), "Sheet").Anchor("MiddleCenter").Width(DIALOG_WIDTH);
    // The column leaves its children's sizes alone, so each child sets its own. The width
    // DIALOG_WIDTH - 112 used below is the sheet less its side padding of 56 + 56.
    sheet.Column(GAP, ui::Anchor::UpperCenter).Padding(ui::Padding{56, 56, 52, 56}).ControlChildren(false, false);
    // The width stays fixed while the height follows the content.
    sheet.Fit(false, true);
    ui::Builder title = sheet.Text(Title(INK), "Cheats").Name("Title").Size(DIALOG_WIDTH - 112, 100);
    title.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    labels->Add(title.Component<ui::Text>(), "CheatsTitle");
    // The ten grants in two columns make five rows of 120 with four gaps between them; more grants
    // need a larger count here.
    ui::Builder grid = sheet.Node("Grants").Size(DIALOG_WIDTH - 112, 5 * 120 + 4 * GAP);
    // Two cells and the gap between them add up to the grid's full width, DIALOG_WIDTH - 112.
    grid.Grid({(DIALOG_WIDTH - 112 - GAP) / 2, 120}, {GAP, GAP}, 2);
    const std::pair<const char*, void (CheatMenu::*)()> grants[] = {
        {"AddOneGem", &CheatMenu::AddOneGem},
        {"AddTenGems", &CheatMenu::AddTenGems},
        {"AddMoodRomantic", &CheatMenu::AddMoodRomantic},
        {"AddMoodEmpathetic", &CheatMenu::AddMoodEmpathetic},
        {"AddMoodBold", &CheatMenu::AddMoodBold},
        {"AddMoodBrash", &CheatMenu::AddMoodBrash},
        {"AddOneStyle", &CheatMenu::AddOneStyle},
        {"AddTenStyle", &CheatMenu::AddTenStyle},
        {"AddOneTicket", &CheatMenu::AddOneTicket},
        {"PurchaseItem", &CheatMenu::PurchaseItem}};
    // Matched to the grants by position, as on the developer page: words[6], "+1 token", belongs
    // to AddOneStyle.
    const char* words[] = {"+1 gem",   "+10 gems", "+1 romantic", "+1 empathetic", "+1 bold",
                           "+1 brash", "+1 token", "+10 tokens",  "+1 ticket",     "Buy heels"};
    for (size_t i = 0; i < std::size(grants); ++i) {
        ui::Builder b = grid.Button(QuietButton(true), words[i]).Name(grants[i].first);
        labels->Add(b.Get().FindDeep("Text")->GetComponent<ui::Text>(), std::string("Cheat") + grants[i].first);
        b.Component<ui::Button>()->onClick.Bind(menu, grants[i].second);
    }
    ui::Builder close = sheet.Button(PrimaryButton(), "Close").Name("Close").Size(DIALOG_WIDTH - 112, BUTTON_HEIGHT);
    // Close is named as a method of Menu, so the target is turned into a Ref<Menu> to agree with
    // it.
    close.Component<ui::Button>()->onClick.Bind(Ref<Menu>(menu), &Menu::Close);
    labels->Add(close.Get().FindDeep("Text")->GetComponent<ui::Text>(), "CloseButton");
    root.SetActive(false);
}

} // namespace

// The page names must equal the strings that OptionsMenu passes to Open; renaming one means
// changing both places.
void RegisterSettingsTemplates() {
    Templates::Register("OptionsMenu", &BuildOptions);
    Templates::Register("SoundSettings", &BuildSound);
    Templates::Register("SocialSettings", &BuildSocial);
    Templates::Register("LegalSettings", &BuildLegal);
    Templates::Register("NotificationSettings", &BuildNotifications);
    Templates::Register("AccountSettings", &BuildAccount);
    Templates::Register("DeveloperSettings", &BuildDeveloper);
    Templates::Register("CheatMenu", &BuildCheat);
}
