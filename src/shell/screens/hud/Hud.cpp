/*
 * Keeps the heads-up bar in step with the user's balances and the open menus. Hud::Update polls
 * both and pushes the results into the currency counters, the corner button and the style widget.
 * A counter runs increases up as a short animation and writes other changes directly. When a
 * counter asks for a flare, Update stops refreshing balances and hands the new amounts to DoFlare,
 * which opens the tray if needed, starts the counts and then releases Update again. HudResizer
 * slides the tray and tells the Hud when it opens or closes.
 */
#include "shell/screens/hud/Hud.h"

#include "customization/closet/ClosetMenu.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/StyleWidget.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/StateAnimator.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Extensions.h"
#include "menus/BuildSettings.h"
#include "menus/Widgets.h"
#include "online/economy/UserDataManager.h"
#include "shell/app/GameManager.h"
#include "shell/screens/books/BookMenu.h"
#include "shell/screens/developer/DebugOverlay.h"
#include "shell/screens/settings/OptionsMenu.h"

#include <charconv>

// ================================================================================ CurrencyElement

void CurrencyElement::Start() {
    if (!myAnimator) myAnimator = GetComponent<ui::StateAnimator>();
}

// Reads the number back from the text, which during a count lags behind the stored value. Empty or
// non-numeric text leaves the result at 0.
int CurrencyElement::ShownNumber() const {
    int shown = 0;
    if (myCurrencyText) {
        const std::string& text = myCurrencyText->GetText();
        std::from_chars(text.data(), text.data() + text.size(), shown);
    }
    return shown;
}

// Returns true only when it starts a count. The first amount ever set, a decrease or an unchanged
// amount is written without animation, so a fresh counter does not count up from 0.
bool CurrencyElement::SetCurrencyAmount(int amount) {
    if (initialized && value < amount) {
        // One count at a time: a newer increase takes over from the number shown, or the older
        // count's last step would land on top of it.
        int added = amount - value;
        if (myCounting) {
            // Suppose a count from 10 to 20 shows 14 when 30 arrives: the old count stops and the
            // new one adds 30 - 14 = 16, which lands on 30.
            StopRoutine(myCount);
            added = amount - ShownNumber();
        }
        myCount = StartRoutine(Pluses(added));
        // Holds the target at once, not the number shown, so the next Update with the same balance
        // does not start a second count.
        value = amount;
        return true;
    }
    // While a count runs for this same amount the text is the count's: writing the final number now
    // would cut it short.
    if (myCounting && amount == value) return false;
    if (myCurrencyText) myCurrencyText->SetText(std::to_string(amount));
    value = amount;
    initialized = true;
    return false;
}

// Counts up in five equal steps and then writes the exact total. Going from 10 to 23 adds 13, so
// the step is 2: the text runs 12, 14, 16, 18, 20 and ends on 23.
Routine CurrencyElement::Pluses(int added) {
    myCounting = true;
    int start = ShownNumber();
    if (myAnimator) myAnimator->Play("CurrencyAdded");
    // Integer division: an increase below 5 gives a step of 0, so the number stands still during
    // the steps and changes only at the end.
    int step = added / 5;
    int current = start;
    for (int i = 0; i < 5; ++i) {
        if (myAddedValueIcon && myImage) {
            Ref<Object> made = Object::Instantiate(*myAddedValueIcon, myImage->ObjectRef());
            if (auto icon = made->GetComponent<FadingIcon>()) {
                icon->SetText("");
                made->SetLocalPosition({0, 0, 0});
                icon->SetMaxSize(20);
                icon->Popin();
            }
        }
        screenkit::PlayEffect(myCoinAddClip);
        current += step;
        if (myCurrencyText) myCurrencyText->SetText(std::to_string(current));
        co_await Seconds(0.05);
    }
    // Makes up the remainder that the division dropped.
    if (myCurrencyText) myCurrencyText->SetText(std::to_string(start + added));
    myCounting = false;
}

// ================================================================================ Hud

