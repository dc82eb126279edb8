#include "online/economy/PurchaseHandler.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Crypto.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "online/standins/OnlineConfig.h"
#include "online/standins/StandInSheets.h"

#include <algorithm>

namespace {

// Holds the id of the transaction that is being delivered. It is shared by the whole program,
// which lets a listener read it through the static CurrentTransaction without knowing the store
// object.
std::string& Delivering() {
    static std::string id;
    return id;
}

std::string PendingFile() { return OnlineConfig::ProfileFolder() + "/purchases.json"; }

} // namespace

PurchaseConfig::PurchaseConfig() {
    const std::pair<const char*, int> packs[] = {{ID_GEM1, 80},  {ID_GEM2, 150},  {ID_GEM3, 300},
                                                 {ID_GEM4, 500}, {ID_GEM5, 1000}, {ID_GEM6, 3000}};
    // The pack's id also serves as its product id in both app stores, so the lookups by googlePlay
    // id below match the ids that callers pass.
    for (auto [id, quantity] : packs)
        myProducts.push_back({id, ProductType::Consumable, eItemType::Gems, quantity, id, id});
}

// Returns a reference to the live value, so a listener that needs the id after its own return must
// copy it.
const std::string& PurchaseHandlerStore::CurrentTransaction() { return Delivering(); }

// Meant to run once: product ids and pending transactions are appended to their lists, not
// replaced.
void PurchaseHandlerStore::Initialize(const PurchaseConfig& config, IPurchaseListener* listener) {
    myPurchaseListener = listener;
    for (auto& p : config.Products()) myProductIds.push_back(p.googlePlay);
    std::string path = io::Folders::Data() + "/Settings/store.json";
    auto text = io::Path::IsFile(path) ? io::Path::ReadFile(path, 1 << 20) : std::nullopt;
    auto j = text ? io::ParseJson(*text) : std::nullopt;
    if (!j || !j->is_object()) {
        // After this return myInitialized stays false: Purchase does nothing, the getters give
        // their placeholder texts, and the pending file is not read.
        OnInitializeFailed("the store's catalogue cannot be read");
        return;
    }
    for (auto& id : myProductIds) {
        auto it = j->find(id);
        // A product without an entry gets no metadata, and buying it later fails as unavailable.
        if (it == j->end() || !it->is_object()) continue;
        Metadata m;
        m.title = it->value("title", "");
        m.description = it->value("description", "");
        m.priceText = it->value("priceText", "");
        m.currency = it->value("currency", "");
        if (auto p = it->find("price"); p != it->end() && p->is_number()) m.price = p->get<double>();
        myMetadata[id] = m;
    }
    // With an empty profile folder the path would be just "/purchases.json", so no file is read
    // then; Keep has the same guard. Entries without a text id and productId are skipped.
    if (!OnlineConfig::ProfileFolder().empty() && io::Path::IsFile(PendingFile())) {
        auto kept = io::Path::ReadFile(PendingFile(), 1 << 20);
        auto list = kept ? io::ParseJson(*kept) : std::nullopt;
        if (list && list->is_array())
            for (auto& t : *list)
                if (t.is_object() && t.contains("id") && t.contains("productId") && t["id"].is_string() &&
                    t["productId"].is_string())
                    myPending.push_back({t["id"].get<std::string>(), t["productId"].get<std::string>()});
    }
    OnInitialized();
}

void PurchaseHandlerStore::OnInitialized() { myInitialized = true; }
void PurchaseHandlerStore::OnInitializeFailed(const std::string& reason) {
    Log::Error("PurchaseHandlerStore", "OnInitializeFailed", "{}", reason);
}

// Writes the complete list each time, so removing the last transaction leaves an empty array in
// the file. If writing fails, the list in memory still holds for this run.
void PurchaseHandlerStore::Keep() {
    if (OnlineConfig::ProfileFolder().empty()) return;
    Json list = Json::array();
    for (auto& t : myPending) list.push_back(Json{{"id", t.id}, {"productId", t.productId}});
    std::string error;
    if (!io::AtomicFile::Write(PendingFile(), io::DumpJson(list), &error))
        Log::Error("PurchaseHandlerStore", "Keep", "the pending purchases could not be kept: {}", error);
}

