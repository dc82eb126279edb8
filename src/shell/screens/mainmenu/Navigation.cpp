#include "shell/screens/mainmenu/Navigation.h"

#include "customization/appearance/CharacterMenu.h"
#include "customization/closet/ClosetMenu.h"
#include "engine/core/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Extensions.h"
#include "menus/Theme.h"
#include "shell/app/GameManager.h"
#include "shell/screens/books/BookSummaryMenu.h"
#include "shell/screens/mainmenu/MainMenu.h"

namespace {
constexpr const char* MENU_NAMES[Navigation::TAB_COUNT] = {"HubMenu",  "ClosetMenu",        "CharacterMenu",
                                                           "BookMenu", "BookDiscoveryMenu", "StoreMenu"};
} // namespace

void NavButton::Paint(bool lit) {
    myLit = lit;
    Color color = lit ? theme::TAB_ACTIVE : theme::TAB_IDLE;
    if (myIcon) myIcon->SetColor(color);
    if (myLabel) myLabel->SetColor(color);
    if (myActiveMarks) myActiveMarks->SetActive(lit);
}
void NavButton::SetActiveTexture() { Paint(true); }
void NavButton::SetInactiveTexture() { Paint(false); }

const char* Navigation::MenuName(eTab tab) { return MENU_NAMES[int(tab)]; }

int Navigation::TabOf(const Menu& menu) {
    for (int i = 0; i < TAB_COUNT; ++i)
        if (const TypeInfo* type = Types::Find(MENU_NAMES[i]))
            if (const TypeInfo* own = Types::Find(typeid(menu)); own && own->IsA(*type)) return i;
    return -1;
}

std::any Navigation::TabOpenData(eTab tab) const {
    if (auto it = myOpenData.find(int(tab)); it != myOpenData.end()) return it->second;
    // The editor opens on the player from the main menu, and the closet without a story's requirement.
    if (tab == eTab::Character) return CharacterMenu::OpenData{CharacterMenu::eOpenContext::MainMenu, "Player"};
    if (tab == eTab::Closet) return ClosetMenu::OpenData{};
    return {};
}

void Navigation::Awake() {
    auto self = Self<Navigation>();
    for (int i = 0; i < TAB_COUNT; ++i)
        if (myButtons[size_t(i)])
            myButtons[size_t(i)]->onClick.Add([self, i] {
                if (self) self->OnTabClicked(eTab(i));
            });
    if (auto manager = Menu::MenuManager::Instance())
        myListener = manager->OnOpenMenuChanged.Add([self](Menu& menu) {
            if (self) self->OnOpenMenuChanged(menu);
        });
}

void Navigation::OnDestroy() {
    // At quit the menu manager may already be gone; Instance() then answers none.
    if (!myListener || Engine::IsQuitting()) return;
    if (auto manager = Menu::MenuManager::Instance()) manager->OnOpenMenuChanged.Remove(myListener);
}

void Navigation::SetActive(bool active) {
    GetObject().SetActive(active);
    if (myPaddingRectTransform) Extensions::SetBottom(*myPaddingRectTransform, active ? myPaddingAmount : 0);
}

void Navigation::CloseOthers(int keep) {
    for (int i = 0; i < TAB_COUNT; ++i)
        if (i != keep && myMenus[size_t(i)]) myMenus[size_t(i)]->Close();
}

void Navigation::OnTabClicked(eTab tab) {
    int index = int(tab);
    // A book page opened from the library or the search stands above every tab screen, and the hub,
    // the closet and the editor are see-through where the character stands: it would hide them.
    if (auto manager = Menu::MenuManager::Instance()) {
        std::vector<Ref<Menu>> pages;
        for (auto& menu : manager->Stack())
            if (menu.As<BookSummaryMenu>()) pages.push_back(menu);
        for (auto& page : pages) page->Close();
    }
    CloseOthers(index);
    Ref<Menu> menu = myMenus[size_t(index)];
    if (!menu) {
        Log::Write(LogLevel::Warning, std::string("[Navigation] [OnTabClicked] no screen for ") + MenuName(tab));
        return;
    }
    menu->Open(GameManager::Context(), TabOpenData(tab));
}

void Navigation::OnOpenMenuChanged(Menu& menu) {
    // The root coming back on top leaves the light where it was: its tab screen has just closed.
    if (dynamic_cast<MainMenu*>(&menu)) return;
    for (auto& button : myNavButtons)
        if (button) button->SetInactiveTexture();
    int tab = TabOf(menu);
    if (tab < 0) return;
    CloseOthers(tab);
    if (myNavButtons[size_t(tab)]) myNavButtons[size_t(tab)]->SetActiveTexture();
}