void Hud::Awake() {
    myHudResizer = GetComponentInParent<HudResizer>(true);
    auto settings = BuildSettings::Settings();
    // The flag is static and shared by all HUDs; outside release builds each HUD that awakes
    // switches it on.
    if (settings && settings->DeploymentStage != BuildSettings::eDeploymentStage::RELEASE) mybDebugOverlay = true;
    // Holds pointers to the members, so the check sees the wired references themselves. A missing
    // counter is only logged, since the later code tests each one before use.
    const std::pair<const Ref<CurrencyElement>*, const char*> counters[] = {
        {&myStyleTokens, "Missing style tokens CurrencyElement"},
        {&myCharmsRomantic, "Missing romantic charms CurrencyElement"},
        {&myCharmsEmpathetic, "Missing empathetic charms CurrencyElement"},
        {&myCharmsBold, "Missing bold charms CurrencyElement"},
        {&myCharmsBrash, "Missing brash charms CurrencyElement"},
        {&myGems, "Missing gems CurrencyElement"}};
    for (auto& [counter, message] : counters)
        if (!*counter) Log::Error("Hud", "Awake", "{}", message);
}

void Hud::Start() {
    // A HUD placed by a scene without its screens wired finds them among the scene's menus.
    if (!myOptionsMenu) myOptionsMenu = SceneManager::FindObjectOfType<OptionsMenu>(true);
    if (!myStoreMenu) myStoreMenu = SceneManager::FindObjectOfType<StoreMenu>(true);
    if (!myBookMenu) myBookMenu = SceneManager::FindObjectOfType<BookMenu>(true);
    // The closet is held as a plain Menu and recognised by its type name; the code that needs more
    // casts it back.
    if (!myClosetMenu)
        for (const Ref<Menu>& menu : SceneManager::FindObjectsOfType<Menu>(true))
            if (menu->TypeName() == "ClosetMenu") myClosetMenu = menu;
    // The developer scene plays story scenes too: its options lead back to the library as the book player's do.
    if (Scene* scene = GetObject().GetScene();
        scene && (scene->Name() == GameManager::BOOKPLAYER || scene->Name() == GameManager::DEVELOPER))
        myInGame = true;
}

