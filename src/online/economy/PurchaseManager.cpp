/*
 * Connects the purchase store with the code that wants to know about purchases. It owns the
 * product configuration, passes requests and price queries to the handler, and registers itself as
 * the handler's listener to spread each result to its delegates. Initialize has to run before
 * Update opens the deliveries, because the store delivers its pending list only once and must have
 * read it by then.
 */
#include "online/economy/PurchaseManager.h"

#include "foundation/archives/ArchiveManager.h"
#include "online/economy/UserDataManager.h"

void PurchaseManager::InitSingleton() {
    Ref<Object> child = Object::Create("PurchaseHandlerStore", ObjectRef());
    myPurchaseHandler = child->AddComponent<PurchaseHandlerStore>();
}

void PurchaseManager::Initialize() {
    if (myPurchaseHandler) myPurchaseHandler->Initialize(myPurchaseConfig, this);
}

void PurchaseManager::Update() {
    // Checked on each Update until login is done and no restore prompt is pending; after that the
    // flag makes this a single test.
    if (!myDeliveriesOpen && UserDataManager::LoggedIn() && !ArchiveManager::RestorePromptPending()) OpenDeliveries();
}

void PurchaseManager::OpenDeliveries() {
    myDeliveriesOpen = true;
    if (myPurchaseHandler) myPurchaseHandler->DeliverPending();
}

void PurchaseManager::Purchase(const std::string& productId) {
    if (myPurchaseHandler) myPurchaseHandler->Purchase(productId);
}

int PurchaseManager::AddPurchaseDelegate(OnPurchaseResult callback) {
    myPurchaseDelegates.emplace_back(myNextDelegate, std::move(callback));
    return myNextDelegate++;
}

void PurchaseManager::RemovePurchaseDelegate(int id) {
    std::erase_if(myPurchaseDelegates, [id](auto& d) { return d.first == id; });
}

bool PurchaseManager::PurchaseResult(const std::string& productId, Status status) {
    bool answer = false;
    // A copy is walked so that a delegate may add or remove delegates while it runs. The last
    // delegate's answer counts: true followed by false gives false, and the purchase stays
    // pending, as it does with no delegates at all.
    auto delegates = myPurchaseDelegates;
    for (auto& [id, d] : delegates)
        if (d) answer = d(productId, status);
    return answer;
}

PurchaseConfig::Product PurchaseManager::GetProduct(const std::string& id) const {
    for (auto& p : myPurchaseConfig.Products())
        if (p.id == id) return p;
    // An unknown id gives a default product, with type Undefined and quantity 0, so it is not
    // taken for a gem pack.
    return {};
}

double PurchaseManager::GetPrice(const std::string& id) {
    return myPurchaseHandler ? myPurchaseHandler->GetPrice(id) : 0.01;
}
std::string PurchaseManager::GetCurrency(const std::string& id) {
    return myPurchaseHandler ? myPurchaseHandler->GetCurrency(id) : "";
}
std::string PurchaseManager::GetLocalizedTitle(const std::string& id) {
    return myPurchaseHandler ? myPurchaseHandler->GetLocalizedTitle(id) : "";
}
std::string PurchaseManager::GetLocalizedDescription(const std::string& id) {
    return myPurchaseHandler ? myPurchaseHandler->GetLocalizedDescription(id) : "";
}
std::string PurchaseManager::GetLocalizedPrice(const std::string& id) {
    return myPurchaseHandler ? myPurchaseHandler->GetLocalizedPrice(id) : "";
}

void PurchaseManager::ConfirmPendingPurchase(const std::string& transactionId) {
    if (myPurchaseHandler) myPurchaseHandler->ConfirmPendingPurchase(transactionId);
}
