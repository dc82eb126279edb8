/*
 * Runs the stack of open menus, where the last entry is the top one. Menu's own Open and Close
 * pass through the MenuManager, which changes the stack and calls MenuBegin, MenuPushed,
 * MenuPopped and MenuEnd to keep the open and focused flags in step. Those calls and the events
 * can run code that opens, closes or destroys menus, so references are tested again after them.
 * The dialog factories feed the same stack, while the loading screen stands apart from it, with a
 * delayed hide.
 */
#include "menus/Menu.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "menus/MultiDialog.h"

#include <algorithm>

// ================================================================================ Menu

void Menu::MenuBegin(const std::any&, OnClose onClose) {
    // Replaces any earlier callback without calling it, which happens when a covered menu is
    // opened again.
    myOnCloseCallback = std::move(onClose);
    myIsOpen = true;
    myIsFocused = true;
}

// The callback is taken out of the member before it runs, so a nested MenuEnd cannot call it a
// second time.
void Menu::MenuEnd() {
    // The flags are still set while the callback runs.
    if (auto callback = std::exchange(myOnCloseCallback, {})) callback(GetOnCloseObject());
    myIsOpen = false;
    myIsFocused = false;
}

void Menu::Open(eOpenContext context, const std::any& data, OnClose onClose) {
    // Without a manager nothing opens and onClose is never called.
    if (auto manager = MenuManager::Instance()) manager->Open(Self<Menu>(), context, data, std::move(onClose));
}

void Menu::Close() {
    if (auto manager = MenuManager::Instance()) manager->Close(Self<Menu>());
}

std::shared_ptr<MsgImages> Menu::MsgImages() {
    auto manager = MenuManager::Instance();
    if (!manager) return ::MsgImages::Load();
    // The set is kept on the manager and shared by later calls; with no manager, every call loads
    // it anew.
    if (!manager->myMsgImages) manager->myMsgImages = ::MsgImages::Load();
    return manager->myMsgImages;
}

// ---------------------------------------------------------------- dialog factories

namespace {
// Makes a dialog under the manager's object when there is a manager. The result is empty if the
// template yields no object, and the factories then return an empty reference without calling
// their callback.
Ref<MultiDialog> NewDialog() {
    Ref<Object> parent;
    if (auto manager = Menu::MenuManager::Instance()) parent = manager->ObjectRef();
    Ref<Object> made = Templates::Instantiate("MultiDialog", parent);
    return made ? made->GetComponent<MultiDialog>() : Ref<MultiDialog>();
}
} // namespace

Ref<MultiDialog> Menu::MenuManager::ShowMessage(std::string id, eOpenContext context, std::string title,
                                                std::string message, ui::SpritePtr sprite, bool canClose,
                                                DialogCallback callback) {
    Ref<MultiDialog> dialog = NewDialog();
    if (!dialog) return {};
    dialog
        ->InitializeMessage(std::move(id), std::move(title), std::move(message), std::move(sprite), canClose,
                            std::move(callback))
        .Detach();
    // The dialog is given its contents before it goes on the stack, in all three factories.
    dialog->Open(context);
    return dialog;
}

Ref<MultiDialog> Menu::MenuManager::ShowConfirmation(std::string id, eOpenContext context, std::string title,
                                                     std::string message, ui::SpritePtr sprite, DialogCallback callback,
                                                     std::any data) {
    Ref<MultiDialog> dialog = NewDialog();
    if (!dialog) return {};
    dialog
        ->InitializeConfirm(std::move(id), std::move(title), std::move(message), std::move(sprite), std::move(callback),
                            std::move(data))
        .Detach();
    // The caller's data went to the dialog with its callback; Open itself gets no opening data.
    dialog->Open(context);
    return dialog;
}

Ref<MultiDialog> Menu::MenuManager::ShowMultiDialog(std::string id, eOpenContext context, std::string title,
                                                    std::string message, ui::SpritePtr sprite, DialogCallback callback,
                                                    std::vector<MultiDialogOption> options, std::any data) {
    Ref<MultiDialog> dialog = NewDialog();
    if (!dialog) return {};
    dialog->Initialize(std::move(id), std::move(title), std::move(message), std::move(sprite), std::move(callback),
                       std::move(options), std::move(data));
    dialog->Open(context);
    return dialog;
}

// ================================================================================ MenuManager

Event<const std::string&, const std::string&, const std::string&>& Menu::MenuManager::MenuOpened() {
    // One event serves the whole program: it is created on first use, so a listener can subscribe
    // before a manager exists.
    static Event<const std::string&, const std::string&, const std::string&> event;
    return event;
}

