/*
 * Fetches the product records, keeps them, and writes their prices and hide flags onto catalogue
 * items found through a lookup function that is set from outside. Initialize replaces the kept
 * records and applies them, while ReapplyRecords runs the same pass over the kept ones without a
 * new query. The lookup must be set before either runs, since products are skipped without it.
 */
#include "online/economy/ProductManager.h"

#include "online/services/OnlineDatabase.h"

namespace {

ProductManager::ItemLookup& Catalogue() {
    static ProductManager::ItemLookup lookup;
    return lookup;
}

} // namespace

void ProductManager::SetCatalogue(ItemLookup lookup) { Catalogue() = std::move(lookup); }

Task<> ProductManager::Initialize() {
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return;
    // The optional tells "no answer" from "an empty list": without an answer the earlier records
    // stay in force, while an empty list replaces them. The callback shares ownership, so its
    // target lives as long as the callback does.
    auto stored = std::make_shared<std::optional<std::vector<Json>>>();
    co_await db->QueryRecords(online::DocPath("Products", std::nullopt),
                              [stored](const std::vector<Json>& records, std::any) { *stored = records; });
    if (!*stored) co_return;
    myProductRecords = std::move(**stored);
    myHaveRecords = true;
    Apply();
}

void ProductManager::ReapplyRecords() {
    if (myHaveRecords) Apply();
}

void ProductManager::Apply() {
    for (const Json& record : myProductRecords) {
        if (!record.is_object()) continue;
        std::string type = online::TextOf(record, "type");
        if (type == "product") ConfigureProduct(record);
        else if (type == "description")
            if (auto it = record.find("EN"); it != record.end() && !it->is_null()) myDescription = online::TextOf(*it);
    }
}

void ProductManager::ConfigureProduct(const Json& record) {
    std::string address = online::TextOf(record, "address");
    if (address.empty()) return;
    auto active = record.find("active");
    // Only a record whose active flag reads as true changes its item; an inactive one leaves the
    // item as it is and does not reset it.
    if (active == record.end() || active->is_null() || online::BoolOf(*active) != true) return;
    PricedItem* item = Catalogue() ? Catalogue()(address) : nullptr;
    if (!item) return;
    if (auto gems = record.find("gems"); gems != record.end()) {
        auto n = online::IntOf(*gems);
        // A missing "gems" field keeps the item's price, but one that is not a usable 32-bit
        // integer sets 100: 250 gives 250, 3000000000 gives 100.
        item->SetGemPrice(n && *n >= INT32_MIN && *n <= INT32_MAX ? int(*n) : 100);
    }
    if (auto hide = record.find("hide"); hide != record.end()) item->SetHide(online::BoolOf(*hide).value_or(false));
}