const PurchaseHandlerStore::Metadata* PurchaseHandlerStore::Find(const std::string& id) const {
    if (!myInitialized) return nullptr;
    auto it = myMetadata.find(id);
    return it == myMetadata.end() ? nullptr : &it->second;
}

std::string PurchaseHandlerStore::GetLocalizedTitle(const std::string& id) {
    const Metadata* m = Find(id);
    return m ? m->title : "Product";
}
std::string PurchaseHandlerStore::GetLocalizedDescription(const std::string& id) {
    const Metadata* m = Find(id);
    return m ? m->description : "Description";
}
std::string PurchaseHandlerStore::GetLocalizedPrice(const std::string& id) {
    const Metadata* m = Find(id);
    return m ? m->priceText : "$Price";
}
double PurchaseHandlerStore::GetPrice(const std::string& id) {
    const Metadata* m = Find(id);
    return m ? m->price : 0;
}
std::string PurchaseHandlerStore::GetCurrency(const std::string& id) {
    const Metadata* m = Find(id);
    return m ? m->currency : "";
}

void PurchaseHandlerStore::Purchase(const std::string& productId) {
    if (!myInitialized) return;
    RunPurchase(productId).Detach();
}

Task<> PurchaseHandlerStore::RunPurchase(std::string productId) {
    const Metadata* product = Find(productId);
    if (!product) {
        OnPurchaseFailed(productId, "ProductUnavailable");
        co_return;
    }
    // Title and price are copied out before the wait for the sheet, so nothing after it depends on
    // the metadata pointer.
    std::string title = product->title.empty() ? productId : product->title;
    StandInSheets::PurchaseAnswer answer = co_await StandInSheets::Purchase(title, GetLocalizedPrice(productId));
    if (answer != StandInSheets::PurchaseAnswer::Bought) {
        OnPurchaseFailed(productId, answer == StandInSheets::PurchaseAnswer::Cancelled ? "UserCancelled" : "Unknown");
        co_return;
    }
    // Kept before anyone is told: a kill from here on delivers it again at the next start.
    Transaction t{"T" + io::Crypto::Sha256Hex(io::Crypto::RandomBytes(16)).substr(0, 20), productId};
    // The new id is "T" plus the first 20 hex digits of a hash over 16 random bytes, 21 characters
    // in all. Both confirming and the credited mark rely on it being different for each purchase.
    myPending.push_back(t);
    Keep();
    // While deliveries are closed the transaction just waits in the list, and DeliverPending picks
    // it up when they open.
    if (myDelivering && ProcessPurchase(t)) ConfirmPendingPurchase(t.id);
}

bool PurchaseHandlerStore::ProcessPurchase(const Transaction& transaction) {
    if (!myPurchaseListener) return false;
    // The id is set only around the listener call. Failures are reported without passing through
    // here, so they set no transaction id.
    Delivering() = transaction.id;
    bool done = myPurchaseListener->PurchaseResult(transaction.productId, IPurchaseListener::Status::Success);
    Delivering().clear();
    return done;
}

void PurchaseHandlerStore::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    if (myPurchaseListener) myPurchaseListener->PurchaseResult(productId, IPurchaseListener::Status::Unknown);
}

void PurchaseHandlerStore::ConfirmPendingPurchase(const std::string& transactionId) {
    auto it = std::remove_if(myPending.begin(), myPending.end(), [&](auto& t) { return t.id == transactionId; });
    // An unknown or already confirmed id changes nothing and does not touch the file, so
    // confirming twice is harmless.
    if (it == myPending.end()) return;
    myPending.erase(it, myPending.end());
    Keep();
}

void PurchaseHandlerStore::DeliverPending() {
    if (myDelivering) return;
    // Set before the loop: a purchase added from now on is delivered by RunPurchase itself and is
    // not part of the copy below, so the two do not both deliver it.
    myDelivering = true;
    // The loop needs a copy because a listener may confirm during its own call, which erases from
    // myPending and would invalidate the iteration.
    std::vector<Transaction> pending = myPending;
    for (auto& t : pending)
        if (ProcessPurchase(t)) ConfirmPendingPurchase(t.id);
}
