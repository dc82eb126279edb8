/*
 * Loads a clothing piece's saved record and localized texts, sells or gives the piece away, and
 * reports sales to the shop. The archive fetched by ProductId during initialization is shared
 * state: ownership and star rating live there, and methods that change them store the archive,
 * save, and then fire a change hook. Initialization must therefore run before a purchase, gift or
 * rating change can take effect. Rated items build on the same initialization and then lift the
 * stored rating to a minimum derived from their tier.
 */
#include "character/items/ClothingItem.h"

#include "engine/core/Log.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/BuildSettings.h"

namespace {

const char* PRODUCTS = "Products";

// A value outside the listed cases yields an empty string, not null, because the analytics code
// builds a std::string from the result.
const char* ContextName(PurchaseContext context) {
    switch (context) {
    case PurchaseContext::Cheat: return "Cheat";
    case PurchaseContext::Closet: return "Closet";
    case PurchaseContext::BookDecision: return "BookDecision";
    }
    return "";
}

/// Clears a flag when the scope ends, also when the task unwinds.
struct FlagGuard {
    // Held by reference, so the flag has to outlive the guard. In a coroutine the guard sits in
    // the frame and keeps the flag set across every suspension.
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

} // namespace

std::optional<Task<>> ClothingItem::Init() { return InitClothing(); }

Task<> ClothingItem::InitClothing() {
    if (!ProductId.empty()) {
        myClothingArchive = ArchiveManager::GetArchive<ClothingArchive>(ProductId);
    } else if (!FriendlyName.empty() && !IsNoChange && !IsNone) {
        Log::Warning("ClothingItem", "Init", "{} {} requires a ProductId.", ToString(), FriendlyName);
    }

    auto nameTask = LocalizationManager::GetValue(PRODUCTS, Address + "_Name");
    auto descTask = LocalizationManager::GetValue(PRODUCTS, Address + "_Desc");
    std::string name = co_await std::move(nameTask);
    std::string desc = co_await std::move(descTask);

    bool release = BuildSettings::Settings()->DeploymentStage == BuildSettings::eDeploymentStage::RELEASE;
    // Handles one localized text. An empty result leaves the field's current value in place and
    // writes an empty entry under the key, except for the no-change and none items. In a release
    // build one missing text, name or description, is enough to hide the item; only IsNone is
    // exempt from that.
    auto take = [&](const std::string& text, const char* suffix, std::string& field) {
        if (text.empty()) {
            if (!IsNoChange && !IsNone) LocalizationManager::SetValue(PRODUCTS, Address + suffix, "");
            if (release && !IsNone) Hide = true;
        } else {
            field = text;
        }
    };
    take(name, "_Name", FriendlyName);
    take(desc, "_Desc", Description);
    // Detached work, so initialization can finish before the missing-gems texts have arrived.
    InitStrings();
}

// The lambda captures nothing and receives the item as a parameter, since parameters are copied
// into the coroutine frame while captures would die with the temporary lambda at the first
// suspension.
void ClothingItem::InitStrings() {
    // Self-owned: the catalogue keeps the item alive for the whole run.
    [](ClothingItem* self) -> Task<> {
        auto title = LocalizationManager::GetKeyValue("System", "MissingGemsTitle");
        auto message = LocalizationManager::GetKeyValue("System", "MissingGemsMsg");
        auto t = co_await std::move(title);
        auto m = co_await std::move(message);
        self->myMissingGemsTitle = t.second;
        self->myMissingGemsMsg = m.second;
    }(this)
                                  .Detach();
}

// Without an archive the item counts as not purchased.
bool ClothingItem::IsPurchased() const { return myClothingArchive && myClothingArchive->Purchased(); }

int ClothingItem::StyleRating() const { return myClothingArchive ? myClothingArchive->StyleRating() : 1; }

// Wider than ownership: default items, the no-change entry and the unlock-all setting make a piece
// usable without marking it purchased.
bool ClothingItem::IsUnlocked() const {
    return DefaultItem || IsPurchased() || IsNoChange || BuildSettings::Settings()->UnlockAllItems;
}

// Dereferences the archive unchecked, so callers must test it first, as Give does. No gems are
// taken and no analytics are sent.
void ClothingItem::Grant() {
    myClothingArchive->SetPurchased(true);
    ArchiveManager::StoreArchive(myClothingArchive);
    ArchiveManager::Save(false);
    OnPurchased();
}

bool ClothingItem::Give() {
    if (!myClothingArchive) {
        Log::Error("ClothingItem", "Purchase", "clothing archive is null, canceling give");
        return false;
    }
    Grant();
    return true;
}

// Returns true when the item is owned at the end, including when it already was, and false when
// there is no archive, a purchase is already running, a needed shop is absent or payment fails.
Task<bool> ClothingItem::Purchase(PurchaseContext context, bool consumeGems) {
    if (!myClothingArchive) {
        Log::Error("ClothingItem", "Purchase", "clothing archive is null, canceling purchase");
        co_return false;
    }
    // A second tap on a live buy button must never pay twice.
    if (IsPurchased()) co_return true;
    // No suspension lies between this test and setting the flag, so two calls interleaving on one
    // thread cannot both pass. The guard clears it on each later exit, so a failed payment can be
    // retried.
    if (myPurchasing) co_return false;
    FlagGuard busy(myPurchasing);

    ClothingShop* shop = ClothingShop::Get();
    int userGems = shop ? shop->GemCount() : 0;
    // Free items and calls with consumeGems false skip the wallet entirely and succeed even with
    // no shop.
    if (consumeGems && GemPrice > 0) {
        if (!shop) {
            Log::Error("ClothingItem", "Purchase", "no wallet is connected, canceling purchase of {}", Address);
            co_return false;
        }
        // The balance is tested after the wallet's online re-read, and the piece granted only when paid.
        ClothingShop::Payment payment = co_await shop->PayGems(GemPrice);
        // Replaces the count read before the wait, which may be stale by now, so analytics report
        // the balance the payment was made against.
        userGems = payment.balanceBefore;
        if (!payment.paid) {
            // The shop may have been replaced while the wallet re-read its balance.
            if (ClothingShop* now = ClothingShop::Get())
                now->ShowMissingGems(myMissingGemsTitle, myMissingGemsMsg,
                                     [this](int optionId) { MissingGemsConfirmation(optionId); });
            co_return false;
        }
    }
    myClothingArchive->SetPurchased(true);
    SubmitClosetPurchaseAnalytics(context, userGems);
    ArchiveManager::StoreArchive(myClothingArchive);
    ArchiveManager::Save(false);
    OnPurchased();
    co_return true;
}

void ClothingItem::MissingGemsConfirmation(int optionId) {
    // Only option 1 leads to the gem store; any other answer just closes the matter.
    if (optionId != 1) return;
    if (ClothingShop* shop = ClothingShop::Get()) shop->OpenGemStore();
}

void ClothingItem::SetStyleRating(int rating) {
    if (!myClothingArchive) return;
    myClothingArchive->SetStyleRating(rating);
    ArchiveManager::StoreArchive(myClothingArchive);
    ArchiveManager::Save(false);
    OnStyleRatingChanged();
}

void ClothingItem::SubmitClosetPurchaseAnalytics(PurchaseContext context, int userGems) {
    if (!myClothingArchive) {
        Log::Error("ClothingItem", "SubmitClosetPurchaseAnalytics", "clothing archive is null, canceling give");
        return;
    }
    // The shop is fetched afresh because it may have changed during the payment; with none present
    // the report is dropped and the purchase still goes through.
    ClothingShop* shop = ClothingShop::Get();
    if (!shop) return;
    std::vector<ClothingShop::Parameter> params = shop->SceneParameters();
    params.push_back({"closet_item_id", ProductId});
    params.push_back({"closet_item_name", FriendlyName});
    params.push_back({"purchase_context", std::string(ContextName(context))});
    params.push_back({"gem_total_before", std::to_string(userGems)});
    params.push_back({"gem_total_after", std::to_string(userGems - GemPrice)});
    params.push_back({"price", double(GemPrice)});
    shop->LogPurchase(std::move(params));
}

// Pairs each field with the name it is streamed under, so renaming a string changes the data key
// even if the member keeps its name.
void ClothingItem::Describe(Type<ClothingItem>& t) {
    t.Streamed("ProductId", &ClothingItem::ProductId)
        .Streamed("GemPrice", &ClothingItem::GemPrice)
        .Streamed("Style", &ClothingItem::Style)
        .Streamed("Color", &ClothingItem::Color)
        .Streamed("Color2", &ClothingItem::Color2)
        .Streamed("Pattern", &ClothingItem::Pattern)
        .Streamed("Tier", &ClothingItem::Tier)
        .Streamed("ExclusiveToBooks", &ClothingItem::ExclusiveToBooks);
}

std::optional<Task<>> RatedItem::Init() { return InitRated(); }

Task<> RatedItem::InitRated() {
    // Has to finish first, because it fetches the archive that the rating check reads.
    co_await InitClothing();
    if (!myClothingArchive) co_return;
    int initial = TierToInitialStarRating(Tier);
    // The tier sets a floor, never a cap: if it maps to 3, a stored 1 becomes 3 while a stored 4
    // stays.
    if (myClothingArchive->StyleRating() < initial) {
        // The raise alone is no change worth saving.
        myClothingArchive->SetStyleRating(initial);
        myClothingArchive->ClearDirty();
    }
}

// The subtypes list just their own field here; the common ones are described by ClothingItem.
void TopItem::Describe(Type<TopItem>& t) { t.Streamed("Sleeves", &TopItem::Sleeves); }
void BottomItem::Describe(Type<BottomItem>& t) { t.Streamed("PantLength", &BottomItem::PantLength); }
void ShoesItem::Describe(Type<ShoesItem>& t) { t.Streamed("Heel", &ShoesItem::Heel); }
