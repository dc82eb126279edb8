/*
 * Declares two dialogs whose handlers are public, so a template can connect its buttons to them,
 * and a component that shows version text. The owner calls Initialize before the dialog is used; a
 * press then reaches the handler, which notifies the caller and closes.
 */
#pragma once
// Two plain dialog menus for templates that bind their buttons themselves, and the text element that
// shows the build's versions.

#include "engine/core/Event.h"
#include "engine/ui/drawing/Sprite.h"
#include "menus/Menu.h"

#include <any>
#include <functional>
#include <string>

namespace ui {
// Forward declarations suffice for the references below; the source file includes the full control
// headers.
class Button;
class Image;
class Text;
} // namespace ui

class ConfirmDialog : public Menu {
public:
    enum class eResult { OK = 0, CANCEL = 1 };

    Ref<ui::Text> myTitle;
    Ref<ui::Text> myMessage;
    Ref<ui::Button> myOkButton;
    Ref<ui::Button> myCancelButton;
    Ref<ui::Image> myImage;
    // Holds any number of listeners; each receives the result and a reference to myUserData.
    Event<eResult, const std::any&> myResultsCallback;
    std::any myUserData;

    // Gives every instance the same id from the start, as Initialize takes none.
    ConfirmDialog() { myId = "ConfirmDialog"; }
    virtual void Initialize(std::string title, std::string message, ui::SpritePtr image,
                            std::function<void(eResult, const std::any&)> callback, std::any userData);
    // Calls the shorter overload virtually, so a subclass that overrides that one changes this one
    // as well.
    virtual void Initialize(std::string title, std::string message, ui::SpritePtr image, std::string okText,
                            std::string cancelText, std::function<void(eResult, const std::any&)> callback,
                            std::any userData);
    virtual void OnOkButton();
    virtual void OnCancelButton();
    void MenuEnd() override;
};

class MsgDialog : public Menu {
public:
    Ref<ui::Text> myTitle;
    Ref<ui::Text> myMessage;
    Ref<ui::Button> myCloseButton;
    Ref<ui::Image> myImage;
    // Starts as true, so a dialog that was not initialized can still be closed.
    bool myCanClose = true;
    std::function<void()> myCloseCallback;

    MsgDialog() { myId = "MsgDialog"; }
    void Initialize(std::string title, std::string message, ui::SpritePtr image, bool canClose,
                    std::function<void()> callback);
    void OnCloseButton();
    void MenuEnd() override;
};

/// Writes "Content Version 7, Build Version 1.2, build 45, (ab12)" into its text on its first frame.
class VersionDisplay : public Component {
public:
    Ref<ui::Text> myTextField;
    void Start() override;
    static std::string Describe(int contentVersion, const std::string& buildVersion, const std::string& buildNumber,
                                const std::string& changeSet);
};