void Hud::Update() {
    // The loading screen covers the HUD: while it is the top screen the bar neither shows nor takes taps.
    if (auto manager = Menu::MenuManager::Instance())
        if (auto group = GetObject().Root().GetComponent<ui::CanvasGroup>()) {
            Ref<Menu> top = manager->Top();
            bool loading = top && top->TypeName() == "LoadingMenu";
            // True only when the group is in the opposite state to the one wanted, so alpha and
            // raycasts are written on a change and not on every frame. With loading on and
            // raycasts still blocked, both are switched off once; the next frame finds nothing to
            // do.
            if (loading == group->BlocksRaycasts()) {
                group->SetAlpha(loading ? 0.f : 1.f);
                group->SetBlocksRaycasts(!loading);
            }
        }
    // Applied on each update, which is how a toggle of the static flag made elsewhere reaches the
    // overlay.
    if (myDebugOverlay) myDebugOverlay->GetObject().SetActive(mybDebugOverlay);

    bool optionsOpen = myOptionsMenu && myOptionsMenu->IsOpen();
    bool back = false;
    if (myInGame) {
        bool covered =
            (myStoreMenu && myStoreMenu->IsOpen()) || optionsOpen || (myClosetMenu && myClosetMenu->IsOpen());
        back = covered;
        // A covering menu hides the widget without forgetting it: myStyleActive brings it back
        // when the menu closes.
        if (myStyleWidget) myStyleWidget->GetObject().SetActive(!covered && myStyleActive);
    } else {
        // The store is a tab of its own here: the bar leaves it, not the back icon.
        back = optionsOpen || (myBookMenu && myBookMenu->IsOpen() && myBookMenu->DiscoveryWidgetOpen());
    }
    // The mode is compared first, so the texture is swapped only when the wanted icon changes.
    if (myHamburgerButton) {
        if (back && myHamburgerButton->Mode() == HamburgerButton::eMode::HAMBURGER) myHamburgerButton->SetBackTexture();
        else if (!back && myHamburgerButton->Mode() != HamburgerButton::eMode::HAMBURGER)
            myHamburgerButton->SetHamburgerTexture();
    }
    // Has to follow the story branch above, which may just have shown the widget; an open tray
    // takes precedence.
    if (myInventoryOpen && myStyleWidget) myStyleWidget->GetObject().SetActive(false);

    auto user = UserDataManager::Instance();
    // While a flare runs the balances are left alone. Otherwise this method would write the new
    // numbers before the tray is open and the count could not be seen.
    if (myNeedsFlare || !user) return;

    if (myTickets) myTickets->SetCurrencyAmount(user->GetTicketsCount());
    std::string wait = user->GetTimeToTicket();
    if (myTicketTimeText) {
        // A wait of zero means there is nothing to count down to, so the text is hidden and not
        // shown as zeros.
        bool shown = wait != "00:00:00";
        if (shown) myTicketTimeText->SetText(wait);
        myTicketTimeText->GetObject().SetActive(shown);
    }

    // Cleared on each pass, so that only the counters flagged below carry an amount into the
    // flare.
    myRewards.Clear();
    using Moods = GameGlobals::MOODS;
    // Ties each counter to its balance and to the field of the reward struct that carries it, so
    // one loop serves them all. A new flaring currency needs a row here and an entry in DoFlare.
    const std::tuple<Ref<CurrencyElement>*, int, int Economy::RewardStruct::*> flared[] = {
        {&myStyleTokens, user->GetStyleTokensCount(), &Economy::RewardStruct::style},
        {&myCharmsRomantic, user->GetCharmCount(Moods::ROMANTIC), &Economy::RewardStruct::romantic},
        {&myCharmsEmpathetic, user->GetCharmCount(Moods::EMPATHETIC), &Economy::RewardStruct::empathetic},
        {&myCharmsBold, user->GetCharmCount(Moods::BOLD), &Economy::RewardStruct::bold},
        {&myCharmsBrash, user->GetCharmCount(Moods::BRASH), &Economy::RewardStruct::brash}};
    for (auto& [counter, balance, field] : flared) {
        if (!*counter) continue;
        // A counter that wants a flare is held back with its old number; the others are brought up
        // to date in the same pass.
        if ((*counter)->NeedsFlare(balance)) {
            myNeedsFlare = true;
            myRewards.*field = balance;
        } else {
            (*counter)->SetCurrencyAmount(balance);
        }
    }
    if (myNeedsFlare) {
        // Gems never trigger a flare themselves but travel with one, because the direct update
        // below is skipped in that case.
        myRewards.gems = user->GetGemCount();
        DoFlare(myRewards).Detach();
    } else if (myGems) {
        myGems->SetCurrencyAmount(user->GetGemCount());
    }
    // At most one layout refresh is pending at a time; without the test each frame would start
    // another.
    if (myTopRow && !myRefresh.IsRunning()) myRefresh = StartRoutine(RefreshLayout(myTopRow));
}

void Hud::SetActive(bool active) {
    GetObject().SetActive(active);
    // The top inset is given up together with the bar, so no gap stays behind while it is hidden.
    if (myPaddingRectTransform) Extensions::SetTop(*myPaddingRectTransform, active ? myPaddingAmount : 0);
    if (myBackgroundImage) myBackgroundImage->SetActive(active);
}

eOpenContext Hud::HudContext() const { return GameManager::Context(true); }

// Opens the store at a section, which travels as the menu's data. The wired store is preferred,
// and the menu manager is asked by ID only when there is none.
void Hud::CurrencyPanelClicked(StoreMenu::eLocalProduct section) {
    auto manager = Menu::MenuManager::Instance();
    if (!manager) return;
    Ref<StoreMenu> store = myStoreMenu ? myStoreMenu : manager->GetMenu<StoreMenu>("StoreMenu");
    if (!store) return;
    // In a story the store reopens at the new section; in the main menu it keeps its place.
    if (myInGame && store->IsOpen()) store->Close();
    manager->Open(Ref<Menu>(store), HudContext(), section);
}

void Hud::CurrencyPanelClicked() {
    auto manager = Menu::MenuManager::Instance();
    if (!manager) return;
    Ref<StoreMenu> store = myStoreMenu ? myStoreMenu : manager->GetMenu<StoreMenu>("StoreMenu");
    if (store) manager->Open(Ref<Menu>(store), HudContext());
}