void Menu::MenuManager::InitSingleton() {
    // A second call keeps the existing screen. If there is no template the reference stays empty,
    // and the loading methods below allow for that.
    if (myLoadingScreen) return;
    if (auto screen = Templates::Get("LoadingScreen")) {
        myLoadingScreen = Object::Instantiate(*screen, ObjectRef());
        myLoadingScreen->SetActive(false);
    }
}

void Menu::MenuManager::RegisterMenu(const std::string& name, const Ref<Menu>& menu) {
    auto it = myRegisteredMenus.find(name);
    if (it != myRegisteredMenus.end()) {
        // The first live menu keeps its name and a later one is turned away; only an entry whose
        // menu is gone gives way to the new one.
        if (it->second) {
            Log::Write(LogLevel::Log,
                       "[MenuManager] [RegisterMenu] attempt to add already added menu (name: " + name + ")");
            return;
        }
        Log::Write(LogLevel::Log, "[MenuManager] [RegisterMenu] previous instance of this menu is no longer valid");
        myRegisteredMenus.erase(it);
    }
    myRegisteredMenus[name] = menu;
}

Ref<Menu> Menu::MenuManager::GetMenu(const std::string& name) const {
    auto it = myRegisteredMenus.find(name);
    // An entry whose menu has been destroyed counts as not registered.
    if (it == myRegisteredMenus.end() || !it->second) {
        Log::Write(LogLevel::Error, "[MenuManager] [GetMenu] " + name + " has not be registered");
        return {};
    }
    return it->second;
}

void Menu::MenuManager::Open(const std::string& name, eOpenContext context, const std::any& data, OnClose onClose) {
    auto it = myRegisteredMenus.find(name);
    if (it == myRegisteredMenus.end() || !it->second) {
        Log::Write(LogLevel::Error, "[MenuManager] [Open] attempt to open non-existent menu by name: " + name);
        return;
    }
    Open(it->second, context, data, std::move(onClose));
}

void Menu::MenuManager::Open(const Ref<Menu>& menu, eOpenContext context, const std::any& data, OnClose onClose) {
    if (!menu) {
        Log::Write(LogLevel::Error, "[MenuManager] [Open] menu is null!");
        return;
    }
    // Opening the focused menu again is a no-op, so the new data and callback are dropped.
    if (menu->IsOpen() && menu->IsFocused()) return;
    bool known = std::any_of(myRegisteredMenus.begin(), myRegisteredMenus.end(),
                             [&](const auto& entry) { return entry.second == menu; });
    // Registration goes by class name, so a second live menu of one class is refused there, yet it
    // still opens below.
    if (!known) RegisterMenu(menu->TypeName(), menu);
    // Removes destroyed menus first, so that the top used further down is a live one.
    std::erase_if(myMenuStack, [](const Ref<Menu>& m) { return !m; });
    if (menu->IsRoot() && !myMenuStack.empty()) {
        // The root keeps its place under the screens above it; one that is not open yet goes in
        // at the foot, covered from the start, and the top stays what it was.
        if (menu->IsOpen()) return;
        myMenuStack.insert(myMenuStack.begin(), menu);
        // MenuBegin marks the menu as focused, so MenuPushed has to follow it to make the root
        // covered. OnOpenMenuChanged is not raised, because the top is the same.
        menu->MenuBegin(data, std::move(onClose));
        if (!menu) return;
        menu->MenuPushed();
        MenuOpened().Invoke(menu->Id(), OpenContextName(context), "none");
        return;
    }
    // A covered menu that is opened again moves its one entry to the top instead of being stacked twice.
    std::erase(myMenuStack, menu);
    // With A, B and C stacked, opening A again has left B and C: C is told it is covered, its id
    // becomes the previous one, and the order ends as B, C, A.
    std::string previous = "none";
    if (!myMenuStack.empty()) {
        Ref<Menu> top = myMenuStack.back();
        top->MenuPushed();
        previous = top->Id();
    }
    // Stacked before MenuBegin, so a menu opened from within MenuBegin lands above this one.
    myMenuStack.push_back(menu);
    menu->MenuBegin(data, std::move(onClose));
    if (!menu) return;
    MenuOpened().Invoke(menu->Id(), OpenContextName(context), previous);
    // Tested once more, since a MenuOpened listener may have destroyed the menu.
    if (menu) OnOpenMenuChanged.Invoke(*menu);
}

void Menu::MenuManager::Close(const std::string& name) {
    auto it = myRegisteredMenus.find(name);
    if (it == myRegisteredMenus.end() || !it->second) {
        Log::Write(LogLevel::Warning, "[MenuManager] [Close] attempt to close non-existent menu by name: " + name);
        return;
    }
    Close(it->second);
}

