// The screens of the two real scenes, by their templates: the main menu's root screen with its
// HUD tray, content area and tab bar, the library and book screens, the loading cover; the book
// player's end screens and HUD. Screens of other subjects are placed by their template's name when
// it is registered.

#include "shell/screens/SceneLayouts.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "menus/Menu.h"
#include "menus/Theme.h"
#include "shell/app/GameManager.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/developer/DebugOverlay.h"
#include "shell/screens/mainmenu/MainMenu.h"
#include "shell/screens/mainmenu/Navigation.h"

#include <array>

using namespace theme;

namespace scenes {

namespace {

/// Screens of other subjects, placed by their template's name when it is registered: tab screens
/// lie between the HUD and the bar, the others cover the whole screen.
struct Placement {
    const char* templatePath;
    bool inContent;
};
constexpr std::array<Placement, 15> OTHER_SCREENS = {{
    {"ClosetMenu", true},
    {"CharacterMenu", true},
    {"StoreMenu", true},
    {"LoginMenu", false},
    {"CharacterWizard", false},
    {"OptionsMenu", false},
    {"SoundSettings", false},
    {"SocialSettings", false},
    {"LegalSettings", false},
    {"NotificationSettings", false},
    {"AccountSettings", false},
    {"DeveloperSettings", false},
    {"CheatMenu", false},
    {"PurchaseMenu", false},
    {"AdMenu", false},
}};
/// The book player's own: the story's closet, editor and wizard open over the scene.
constexpr std::array<const char*, 13> BOOKPLAYER_SCREENS = {
    "StoreMenu",         "ClosetMenu",     "CharacterMenu", "CharacterWizard",      "OptionsMenu",
    "SoundSettings",     "SocialSettings", "LegalSettings", "NotificationSettings", "AccountSettings",
    "DeveloperSettings", "CheatMenu",      "PurchaseMenu"};

constexpr const char* HUD_TEMPLATE = "Hud";

struct TabLook {
    std::string_view icon;
    const char* key;
};
constexpr std::array<TabLook, Navigation::TAB_COUNT> TABS = {{{icon::HUB, "NavHub"},
                                                              {icon::CLOSET, "NavCloset"},
                                                              {icon::CHARACTER, "NavCharacter"},
                                                              {icon::LIBRARY, "NavLibrary"},
                                                              {icon::DISCOVERY, "NavDiscovery"},
                                                              {icon::STORE, "NavStore"}}};
constexpr const char* TAB_HANDLERS[Navigation::TAB_COUNT] = {"OnHubButtonClicked",       "OnClosetButtonClicked",
                                                             "OnCharacterButtonClicked", "OnLibraryButtonClicked",
                                                             "OnDiscoveryButtonClicked", "OnStoreButtonClicked"};

Ref<Menu> Place(const char* path, const ui::Builder& parent) {
    if (!Templates::Has(path)) return {};
    Ref<Object> made = Templates::Instantiate(path, parent.ObjectRef());
    if (!made) return {};
    made->SetActive(false);
    return made->GetComponent<Menu>();
}

/// The HUD along the top: the HUD's own template (a canvas of its own) when it is registered, else a
/// plain bar that keeps its place. Only one of them: a bar left under the HUD would stay behind as a
/// dark band whenever the HUD hides (photos, the first run).
Ref<Object> HudTray(const ui::Builder& parent) {
    if (Templates::Has(HUD_TEMPLATE))
        if (Ref<Object> hud = Templates::Instantiate(HUD_TEMPLATE)) {
            hud->AddComponent<RegisterMenus>();
            return hud;
        }
    ui::Builder tray = parent.Box(Fill(BAR), "HudTray");
    screens::Band(tray, "StretchTop", HUD_HEIGHT);
    return tray.ObjectRef();
}

Ref<Navigation> BuildNavigation(const ui::Builder& parent, const Ref<ui::RectTransform>& content) {
    ui::Builder bar = parent.Box(Fill(BAR), "Navigation");
    screens::Band(bar, "StretchBottom", NAV_HEIGHT);
    ui::Builder line = bar.Box(Fill(EDGE.WithAlpha(0.5f)), "TopLine");
    screens::Band(line, "StretchTop", HAIRLINE_WIDTH).Float();
    bar.Row(0, ui::Anchor::MiddleCenter).ControlChildren(true, true).ExpandChildren(true, true);
    auto navigation = bar.Get().AddComponent<Navigation>();
    for (int i = 0; i < Navigation::TAB_COUNT; ++i) {
        ui::ButtonStyle style = QuietButton(false);
        style.box = Fill(Color::Clear());
        style.padding = ui::Padding::All(0);
        style.height = NAV_HEIGHT;
        ui::Builder tab = bar.Button(style, "").Name(TAB_HANDLERS[i]);
        tab.Prefer(1, NAV_HEIGHT).Flexible(1, 0);
        ui::Builder lit = tab.Node("Lit").Stretch();
        lit.Box(Vertical(BRASS.WithAlpha(0.18f), Color::Clear()), "Wash").Stretch();
        ui::Builder brass = lit.Box(Fill(BRASS), "Bar");
        screens::Band(brass, "StretchTop", 6);
        lit.Active(false);
        ui::Builder glyph =
            tab.Icon(TABS[size_t(i)].icon, 58, TAB_IDLE).Anchor("MiddleCenter").Position(0, 20).Size(80, 70);
        ui::Builder label = screens::Label(tab, Tab(TAB_IDLE), TABS[size_t(i)].key);
        label.Anchor("MiddleCenter").Position(0, -36).Size(180, 40);
        auto look = tab.Get().AddComponent<NavButton>();
        look->myIcon = glyph.Component<ui::Text>();
        look->myLabel = label.Component<ui::Text>();
        look->myActiveMarks = lit.ObjectRef();
        navigation->myButtons[size_t(i)] = tab.Component<ui::Button>();
        navigation->myNavButtons[size_t(i)] = look;
    }
    navigation->myPaddingRectTransform = content;
    navigation->myPaddingAmount = NAV_HEIGHT;
    return navigation;
}

} // namespace

void BuildMainMenuScreens() {
    ui::Builder canvas = ui::Builder::Canvas("Menus", Look(), 0);
    canvas.Get().AddComponent<RegisterMenus>();

    ui::Builder root = canvas.Node("MainMenu").Stretch();
    auto main = root.Get().AddComponent<MainMenu>();
    ui::Builder safe = root.Safe();
    ui::Builder content = safe.Node("Content").Stretch(0, NAV_HEIGHT, 0, HUD_HEIGHT);
    for (const char* own : {"HubMenu", "BookMenu", "BookDiscoveryMenu", "BookSummaryMenu"})
        if (Ref<Menu> menu = Place(own, content)) main->myMenus.push_back(menu);
    for (const Placement& other : OTHER_SCREENS)
        if (other.inContent)
            if (Ref<Menu> menu = Place(other.templatePath, content)) main->myMenus.push_back(menu);
    main->myHud = HudTray(safe);
    main->myNavigation = BuildNavigation(safe, content.Component<ui::RectTransform>());
    for (int i = 0; i < Navigation::TAB_COUNT; ++i)
        for (const Ref<Menu>& menu : main->myMenus)
            if (menu && Navigation::TabOf(*menu) == i) main->myNavigation->myMenus[size_t(i)] = menu;

    ui::Builder overlay = ui::Builder::Canvas("Screens", Look(), 20);
    for (const Placement& other : OTHER_SCREENS)
        if (!other.inContent)
            if (Ref<Menu> menu = Place(other.templatePath, overlay)) main->myMenus.push_back(menu);
    overlay.Get().AddComponent<RegisterMenus>();

    ui::Builder cover = ui::Builder::Canvas("Loading", Look(), 30);
    Templates::Instantiate("LoadingMenu", cover.ObjectRef());
    cover.Get().AddComponent<RegisterMenus>();
}

void BuildBookPlayerScreens() {
    ui::Builder canvas = ui::Builder::Canvas("Menus", Look(), 0);
    canvas.Get().AddComponent<RegisterMenus>();
    ui::Builder safe = canvas.Safe();
    HudTray(safe);
    for (const char* end : {"ChapterEndMenu", "StoryEndMenu"}) Place(end, canvas);
    ui::Builder overlay = ui::Builder::Canvas("Screens", Look(), 20);
    overlay.Get().AddComponent<RegisterMenus>();
    for (const char* path : BOOKPLAYER_SCREENS) Place(path, overlay);
}

void BuildDeveloperScreens() {
    BuildBookPlayerScreens();
    // The picker outlives the scene once built: a second visit shows it again instead of a copy.
    if (Ref<DebugMenu> kept = SceneManager::FindObjectOfType<DebugMenu>(true)) {
        if (kept->mySceneSelectionPanel) kept->mySceneSelectionPanel->SetActive(true);
        return;
    }
    ui::Builder canvas = ui::Builder::Canvas("ScenePicker", Look(), 25);
    ui::Builder safe = canvas.Safe();
    ui::Builder panel = safe.Box(Vertical(MOSS, NIGHT), "SceneSelectionPanel").Stretch();
    ui::Builder title = panel.Text(Section(VELLUM), "Scene picker").Name("Title");
    // Below the HUD's bar, which stays over the picker.
    title.Anchor("StretchTop").Position(0, -(HUD_HEIGHT + 24)).Height(90);
    title.Component<ui::Text>()->SetAlignment(ui::Anchor::MiddleCenter);
    ui::Builder stats = panel.Node("Stats").Anchor("UpperRight").Position(-MARGIN, -(HUD_HEIGHT + 120)).Size(300, 40);
    stats.Row(GAP_SMALL, ui::Anchor::MiddleRight).ControlChildren(false, false);
    ui::Builder fps = stats.Text(Caption(MIST), "").Name("Fps").Size(140, 40);
    ui::Builder delta = stats.Text(Caption(MIST), "").Name("Delta").Size(140, 40);
    ui::Builder list = panel.Node("Scenes").Stretch(MARGIN, 200, MARGIN, HUD_HEIGHT + 176).Scroll(true, GAP_SMALL);
    ui::Builder button = list.Button(SecondaryButton(), "Scene").Name("OnSceneButtonClicked"); // labelled per scene
    button.Active(false);
    ui::Builder back = panel.Button(QuietButton(false), "Main menu").Name("LoadMainMenu");
    back.Anchor("LowerCenter").Position(0, 60).Size(420, 110);
    back.Component<ui::Button>()->onClick.Add([] { GameManager::LoadMainMenu().Detach(); });

    auto picker = panel.Get().AddComponent<DebugMenu>();
    picker->mySceneSelectionPanel = panel.ObjectRef();
    picker->mySceneSelectionButtonContainer = list.ObjectRef();
    picker->mySceneSelectionButtonTemplate = button.ObjectRef();
    picker->myScenes = DebugMenu::BuiltInScenes();
    picker->myFpsText = fps.Component<ui::Text>();
    picker->myDeltaText = delta.Component<ui::Text>();
}

} // namespace scenes
