#pragma once
// Covers the main-menu scene from the moment it exists until the main-menu load or the sign-in
// screen closes it, optionally telling the player that the game waits for the server.

#include "menus/Menu.h"

namespace ui {
class Text;
}

class LoadingMenu : public Menu {
public:
    LoadingMenu() {
        myId = "LoadingMenu";
        myOpaque = true;
    }
    LoadingMenu(const LoadingMenu&) = default;

    Ref<Object> myWaitingForServerObject;
    Ref<ui::Text> myWaitingForServerText;

    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;

private:
    Task<> ShowWaitingText();
};