void Menu::MenuManager::Close(const Ref<Menu>& menu) {
    if (myMenuStack.empty() || !menu) return;
    // A menu below the top leaves quietly: it is ended, but no other menu is uncovered and no
    // change of the top is announced.
    if (myMenuStack.back() != menu) {
        auto it = std::find(myMenuStack.begin(), myMenuStack.end(), menu);
        if (it != myMenuStack.end()) myMenuStack.erase(it);
        if (menu->IsOpen()) menu->MenuEnd();
        return;
    }
    // Taken off before MenuEnd, so the on-close callback sees the stack without this menu and can
    // open another.
    myMenuStack.pop_back();
    menu->MenuEnd();
    std::erase_if(myMenuStack, [](const Ref<Menu>& m) { return !m; });
    if (myMenuStack.empty()) return;
    // Read only now, because the on-close callback may have changed which menu is on top.
    Ref<Menu> top = myMenuStack.back();
    top->MenuPopped();
    if (top) OnOpenMenuChanged.Invoke(*top);
}

void Menu::MenuManager::CloseAll() {
    // Works from a copy, top first, as on-close callbacks may alter the live stack. Menus opened
    // by those callbacks are not in the copy and stay open. The menus underneath get no MenuPopped
    // between the steps.
    auto stack = myMenuStack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        auto found = std::find(myMenuStack.begin(), myMenuStack.end(), *it);
        if (found != myMenuStack.end()) myMenuStack.erase(found);
        if (*it) (*it)->MenuEnd();
    }
}

void Menu::MenuManager::Clear() {
    if (myMenuStack.empty()) return;
    // The copy keeps the iteration valid if destroying a menu changes the live stack.
    auto stack = myMenuStack;
    // A dialog is an object of its own above the screens: it goes whole, or its sheet would stay up
    // over the next scene with buttons that answer nobody.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (Ref<MultiDialog> dialog = it->As<MultiDialog>()) Object::Destroy(dialog->ObjectRef());
        else Object::Destroy(Ref<Component>(*it));
    }
    myMenuStack.clear();
    myRegisteredMenus.clear();
}

void Menu::MenuManager::ShowLoading(bool show, const std::string& loadingImageName) {
    if (!myLoadingScreen) return;
    if (show) {
        // A hide scheduled by an earlier load must not uncover this one.
        if (myPendingHide >= 0) CancelInvoke(std::exchange(myPendingHide, -1));
        // Restarted on every show, so the minimum time counts from the latest one.
        myLoadingStartTime = Clock::RealTime();
        if (auto view = myLoadingScreen->GetComponent<::LoadingScreen>()) view->SetPicture(loadingImageName);
        myLoadingScreen->SetActive(true);
        return;
    }
    // Shown at 100 and told to hide at 101.5, the screen waits 100 + 4 - 101.5 = 2.5 seconds. Once
    // the minimum has passed the difference is negative and the wait is 0.1.
    double wait = std::max(0.1, myLoadingStartTime + LOADING_MINIMUM_SECONDS - Clock::RealTime());
    // A repeated hide request replaces the scheduled one, so at most one is pending.
    if (myPendingHide >= 0) CancelInvoke(myPendingHide);
    myPendingHide = Invoke(
        [this] {
            // -1 means that nothing is scheduled; it is restored here so that a later call does
            // not cancel a hide that has already run.
            myPendingHide = -1;
            HideLoading();
        },
        float(wait));
}

void Menu::MenuManager::HideLoading() {
    if (!myLoadingScreen) return;
    // Empties the line so that the next load does not open with the old text. Called directly,
    // this hides at once, without the minimum time.
    AddLoadingText("");
    myLoadingScreen->SetActive(false);
}

void Menu::MenuManager::AddLoadingText(const std::string& text) {
    // Stored even when there is no screen, so LoadingText still returns it.
    myLoadingText = text;
    if (!myLoadingScreen) return;
    if (auto view = myLoadingScreen->GetComponent<::LoadingScreen>()) view->SetLine(text);
}

bool Menu::MenuManager::IsLoadingShown() const { return myLoadingScreen && myLoadingScreen->ActiveSelf(); }

// ================================================================================ RegisterMenus

void RegisterMenus::Awake() {
    auto manager = Menu::MenuManager::Instance();
    if (!manager) return;
    // Menus go in under their class name, so of two with the same class only the first found is
    // kept.
    for (auto& menu : GetObject().GetComponentsInChildren<Menu>(true)) manager->RegisterMenu(menu->TypeName(), menu);
}
