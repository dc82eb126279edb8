#pragma once
// Turns a bought gem pack into gems, a message, a sound and an analytics event. The purchase stays
// pending in the store until the gems are saved together with the mark that this transaction was
// credited; only then is it confirmed and the message shown, so a kill in between neither loses
// the gems nor credits them twice.

#include "foundation/core/Singleton.h"
#include "online/economy/PurchaseConfig.h"

class PurchaseExecutor : public Singleton<PurchaseExecutor> {
public:
    static constexpr const char* CREDITED_PREF = "CreditedPurchases";

    void InitSingleton() override;
    bool PurchaseResult(const std::string& productId, IPurchaseListener::Status status);
    Task<> InitStrings();

    /// Whether the store's transaction was credited already (its mark saved with the gems).
    static bool Credited(const std::string& transactionId);

private:
    Task<> Credit(std::string productId, std::string transactionId, int quantity);
    std::string myPurchaseClip = "SFX/UI/Purchase";
    std::string myMessageTitle = "Gems Added!";
    std::string myMessageDescription = "We've added {G} gems. Enjoy!";
    int myDelegate = 0;
};
