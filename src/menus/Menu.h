#pragma once
// Every screen of the game is a Menu: opened with opening data and an on-close callback, on the one
// menu stack while open, told when another menu covers or uncovers it, and handing a result to its
// on-close callback when it ends. Menu::MenuManager owns the registry by class name, the stack, the
// loading screen and the dialog factories.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/drawing/Sprite.h"
#include "foundation/core/GameStatus.h"
#include "foundation/core/Singleton.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

class MultiDialog;
struct MsgImages;
struct MultiDialogOption;

class Menu : public Component {
public:
    using OnClose = std::function<void(const std::any& result)>;
    static constexpr const char* MSG_IMAGES = "MsgImages";

    class MenuManager;

    Menu() = default;
    Menu(const Menu& other) : Component(other), myId(other.myId), myOpaque(other.myOpaque) {}

    virtual std::string Id() const { return myId; }
    virtual void SetId(std::string id) { myId = std::move(id); }

    virtual void MenuBegin(const std::any& data, OnClose onClose);
    virtual void MenuPushed() { myIsFocused = false; }
    virtual void MenuPopped() { myIsFocused = true; }
    virtual void MenuEnd();
    virtual std::any GetOnCloseObject() { return {}; }
    /// A root screen stands at the foot of the stack: opened under whatever is open, and never
    /// lifted above the screens opened over it.
    virtual bool IsRoot() const { return false; }
    /// Whether the screen's page hides the whole 3D scene behind it while it is on top.
    bool IsOpaque() const { return myOpaque; }
    void SetOpaque(bool opaque) { myOpaque = opaque; }

    bool IsOpen() const { return myIsOpen; }
    bool IsFocused() const { return myIsFocused; }

    void Open(eOpenContext context, const std::any& data = {}, OnClose onClose = {});
    void Close();

    /// The dialogs' picture set, loaded on first use.
    static std::shared_ptr<::MsgImages> MsgImages();

protected:
    std::string myId;
    bool myOpaque = false;

private:
    OnClose myOnCloseCallback;
    bool myIsOpen = false;
    bool myIsFocused = false;
};

class Menu::MenuManager : public Singleton<Menu::MenuManager> {
public:
    /// The top menu after every change of it.
    Event<Menu&> OnOpenMenuChanged;
    /// Raised when a menu opens, for analytics: (menu id, open context name, previous top's id or "none").
    static Event<const std::string&, const std::string&, const std::string&>& MenuOpened();

    void RegisterMenu(const std::string& name, const Ref<Menu>& menu);
    Ref<Menu> GetMenu(const std::string& name) const;
    template <typename T>
    Ref<T> GetMenu() const {
        return GetMenu<T>(Types::NameOf(typeid(T)));
    }
    template <typename T>
    Ref<T> GetMenu(const std::string& name) const;

    void Open(const std::string& name, eOpenContext context, const std::any& data = {}, OnClose onClose = {});
    void Open(const Ref<Menu>& menu, eOpenContext context, const std::any& data = {}, OnClose onClose = {});
    void Close(const std::string& name);
    void Close(const Ref<Menu>& menu);
    void CloseAll();
    /// Before a scene switch: destroys the stacked menus without ending them and empties the registry.
    void Clear();

    const std::vector<Ref<Menu>>& Stack() const { return myMenuStack; }
    Ref<Menu> Top() const { return myMenuStack.empty() ? Ref<Menu>() : myMenuStack.back(); }

    // ---- dialogs: each call makes a new one from the "MultiDialog" template ----
    using DialogCallback = std::function<void(int optionId, const std::any& data)>;
    static Ref<MultiDialog> ShowMessage(std::string id, eOpenContext context, std::string title, std::string message,
                                        ui::SpritePtr sprite, bool canClose, DialogCallback callback = {});
    Ref<MultiDialog> ShowConfirmation(std::string id, eOpenContext context, std::string title, std::string message,
                                      ui::SpritePtr sprite, DialogCallback callback, std::any data = {});
    Ref<MultiDialog> ShowMultiDialog(std::string id, eOpenContext context, std::string title, std::string message,
                                     ui::SpritePtr sprite, DialogCallback callback,
                                     std::vector<MultiDialogOption> options, std::any data = {});

    // ---- the loading screen ----
    /// The screen stays up at least this long after it was last shown.
    static constexpr float LOADING_MINIMUM_SECONDS = 4.f;
    void ShowLoading(bool show, const std::string& loadingImageName = {});
    void HideLoading();
    void AddLoadingText(const std::string& text);
    bool IsLoadingShown() const;
    const std::string& LoadingText() const { return myLoadingText; }
    Ref<Object> LoadingScreenObject() const { return myLoadingScreen; }

    void InitSingleton() override;

private:
    std::map<std::string, Ref<Menu>> myRegisteredMenus;
    std::vector<Ref<Menu>> myMenuStack;
    Ref<Object> myLoadingScreen;
    double myLoadingStartTime = -1e9;
    int myPendingHide = -1;
    std::string myLoadingText;
    std::shared_ptr<::MsgImages> myMsgImages;
    friend class Menu;
};

template <typename T>
Ref<T> Menu::MenuManager::GetMenu(const std::string& name) const {
    auto it = myRegisteredMenus.find(name);
    if (it == myRegisteredMenus.end() || !it->second) {
        Log::Write(LogLevel::Error, "[MenuManager] [GetMenu] " + name + " is not a registered menu");
        return {};
    }
    return it->second.template As<T>();
}

/// Placed on the root of a scene's menu hierarchy: registers every menu below it, hidden ones too.
class RegisterMenus : public Component {
public:
    void Awake() override;
};
