#pragma once
// The bar at the top of the main-menu screens and of the book player: tickets with the countdown to
// the next free one, gems, style tokens and the four mood charms, refreshed every frame from the
// wallet. Every counter opens the store at its section; the menu button doubles as a back button;
// a tray below the bar slides open and closed. When style tokens or charms grow the HUD runs a
// flare: it opens the tray if closed, counts the new amounts up and closes the tray again.

#include "character/items/ItemProp.h"
#include "engine/core/Curve.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "online/economy/Economy.h"
#include "shell/screens/hud/StoreMenu.h"

#include <memory>

namespace audio {
class Clip;
}
namespace ui {
class Image;
class RectTransform;
class StateAnimator;
class Text;
} // namespace ui
class HamburgerButton;
class InventoryButton;
class OptionsMenu;
class DebugOverlay;
class BookMenu;
class HudResizer;
class StyleWidget;

/// One animated counter: an increase counts up in five steps with a coin sound and a rising icon.
class CurrencyElement : public Component {
public:
    Ref<ui::Text> myCurrencyText;
    Ref<Object> myAddedValueIcon; // a FadingIcon template
    Ref<ui::Image> myImage;
    std::shared_ptr<audio::Clip> myCoinAddClip;
    Ref<ui::StateAnimator> myAnimator;
    int value = 0;
    bool initialized = false;

    void Start() override;
    bool NeedsFlare(int amount) const { return initialized && value < amount; }
    /// True when an increase is being counted up; otherwise the amount shows at once.
    bool SetCurrencyAmount(int amount);
    Routine Pluses(int added);
    bool Counting() const { return myCounting; }

private:
    int ShownNumber() const;
    bool myCounting = false;
    RoutineHandle myCount;
};

class Hud : public Component {
public:
    Ref<ui::RectTransform> myTopRow;
    Ref<HamburgerButton> myHamburgerButton;
    Ref<InventoryButton> myInventoryButton;
    Ref<CurrencyElement> myTickets, myGems, myStyleTokens, myCharmsRomantic, myCharmsEmpathetic, myCharmsBold,
        myCharmsBrash;
    Ref<Object> myBackgroundImage;
    Ref<ui::Text> myTicketTimeText;
    Ref<OptionsMenu> myOptionsMenu;
    Ref<StyleWidget> myStyleWidget;
    Ref<DebugOverlay> myDebugOverlay;
    bool myInGame = false;
    Ref<StoreMenu> myStoreMenu;
    Ref<Menu> myClosetMenu;
    Ref<BookMenu> myBookMenu;
    Ref<ui::RectTransform> myPaddingRectTransform;
    float myPaddingAmount = 100;
    Economy::RewardStruct myRewards;
    bool myStyleActive = false;
    bool myInventoryOpen = false;
    bool myNeedsFlare = false;
    Ref<HudResizer> myHudResizer;
    static inline bool mybDebugOverlay = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void SetActive(bool active);

    void CurrencyPanelClicked(StoreMenu::eLocalProduct section);
    void CurrencyPanelClicked();
    void TicketPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::TICKET); }
    void GemPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::GEMS); }
    void StyleTokenPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::STYLE); }
    void RomanticCharmPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::CHARM_ROMANTIC); }
    void EmpatheticCharmPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::CHARM_EMPATHETIC); }
    void BoldCharmPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::CHARM_BOLD); }
    void BrashCharmPanelClicked() { CurrencyPanelClicked(StoreMenu::eLocalProduct::CHARM_BRASH); }

    void OpenOptionsMenu();
    void BackHamburgerPressed();
    void QuitToMainMenu();
    /// Shows the style meter for the style (its name in the player's language) and the rating asked for.
    Task<> OpenStyleWidget(ItemProp::STYLES style, int rating);
    void CloseStyleWidget();
    void OnInventoryOpen();
    void OnInventoryClose();
    void ConsumeTicket();
    /// The developer action's charge of one ticket; false when there was none to spend.
    Task<bool> ConsumeTicketTask();
    void ResetTickets();
    Task<> DoFlare(Economy::RewardStruct amounts);
    Routine RefreshLayout(Ref<ui::RectTransform> rect);

private:
    eOpenContext HudContext() const;
    RoutineHandle myRefresh;
};

/// The tray that holds the HUD: its bottom edge slides 100 units over 0.2 s with a sound.
class HudResizer : public Component {
public:
    static constexpr float SLIDE_TIME = 0.2f;
    Ref<ui::RectTransform> myContainerTransform;
    std::shared_ptr<audio::Clip> myOpenSound, myCloseSound;
    Curve myOpenCurve, myCloseCurve;
    bool myIsOpen = false;
    Ref<Hud> myHud;
    bool myIsInAnimateOpenCloseCor = false;

    void Awake() override;
    bool IsOpen() const { return myIsOpen; }
    void ToggleTray();
    void OpenTray();
    void CloseTray();
    void AnimateOpenClose(bool start, bool open);
    Routine AnimateOpenCloseCor(bool open);

private:
    RoutineHandle myAnimateOpenCloseCor;
    bool myHasSlide = false;
};