void Hud::OpenOptionsMenu() {
    auto manager = Menu::MenuManager::Instance();
    if (!manager) return;
    Ref<OptionsMenu> options = myOptionsMenu ? myOptionsMenu : manager->GetMenu<OptionsMenu>("OptionsMenu");
    if (!options) return;
    // Set before opening, so the options menu already knows whether it is in a story when it
    // begins.
    options->SetInGame(myInGame);
    manager->Open(Ref<Menu>(options), HudContext());
}

// Handles one screen per press, in the order options, closet, store, discovery widget. The first
// three must also have the focus, so a menu lying under another one is not closed by accident. If
// no branch matches, the press does nothing.
void Hud::BackHamburgerPressed() {
    if (myOptionsMenu && myOptionsMenu->IsOpen() && myOptionsMenu->IsFocused()) {
        myOptionsMenu->Back();
    } else if (myClosetMenu && myClosetMenu->IsOpen() && myClosetMenu->IsFocused()) {
        // The closet's own way back: the story hears "cancel" and the scene's clothes go back on.
        if (Ref<ClosetMenu> closet = myClosetMenu.As<ClosetMenu>()) closet->Back().Detach();
        else myClosetMenu->Close();
    } else if (myStoreMenu && myStoreMenu->IsOpen() && myStoreMenu->IsFocused()) {
        myStoreMenu->Close();
    } else if (myBookMenu && myBookMenu->IsOpen() && myBookMenu->DiscoveryWidgetOpen()) {
        myBookMenu->CloseDiscoveryWidget();
    }
}

void Hud::QuitToMainMenu() { GameManager::LoadMainMenu().Detach(); }

Task<> Hud::OpenStyleWidget(ItemProp::STYLES style, int rating) {
    if (!myStyleWidget) co_return;
    // Held across the wait so the code can tell afterwards whether this HUD still exists. The
    // widget is tested again for the same reason.
    Ref<Hud> self = Self<Hud>();
    std::string label = co_await LocalizationManager::GetValue("System", FilterSettings::StyleName(style));
    if (!self || !myStyleWidget) co_return;
    myStyleWidget->EnableStyleWidget(label, style, rating);
    myStyleWidget->GetObject().SetActive(true);
    // Remembered separately from the widget's visibility, because Update hides and shows the
    // object as menus come and go.
    myStyleActive = true;
}

void Hud::CloseStyleWidget() {
    if (!myStyleWidget) return;
    myStyleWidget->DisableStyleWidget();
    // With the flag down, Update keeps the widget hidden in a story.
    myStyleActive = false;
}

void Hud::OnInventoryOpen() {
    myInventoryOpen = true;
    if (myInventoryButton) myInventoryButton->SetOpenTexture();
}

void Hud::OnInventoryClose() {
    // Lets Update show the style widget again, provided it is still active and no menu covers it.
    myInventoryOpen = false;
    if (myInventoryButton) myInventoryButton->SetCloseTexture();
}

void Hud::ConsumeTicket() { ConsumeTicketTask().Detach(); }

// Spends one ticket. False means that there was no user manager or that the wallet refused the
// debit.
Task<bool> Hud::ConsumeTicketTask() {
    auto user = UserDataManager::Instance();
    if (!user) co_return false;
    bool paid = co_await user->ConsumeTickets(1);
    if (!paid) Log::Warning("Hud", "ConsumeTicket", "no ticket left to consume");
    co_return paid;
}

void Hud::ResetTickets() {
    if (auto user = UserDataManager::Instance()) user->ResetTickets();
}

