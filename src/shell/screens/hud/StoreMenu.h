#pragma once
// The store: a scroll view of seven sections (gem packs, the four mood charms, style tokens,
// tickets). Eighteen local products are bought with gems after a confirmation; six gem packs go
// through the platform's purchase store. Other screens open it scrolled to the section of the
// currency the player lacks, by passing that section as opening data.

#include "menus/Menu.h"
#include "menus/StoreProduct.h"
#include "online/economy/GameGlobals.h"
#include "online/economy/PurchaseConfig.h"
#include "online/economy/UserDataManager.h"
#include "shell/screens/ScreenKit.h"

#include <optional>
#include <vector>

namespace audio {
class Clip;
}
namespace ui {
class Button;
class RectTransform;
class ScrollRect;
class Text;
} // namespace ui
class StoreItem;

class StoreMenu : public Menu {
public:
    /// The kind the screens below the store send it (its opening data names the section to show).
    using eLocalProduct = ::eLocalProduct;
    struct LocalProduct {
        eLocalProduct type = eLocalProduct::CHARM_BRASH;
        int cost = 0;
        int quantity = 0;
        std::string id;
        std::optional<GameGlobals::MOODS> data;
    };
    static std::string ProductTypeName(eLocalProduct type);

    StoreMenu();
    StoreMenu(const StoreMenu&) = default;

    std::vector<LocalProduct> myLocalProducts;
    std::vector<Ref<StoreItem>> myLocalStoreItems;
    std::shared_ptr<audio::Clip> myPurchaseClip, myPurchaseFailedClip;
    Ref<ui::ScrollRect> myScrollRect;
    /// The sections' area: inset below the HUD and above the tab bar when the store is a screen of
    /// its own, filling its place when a scene puts it between the two.
    Ref<ui::RectTransform> myContentArea;

    void Awake() override;
    void Start() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuPushed() override {}
    void MenuPopped() override {}
    void MenuEnd() override;

    void SnapTo(eLocalProduct section);
    Task<> InitStrings();
    LocalProduct GetProduct(const std::string& id) const;
    void PurchaseLocalProduct(const std::string& id);
    void PurchaseStyleTokens(const LocalProduct& product);
    void PurchaseTickets(const LocalProduct& product);
    void PurchaseCharms(const LocalProduct& product, GameGlobals::MOODS mood);
    /// The confirmations' answers: each credits its own currency, and its task ends once the purchase
    /// is saved (or refused).
    Task<> PurchaseStyleResult(int option, std::any data);
    Task<> PurchaseTicketResult(int option, std::any data);
    Task<> PurchaseCharmResult(int option, std::any data);
    void GemBundleClicked(const std::string& productId);
    void PurchaseConfirmationResult(int option, const std::any& data);
    void SubmitLocalProductPurchaseAnalytics(const LocalProduct& product, int gemsBefore);

private:
    using Answer = Task<> (StoreMenu::*)(int option, std::any data);
    using Credit = void (*)(const LocalProduct& bought, UserDataManager::GemPurchase& credit);

    Task<> SnapWhenLaidOut(eLocalProduct section);
    void MissingGems();
    /// The gem test and the confirmation of a local product; `texts` names its "System" keys
    /// (with "Title" and "Msg").
    void Confirm(const LocalProduct& product, const std::string& dialogId, const std::string& texts,
                 ui::SpritePtr image, Answer answer);
    /// On the confirming option: charges the cost and credits what `credit` writes in one wallet
    /// change, then the clip and the analytics.
    Task<> Pay(int option, std::any data, Credit credit);
    ScreenTexts myTexts;
    bool myTilesWired = false;
};

/// A store tile: it knows its product id and shows the price and quantity of that product.
class StoreItem : public Component {
public:
    std::string myProductId;
    Ref<ui::Text> myCost;
    Ref<ui::Text> myQuantity;
    Ref<ui::Text> myQuantityShadow;
    Ref<ui::Button> myButton;

    void SetProductInfo(StoreMenu& store, const StoreMenu::LocalProduct& product);
    void SetProductInfo(StoreMenu& store, const PurchaseConfig::Product& product);
};
