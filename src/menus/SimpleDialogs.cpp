/*
 * Fills two simple dialogs, passes their button presses to the caller's callbacks and composes the
 * version text. In both dialogs a button handler runs the callbacks first and then closes, and the
 * end of the menu destroys the object. The confirm dialog keeps a list of listeners and hands them
 * the stored user data, while the message dialog holds one callback and can refuse to close.
 */
#include "menus/SimpleDialogs.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/text/Text.h"
#include "menus/BuildSettings.h"

// ================================================================================ ConfirmDialog

void ConfirmDialog::Initialize(std::string title, std::string message, ui::SpritePtr image,
                               std::function<void(eResult, const std::any&)> callback, std::any userData) {
    if (myTitle) myTitle->SetText(std::move(title));
    if (myMessage) myMessage->SetText(std::move(message));
    // Replaced on each call, while the listeners accumulate. After two calls both callbacks run on
    // a press, and both receive the data of the second call.
    myUserData = std::move(userData);
    if (myImage) myImage->SetSprite(std::move(image));
    // Earlier callbacks stay subscribed.
    if (callback) myResultsCallback.Add(std::move(callback));
}

void ConfirmDialog::Initialize(std::string title, std::string message, ui::SpritePtr image, std::string okText,
                               std::string cancelText, std::function<void(eResult, const std::any&)> callback,
                               std::any userData) {
    // The shared part is left to the shorter overload; only the two button captions are added
    // here. A missing button, or one without a text inside, keeps what the template shows.
    Initialize(std::move(title), std::move(message), std::move(image), std::move(callback), std::move(userData));
    if (myOkButton)
        if (auto t = myOkButton->GetObject().GetComponentInChildren<ui::Text>(true)) t->SetText(std::move(okText));
    if (myCancelButton)
        if (auto t = myCancelButton->GetObject().GetComponentInChildren<ui::Text>(true))
            t->SetText(std::move(cancelText));
}

void ConfirmDialog::OnOkButton() {
    // Listeners run before Close, so they get the result and the user data while the dialog is
    // still there.
    myResultsCallback.Invoke(eResult::OK, myUserData);
    Close();
}

void ConfirmDialog::OnCancelButton() {
    myResultsCallback.Invoke(eResult::CANCEL, myUserData);
    Close();
}

void ConfirmDialog::MenuEnd() {
    Menu::MenuEnd();
    Object::Destroy(ObjectRef());
}

// ================================================================================ MsgDialog

void MsgDialog::Initialize(std::string title, std::string message, ui::SpritePtr image, bool canClose,
                           std::function<void()> callback) {
    if (myTitle) myTitle->SetText(std::move(title));
    if (myMessage) myMessage->SetText(std::move(message));
    if (myCloseButton) myCloseButton->GetObject().SetActive(canClose);
    if (myImage) {
        // The null test must come before the next line, which moves the sprite away. Without a
        // picture the whole image object is hidden.
        myImage->GetObject().SetActive(image != nullptr);
        myImage->SetSprite(std::move(image));
    }
    // Assignment replaces any earlier callback, unlike in ConfirmDialog, and an empty function
    // simply means nobody is told.
    myCloseCallback = std::move(callback);
    myCanClose = canClose;
}

void MsgDialog::OnCloseButton() {
    // Hiding the button is not the only guard: a direct call to this handler is also ignored when
    // closing is not allowed, and the callback is not run.
    if (!myCanClose) return;
    if (myCloseCallback) myCloseCallback();
    Close();
}

void MsgDialog::MenuEnd() {
    Menu::MenuEnd();
    Object::Destroy(ObjectRef());
}

// ================================================================================ VersionDisplay

std::string VersionDisplay::Describe(int contentVersion, const std::string& buildVersion,
                                     const std::string& buildNumber, const std::string& changeSet) {
    return "Content Version " + std::to_string(contentVersion) + ", Build Version " + buildVersion + ", build " +
           buildNumber + ", (" + changeSet + ")";
}

// Without a text field or settings the text stays as the template has it. The content version
// comes from a static call, the other three values from the settings object.
void VersionDisplay::Start() {
    auto settings = BuildSettings::Settings();
    if (!myTextField || !settings) return;
    myTextField->SetText(
        Describe(BuildSettings::GetVersion(), settings->buildVersion, settings->buildNumber, settings->changeSet));
}