// Plays the held-back increases where they can be seen. The struct is taken by value because the
// coroutine outlives the call. With the tray closed the waits are 0.5, 0.3 and 0.8, together 1.6;
// with it already open only the 0.3 remains.
Task<> Hud::DoFlare(Economy::RewardStruct amounts) {
    Ref<Hud> self = Self<Hud>();
    bool opened = false;
    if (myHudResizer && !myHudResizer->IsOpen()) {
        myHudResizer->OpenTray();
        // Records that the tray was opened here, so a tray that was open beforehand is left open
        // at the end.
        opened = true;
        co_await Delay(0.5);
        // The object may be destroyed during any of the waits, so self is tested after each one
        // before a member is touched.
        if (!self) co_return;
    }
    const std::pair<Ref<CurrencyElement>, int> counts[] = {{myGems, amounts.gems},
                                                           {myStyleTokens, amounts.style},
                                                           {myCharmsRomantic, amounts.romantic},
                                                           {myCharmsEmpathetic, amounts.empathetic},
                                                           {myCharmsBold, amounts.bold},
                                                           {myCharmsBrash, amounts.brash}};
    // Zero marks a currency that was not part of this flare; passing it on would overwrite the
    // counter with 0.
    for (auto& [counter, amount] : counts)
        if (counter && amount > 0) counter->SetCurrencyAmount(amount);
    co_await Delay(0.3);
    if (!self) co_return;
    if (opened) {
        co_await Delay(0.8);
        if (!self) co_return;
        if (myHudResizer) myHudResizer->CloseTray();
    }
    // Comes last: from here on Update refreshes the balances again and may start the next flare.
    myNeedsFlare = false;
}

Routine Hud::RefreshLayout(Ref<ui::RectTransform> rect) {
    // Waits a frame so that the rebuild sees the texts set in this one. The rectangle may
    // disappear meanwhile, hence the test after the wait.
    co_await NextFrame{};
    if (rect) ui::LayoutRebuilder::ForceRebuild(*rect);
}

// ================================================================================ HudResizer

void HudResizer::Awake() {
    if (!myHud) myHud = GetComponentInChildren<Hud>(true);
}

void HudResizer::ToggleTray() {
    if (myIsOpen) CloseTray();
    else OpenTray();
}

void HudResizer::OpenTray() {
    // Changes at once and not when the slide ends, so a toggle in the middle of a slide reverses
    // it.
    myIsOpen = true;
    AnimateOpenClose(true, true);
    if (myHud) myHud->OnInventoryOpen();
    screenkit::PlayEffect(myOpenSound);
}

void HudResizer::CloseTray() {
    myIsOpen = false;
    AnimateOpenClose(true, false);
    if (myHud) myHud->OnInventoryClose();
    screenkit::PlayEffect(myCloseSound);
}

// Stops a slide that is still running and, if start is true, begins one in the given direction.
// With start false it only stops.
void HudResizer::AnimateOpenClose(bool start, bool open) {
    // Two slides at once would both write the container's bottom inset on each frame. A stopped
    // routine never reaches its own last line, so the flag is cleared here for it.
    if (myIsInAnimateOpenCloseCor) {
        if (myHasSlide) StopRoutine(myAnimateOpenCloseCor);
        else
            Log::Error("HudResizer", "AnimateOpenClose",
                       "myAnimateOpenCloseCor is null. If you see this please tell Tobrin.");
        myIsInAnimateOpenCloseCor = false;
    }
    if (!start) return;
    myAnimateOpenCloseCor = StartRoutine(AnimateOpenCloseCor(open));
    // Marks that the routine handle has been set at least once and can be passed to StopRoutine.
    myHasSlide = true;
}

// Moves the container's bottom inset from 100 to 0 to open and from 0 to 100 to close. When
// opening, a curve value of 0.25 gives 100 + (0 - 100) * 0.25 = 75.
Routine HudResizer::AnimateOpenCloseCor(bool open) {
    myIsInAnimateOpenCloseCor = true;
    const Curve& curve = open ? myOpenCurve : myCloseCurve;
    float from = open ? 100.f : 0.f, to = open ? 0.f : 100.f;
    float elapsed = 0;
    while (elapsed < SLIDE_TIME) {
        float k = curve.Evaluate(elapsed / SLIDE_TIME);
        if (myContainerTransform) Extensions::SetBottom(*myContainerTransform, from + (to - from) * k);
        co_await NextFrame{};
        elapsed += Clock::DeltaTime();
    }
    // The loop ends once the time is used up, so its last write falls short of the full duration;
    // this puts the tray exactly on its end position.
    if (myContainerTransform) Extensions::SetBottom(*myContainerTransform, to);
    myIsInAnimateOpenCloseCor = false;
}
