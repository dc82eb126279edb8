#pragma once
// The purchase store handler: the store-neutral base and the stand-in store. The stand-in keeps
// every bought, unconfirmed transaction in the profile ("purchases.json") and delivers it again at
// the next start until the game confirms it, as a real store redelivers an unconsumed purchase.
// Its catalogue of titles, descriptions and prices is "Settings/store.json" in the data folder.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "online/economy/PurchaseConfig.h"

#include <map>
#include <string>
#include <vector>

class PurchaseHandler : public Component {
public:
    virtual void Initialize(const PurchaseConfig& config, IPurchaseListener* listener) {}
    virtual void Purchase(const std::string& productId) {}
    virtual std::string GetLocalizedTitle(const std::string& id) { return ""; }
    virtual std::string GetLocalizedDescription(const std::string& id) { return ""; }
    virtual std::string GetLocalizedPrice(const std::string& id) { return ""; }
    virtual double GetPrice(const std::string& id) { return 0.01; }
    virtual std::string GetCurrency(const std::string& id) { return ""; }
    /// Consumes a purchase that was answered pending; the stand-in forgets the transaction.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) {}
    /// Delivers the purchases still pending from earlier runs (once deliveries may begin).
    virtual void DeliverPending() {}

    bool myInitialized = false;
};

class PurchaseHandlerStore : public PurchaseHandler {
public:
    struct Metadata {
        std::string title, description, priceText, currency;
        double price = 0;
    };
    struct Transaction {
        std::string id, productId;
    };

    void Initialize(const PurchaseConfig& config, IPurchaseListener* listener) override;
    void Purchase(const std::string& productId) override;
    std::string GetLocalizedTitle(const std::string& id) override;
    std::string GetLocalizedDescription(const std::string& id) override;
    std::string GetLocalizedPrice(const std::string& id) override;
    double GetPrice(const std::string& id) override;
    std::string GetCurrency(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    void DeliverPending() override;

    void OnInitializeFailed(const std::string& reason);
    /// Answers true (complete) or false (pending).
    bool ProcessPurchase(const Transaction& transaction);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);
    void OnInitialized();

    /// The transaction being delivered while a listener runs (empty otherwise).
    static const std::string& CurrentTransaction();
    std::vector<Transaction> Pending() const { return myPending; }

private:
    Task<> RunPurchase(std::string productId);
    void Keep();
    const Metadata* Find(const std::string& id) const;
    IPurchaseListener* myPurchaseListener = nullptr;
    std::vector<std::string> myProductIds;
    std::map<std::string, Metadata> myMetadata;
    std::vector<Transaction> myPending;
    /// Deliveries are open (the first login has ended and no restore prompt waits).
    bool myDelivering = false;
};
