/*
 * Runs the store: fills the tiles, scrolls to the section asked for and takes a purchase from the
 * tap to the payment. A tile sold for gems goes from PurchaseLocalProduct through Confirm to a
 * dialog, whose answer reaches Pay, where the gems are charged and the goods credited. A gem pack
 * goes from GemBundleClicked through its own dialog to the purchase manager. The product travels
 * with the dialog as its data, so no pending purchase is kept in the menu. Dialog callbacks hold a
 * reference to the store and test it first, since the store may be gone when the answer comes.
 */
#include "shell/screens/hud/StoreMenu.h"
#include "shell/screens/ScreenKit.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Extensions.h"
#include "menus/MultiDialog.h"
#include "online/OnlineHooks.h"
#include "online/economy/PurchaseManager.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAnalytics.h"
#include "shell/app/GameManager.h"


namespace {

using P = StoreMenu::eLocalProduct;
using M = GameGlobals::MOODS;

// Replaces every occurrence. The search goes on behind the inserted text, so a `to` that contains
// `from` is not replaced again. `from` must not be empty: an empty string is found at every
// position and the loop would not end.
std::string Replace(std::string text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// The names are sent to analytics as the item type, so changing one splits the recorded data.
std::string StoreMenu::ProductTypeName(eLocalProduct type) {
    switch (type) {
    case P::CHARM_BRASH: return "CHARM_BRASH";
    case P::CHARM_EMPATHETIC: return "CHARM_EMPATHETIC";
    case P::CHARM_ROMANTIC: return "CHARM_ROMANTIC";
    case P::CHARM_BOLD: return "CHARM_BOLD";
    case P::STYLE: return "STYLE";
    case P::TICKET: return "TICKET";
    case P::GEMS: return "GEMS";
    }
    // Reached only by a value outside the enum, which is reported as its number.
    return std::to_string(int(type));
}

StoreMenu::StoreMenu() {
    myId = "StoreMenu";
    myOpaque = true;
    // The ids are the ones the tiles carry, and the last field is set only for charms. Gem packs
    // are not listed, as their data comes from the purchase manager.
    myLocalProducts = {
        {P::STYLE, 500, 100, "style_pack_1", {}},
        {P::STYLE, 2500, 500, "style_pack_2", {}},
        {P::STYLE, 6000, 1200, "style_pack_3", {}},
        {P::CHARM_ROMANTIC, 50, 1, "charm_romantic_pack_1", M::ROMANTIC},
        {P::CHARM_ROMANTIC, 250, 5, "charm_romantic_pack_2", M::ROMANTIC},
        {P::CHARM_ROMANTIC, 500, 10, "charm_romantic_pack_3", M::ROMANTIC},
        {P::CHARM_EMPATHETIC, 50, 1, "charm_empathetic_pack_1", M::EMPATHETIC},
        {P::CHARM_EMPATHETIC, 250, 5, "charm_empathetic_pack_2", M::EMPATHETIC},
        {P::CHARM_EMPATHETIC, 500, 10, "charm_empathetic_pack_3", M::EMPATHETIC},
        {P::CHARM_BOLD, 50, 1, "charm_bold_pack_1", M::BOLD},
        {P::CHARM_BOLD, 250, 5, "charm_bold_pack_2", M::BOLD},
        {P::CHARM_BOLD, 500, 10, "charm_bold_pack_3", M::BOLD},
        {P::CHARM_BRASH, 50, 1, "charm_brash_pack_1", M::BRASH},
        {P::CHARM_BRASH, 250, 5, "charm_brash_pack_2", M::BRASH},
        {P::CHARM_BRASH, 500, 10, "charm_brash_pack_3", M::BRASH},
        {P::TICKET, 20, 10, "ticket_pack_1", {}},
        {P::TICKET, 70, 50, "ticket_pack_2", {}},
        {P::TICKET, 100, 100, "ticket_pack_3", {}},
    };
}

void StoreMenu::Awake() {
    // Inside a parent object the area gives up its insets for the HUD and the navigation and fills
    // the whole space; without a parent it keeps them.
    if (myContentArea && GetObject().Parent()) {
        myContentArea->SetOffsetMin({0, 0});
        myContentArea->SetOffsetMax({0, 0});
    }
}

void StoreMenu::Start() {
    // The tiles add their tap actions to a list, so wiring them twice would make one tap buy
    // twice.
    if (myTilesWired) return;
    myTilesWired = true;
    myLocalStoreItems = GetObject().GetComponentsInChildren<StoreItem>(false);
    Ref<PurchaseManager> purchases = PurchaseManager::Instance();
    for (auto& tile : myLocalStoreItems) {
        if (!tile) continue;
        // Without a purchase manager the gem packs stay unfilled and do not react to taps, while
        // the tiles sold for gems still work.
        if (purchases) {
            PurchaseConfig::Product pack = purchases->GetProduct(tile->myProductId);
            if (!pack.id.empty() && pack.id == tile->myProductId) tile->SetProductInfo(*this, pack);
        }
        // An unknown id comes back as a product with an empty id, so the id tells whether the
        // lookup succeeded. A tile should be known to one of the two sources only; one known to
        // both would get both tap actions.
        LocalProduct local = GetProduct(tile->myProductId);
        if (!local.id.empty() && local.id == tile->myProductId) tile->SetProductInfo(*this, local);
    }
}

void StoreMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
    // The cast gives null when the data is anything but a section, and then the list stays where
    // it was. Both tasks run on their own, so the menu opens without waiting for them.
    if (const auto* section = std::any_cast<eLocalProduct>(&data)) SnapWhenLaidOut(*section).Detach();
    InitStrings().Detach();
}

void StoreMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

Task<> StoreMenu::SnapWhenLaidOut(eLocalProduct section) {
    // A section's place is known only once the opened store has been laid out.
    co_await NextFrame{};
    SnapTo(section);
}

void StoreMenu::SnapTo(eLocalProduct section) {
    // Stays -1 for a value outside the enum, which ends the method below without scrolling.
    int index = -1;
    switch (section) {
    case P::GEMS: index = 0; break;
    case P::CHARM_ROMANTIC: index = 1; break;
    case P::CHARM_EMPATHETIC: index = 2; break;
    case P::CHARM_BOLD: index = 3; break;
    case P::CHARM_BRASH: index = 4; break;
    case P::STYLE: index = 5; break;
    case P::TICKET: index = 6; break;
    }
    // The index is tested for being negative before it is cast to an unsigned type further down,
    // where -1 would turn into a huge number.
    if (index < 0 || !myScrollRect) return;
    const Ref<ui::RectTransform>& content = myScrollRect->Content();
    if (!content || size_t(index) >= content->GetObject().ChildCount()) return;
    // The sections stack vertically: only the vertical place moves, or the tiles would slide sideways
    // by the section's own offset in the column.
    float x = content->AnchoredPosition().x;
    // Ends any scrolling still under way, which would otherwise carry the list away from the
    // section.
    myScrollRect->StopMovement();
    Extensions::SnapToIndex(*myScrollRect, index);
    // Puts back the x saved above and keeps the y that the snap has just set.
    content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

// Loaded anew at each opening. A dialog opened before the load has finished uses whatever
// `myTexts` holds at that moment.
Task<> StoreMenu::InitStrings() {
    myTexts = co_await ScreenTexts::Load({"BuyTokenTitle", "BuyTokenMsg", "BuyTicketTitle", "BuyTicketMsg",
                                          "BuyCharmTitle", "BuyCharmMsg", "MissingGemsTitle", "MissingGemsMsg"});
}

// Returns a copy. For an unknown id the result has an empty id but a real type, so callers have to
// test the id and not the type.
StoreMenu::LocalProduct StoreMenu::GetProduct(const std::string& id) const {
    for (const auto& p : myLocalProducts)
        if (p.id == id) return p;
    return LocalProduct{P::CHARM_BRASH, 0, 0, {}, {}};
}

// The loop does not stop at a match, so ids have to be unique in the table: a repeated one would
// open a second confirmation.
void StoreMenu::PurchaseLocalProduct(const std::string& id) {
    for (const auto& p : myLocalProducts) {
        if (p.id != id) continue;
        switch (p.type) {
        case P::CHARM_BRASH: PurchaseCharms(p, M::BRASH); break;
        case P::CHARM_EMPATHETIC: PurchaseCharms(p, M::EMPATHETIC); break;
        case P::CHARM_ROMANTIC: PurchaseCharms(p, M::ROMANTIC); break;
        case P::CHARM_BOLD: PurchaseCharms(p, M::BOLD); break;
        case P::STYLE: PurchaseStyleTokens(p); break;
        case P::TICKET: PurchaseTickets(p); break;
        // Gem packs are paid with money and start in GemBundleClicked.
        case P::GEMS: break;
        }
    }
}

void StoreMenu::MissingGems() {
    Menu::MenuManager::ShowMessage("missing_gems", GameManager::Context(), myTexts["MissingGemsTitle"],
                                   myTexts["MissingGemsMsg"], Menu::MsgImages()->gems, true);
    screenkit::PlayEffect(myPurchaseFailedClip);
}

void StoreMenu::PurchaseStyleTokens(const LocalProduct& product) {
    // "BuyToken" is the common start of two text keys; Confirm adds "Title" and "Msg" to it.
    Confirm(product, "purchase_tokens", "BuyToken", Menu::MsgImages()->tokens, &StoreMenu::PurchaseStyleResult);
}

void StoreMenu::PurchaseTickets(const LocalProduct& product) {
    Confirm(product, "purchase_tickets", "BuyTicket", Menu::MsgImages()->tickets, &StoreMenu::PurchaseTicketResult);
}

void StoreMenu::PurchaseCharms(const LocalProduct& product, GameGlobals::MOODS mood) {
    auto images = Menu::MsgImages();
    // Any mood not named here gets the picture of the romantic charms.
    ui::SpritePtr picture = mood == M::BOLD         ? images->boldcharms
                            : mood == M::EMPATHETIC ? images->empatheticcharms
                            : mood == M::BRASH      ? images->brashcharms
                                                    : images->romanticcharms;
    // The product is const, so the mood is written into a copy. That copy goes with the dialog,
    // and PurchaseCharmResult reads the mood from it.
    LocalProduct charms = product;
    charms.data = mood;
    Confirm(charms, "purchase_charms_" + GameGlobals::MoodName(mood), "BuyCharm", picture,
            &StoreMenu::PurchaseCharmResult);
}

void StoreMenu::Confirm(const LocalProduct& product, const std::string& dialogId, const std::string& texts,
                        ui::SpritePtr image, Answer answer) {
    auto user = UserDataManager::Instance();
    // An exact balance is enough: 50 gems buy an item that costs 50. This test only spares the
    // player a pointless dialog; it reserves nothing, and the charge in Pay decides.
    if (!user || user->GetGemCount() < product.cost) {
        MissingGems();
        return;
    }
    // {T} becomes the quantity and {G} the cost: with quantity 3 and cost 40, "{T} for {G} gems"
    // reads "3 for 40 gems".
    std::string message = Replace(Replace(myTexts[texts + "Msg"], "{T}", std::to_string(product.quantity)), "{G}",
                                  std::to_string(product.cost));
    Ref<StoreMenu> self = Self<StoreMenu>();
    Menu::MenuManager::Instance()->ShowConfirmation(
        dialogId, GameManager::Context(), myTexts[texts + "Title"], message, std::move(image),
        [self, answer](int option, const std::any& data) {
            // Calls the result method chosen by the caller. It returns a task that nobody waits
            // for here, so it is detached to run to its end.
            if (self) ((*self).*answer)(option, data).Detach();
        },
        product);
}

// The three result methods differ only in the field they fill in; Pay does the rest.
Task<> StoreMenu::PurchaseStyleResult(int option, std::any data) {
    return Pay(option, std::move(data), [](const LocalProduct& bought, UserDataManager::GemPurchase& credit) {
        credit.styleTokens = bought.quantity;
    });
}

Task<> StoreMenu::PurchaseTicketResult(int option, std::any data) {
    return Pay(option, std::move(data), [](const LocalProduct& bought, UserDataManager::GemPurchase& credit) {
        credit.premiumTickets = bought.quantity;
    });
}

Task<> StoreMenu::PurchaseCharmResult(int option, std::any data) {
    return Pay(option, std::move(data), [](const LocalProduct& bought, UserDataManager::GemPurchase& credit) {
        // The mood was stored by PurchaseCharms; romantic is used only if the field is empty.
        credit.mood = bought.data.value_or(M::ROMANTIC);
        credit.charms = bought.quantity;
    });
}

Task<> StoreMenu::Pay(int option, std::any data, Credit credit) {
    const auto* product = std::any_cast<LocalProduct>(&data);
    auto user = UserDataManager::Instance();
    // Only option 1 pays. Any other answer, or data that is not a LocalProduct, ends here with
    // nothing charged.
    if (option != 1 || !product || !user) co_return;
    LocalProduct bought = *product;
    UserDataManager::GemPurchase purchase;
    // The goods are written into the purchase before the charge, so that the price and what it
    // buys go to ConsumeGems in a single call.
    credit(bought, purchase);
    // Read before the wait, because afterwards the balance already has the price taken off and
    // analytics needs the earlier one.
    int before = user->GetGemCount();
    // The gems are tested again where they are charged: another purchase may have spent them since
    // the confirmation opened, or the re-read online balance may be lower.
    Ref<StoreMenu> self = Self<StoreMenu>();
    bool paid = co_await user->ConsumeGems(bought.cost, purchase);
    // The store may have been destroyed during the wait. The charge is already settled by then;
    // only the sound, the message and the analytics are dropped.
    if (!self) co_return;
    if (!paid) {
        MissingGems();
        co_return;
    }
    screenkit::PlayEffect(myPurchaseClip);
    SubmitLocalProductPurchaseAnalytics(bought, before);
}

void StoreMenu::GemBundleClicked(const std::string& productId) {
    Ref<PurchaseManager> purchases = PurchaseManager::Instance();
    if (!purchases) return;
    // The callback tests this reference, as the player may answer after the store is gone.
    Ref<StoreMenu> self = Self<StoreMenu>();
    Ref<MultiDialog> dialog = Menu::MenuManager::Instance()->ShowConfirmation(
        "purchase_gems", GameManager::Context(), purchases->GetLocalizedTitle(productId),
        purchases->GetLocalizedDescription(productId), Menu::MsgImages()->gems,
        [self](int option, const std::any& data) {
            if (self) self->PurchaseConfirmationResult(option, data);
        },
        productId);
    // The player sees what the pack costs before agreeing to pay it.
    if (dialog) dialog->ShowPrice(purchases->GetLocalizedPrice(productId));
}

void StoreMenu::PurchaseConfirmationResult(int option, const std::any& data) {
    if (option != 1) return;
    // The dialog was given the product id as a string, so the cast must ask for exactly that type.
    // The purchase manager takes over from here.
    const auto* id = std::any_cast<std::string>(&data);
    if (!id) return;
    if (auto purchases = PurchaseManager::Instance()) purchases->Purchase(*id);
}

void StoreMenu::SubmitLocalProductPurchaseAnalytics(const LocalProduct& product, int gemsBefore) {
    AnalyticsParameters parameters;
    // The story fields are added only when there is a current scene with a series; a purchase made
    // outside a story is sent without them.
    if (auto scene = OnlineHooks::CurrentScene(); scene && !scene->series.empty()) {
        parameters.emplace_back("content_id", AnalyticsValue(scene->series + scene->book));
        parameters.emplace_back("current_chapter", AnalyticsValue(scene->chapter));
        parameters.emplace_back("current_scene", AnalyticsValue(scene->scene));
    }
    parameters.emplace_back("local_item_id", AnalyticsValue(product.id));
    parameters.emplace_back("local_item_type", AnalyticsValue(ProductTypeName(product.type)));
    parameters.emplace_back("local_item_quantity", AnalyticsValue::Long(int64_t(product.quantity)));
    parameters.emplace_back("local_item_cost", AnalyticsValue::Long(int64_t(product.cost)));
    parameters.emplace_back("gem_total_before", AnalyticsValue::Long(int64_t(gemsBefore)));
    // Worked out from the earlier balance and not read from the wallet: 300 gems before and a cost
    // of 250 give 50.
    parameters.emplace_back("gem_total_after", AnalyticsValue::Long(int64_t(gemsBefore - product.cost)));
    if (auto analytics = OnlineAnalytics::Instance())
        analytics->LogEvent(IOnlineAnalytics::Events::Purchase, &parameters);
}

// ================================================================================ StoreItem

void StoreItem::SetProductInfo(StoreMenu& store, const StoreMenu::LocalProduct& product) {
    // The labels and the button are optional, and each is skipped when absent. BuildStore, for
    // instance, sets no quantity shadow.
    if (myCost) myCost->SetText(std::to_string(product.cost));
    if (myQuantity) myQuantity->SetText(std::to_string(product.quantity));
    if (myQuantityShadow) myQuantityShadow->SetText(std::to_string(product.quantity));
    if (!myButton) return;
    Ref<StoreMenu> owner = store.Self<StoreMenu>();
    // The action keeps its own copy of the id and a reference to the store, so it does not depend
    // on the tile. It is added to the button's list, not set, so this method should run once for
    // each tile.
    std::string id = myProductId;
    myButton->onClick.Add([owner, id] {
        if (owner) owner->PurchaseLocalProduct(id);
    });
}

void StoreItem::SetProductInfo(StoreMenu& store, const PurchaseConfig::Product& product) {
    auto purchases = PurchaseManager::Instance();
    // The price is shown as the purchase manager's ready text and not as a number, because it is
    // money in the player's own currency.
    if (myCost && purchases) myCost->SetText(purchases->GetLocalizedPrice(product.id));
    if (myQuantity) myQuantity->SetText(std::to_string(product.quantity));
    if (myQuantityShadow) myQuantityShadow->SetText(std::to_string(product.quantity));
    if (!myButton) return;
    Ref<StoreMenu> owner = store.Self<StoreMenu>();
    std::string id = product.id;
    myButton->onClick.Add([owner, id] {
        if (owner) owner->GemBundleClicked(id);
    });
}
