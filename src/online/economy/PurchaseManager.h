#pragma once
// Owns the gem-pack table and the store handler and passes each purchase result to its listeners
// (the answer of the last one decides). Purchases still pending from an earlier run are delivered
// only once the first login of the run has ended and no restore prompt is waiting: before that the
// wallet has no backend or would save over the cloud copy.

#include "foundation/core/Singleton.h"
#include "online/economy/PurchaseHandler.h"

#include <functional>

class PurchaseManager : public Singleton<PurchaseManager>, public IPurchaseListener {
public:
    using OnPurchaseResult = std::function<bool(const std::string& productId, Status status)>;

    void InitSingleton() override;
    void Update() override;
    void Initialize();
    void Purchase(const std::string& productId);
    int AddPurchaseDelegate(OnPurchaseResult callback);
    void RemovePurchaseDelegate(int id);
    bool PurchaseResult(const std::string& productId, Status status) override;

    PurchaseConfig::Product GetProduct(const std::string& id) const;
    int GetValue(const std::string& id) const { return GetProduct(id).quantity; }
    PurchaseConfig::eItemType GetItemType(const std::string& id) const { return GetProduct(id).itemType; }
    double GetPrice(const std::string& id);
    std::string GetCurrency(const std::string& id);
    std::string GetLocalizedTitle(const std::string& id);
    std::string GetLocalizedDescription(const std::string& id);
    std::string GetLocalizedPrice(const std::string& id);

    /// Consumes the purchase being delivered now, or later the one the executor held back.
    void ConfirmPendingPurchase(const std::string& transactionId);
    /// Opens deliveries of pending purchases (also checked every frame).
    void OpenDeliveries();

    Ref<PurchaseHandler> Handler() const { return myPurchaseHandler; }

private:
    Ref<PurchaseHandler> myPurchaseHandler;
    PurchaseConfig myPurchaseConfig;
    std::vector<std::pair<int, OnPurchaseResult>> myPurchaseDelegates;
    int myNextDelegate = 1;
    bool myDeliveriesOpen = false;
};
