#pragma once
// The root screen of the main-menu scene. It stands at the foot of the stack under every other screen
// of the scene, keeps the navigation bar and the HUD tray, makes sure the scene's set and the
// player's character exist, and opens the library. The screen on top of the stack is drawn above its
// siblings, and the boutique behind is drawn only while that screen lets it show.

#include "menus/Menu.h"

#include <vector>

class Navigation;

class MainMenu : public Menu {
public:
    MainMenu() { myId = "MainMenu"; }
    MainMenu(const MainMenu&) = default;

    std::vector<Ref<Menu>> myMenus;
    Ref<Navigation> myNavigation;
    Ref<Object> myHud;
    Ref<Object> mySplashObject;

    void Awake() override;
    void OnDestroy() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    bool IsRoot() const override { return true; }

    void OpenLibrary();
    /// Fire-and-forget: the characters, then the set.
    void InitializeMainMenu();
    Task<> InitializeMainMenuTask();
    Task<> InitSubhuman();
    Task<> InitSubset();

    const Ref<Navigation>& GetNavigation() const { return myNavigation; }
    const Ref<Object>& Hud() const { return myHud; }

    // Test controls of the scene.
    void CancelNotifications();
    void Schedule();
    void Notification();

private:
    void RaiseTop(Menu& top);
    int myTopListener = 0;
};
