#pragma once
// The main menu's bar of six tabs: Hub, Closet, Character, Library, Discovery and Store. A tab opens
// its screen and closes the other five; the tab of the screen on top is lit. The bar follows the
// menu stack, so a tab screen opened by any other route moves the light too. When the last tab
// screen closes, the main menu under it comes back on top with the boutique, and the light stays.

#include "menus/Menu.h"

#include <any>
#include <array>
#include <map>

namespace ui {
class Button;
class Text;
class Image;
class RectTransform;
} // namespace ui

/// One tab's look: its glyph and label in the idle or the lit colour, the brass bar and wash.
class NavButton : public Component {
public:
    Ref<ui::Text> myIcon;
    Ref<ui::Text> myLabel;
    Ref<Object> myActiveMarks;
    void SetActiveTexture();
    void SetInactiveTexture();
    bool IsLit() const { return myLit; }

private:
    void Paint(bool lit);
    bool myLit = false;
};

class Navigation : public Component {
public:
    enum class eTab { Hub = 0, Closet = 1, Character = 2, Library = 3, Discovery = 4, Store = 5 };
    static constexpr int TAB_COUNT = 6;
    static constexpr float DEFAULT_PADDING = 150;

    Navigation() = default;
    Navigation(const Navigation&) = default;

    std::array<Ref<ui::Button>, TAB_COUNT> myButtons;
    std::array<Ref<NavButton>, TAB_COUNT> myNavButtons;
    /// The six tab screens, in tab order; a tab without a screen does nothing.
    std::array<Ref<Menu>, TAB_COUNT> myMenus;
    Ref<ui::RectTransform> myPaddingRectTransform;
    float myPaddingAmount = DEFAULT_PADDING;
    /// The opening data of a tab's screen (the closet's and the editor's), set by the scene.
    std::map<int, std::any> myOpenData;

    void Awake() override;
    void OnDestroy() override;
    void SetActive(bool active);

    void OnTabClicked(eTab tab);
    void OnHubButtonClicked() { OnTabClicked(eTab::Hub); }
    void OnClosetButtonClicked() { OnTabClicked(eTab::Closet); }
    void OnCharacterButtonClicked() { OnTabClicked(eTab::Character); }
    void OnLibraryButtonClicked() { OnTabClicked(eTab::Library); }
    void OnDiscoveryButtonClicked() { OnTabClicked(eTab::Discovery); }
    void OnStoreButtonClicked() { OnTabClicked(eTab::Store); }
    void OnOpenMenuChanged(Menu& menu);

    /// The registry name of each tab's screen.
    static const char* MenuName(eTab tab);
    /// The tab of a screen, by its class; -1 for any other screen.
    static int TabOf(const Menu& menu);
    std::any TabOpenData(eTab tab) const;

private:
    void CloseOthers(int keep);
    int myListener = 0;
};
