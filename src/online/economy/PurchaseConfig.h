#pragma once
// The gem packs sold for real money through the purchase store, and the listener contract of a
// purchase result.

#include <string>
#include <vector>

class PurchaseConfig {
public:
    enum class eItemType { Undefined = 0, Gems = 1 };
    enum class ProductType { Consumable = 0 };
    struct Product {
        std::string id;
        ProductType productType = ProductType::Consumable;
        eItemType itemType = eItemType::Undefined;
        int quantity = 0;
        std::string appStore;
        std::string googlePlay;
    };
    static constexpr const char* ID_GEM1 = "gem_pack_1";
    static constexpr const char* ID_GEM2 = "gem_pack_2";
    static constexpr const char* ID_GEM3 = "gem_pack_3";
    static constexpr const char* ID_GEM4 = "gem_pack_4";
    static constexpr const char* ID_GEM5 = "gem_pack_5";
    static constexpr const char* ID_GEM6 = "gem_pack_6";

    PurchaseConfig();
    const std::vector<Product>& Products() const { return myProducts; }

private:
    std::vector<Product> myProducts;
};

class IPurchaseListener {
public:
    enum class Status {
        Success = 0,
        PurchasingUnavailable = 1,
        ExistingPurchasePending = 2,
        ProductUnavailable = 3,
        SignatureInvalid = 4,
        UserCancelled = 5,
        PaymentDeclined = 6,
        DuplicateTransaction = 7,
        Unknown = 8
    };
    virtual ~IPurchaseListener() = default;
    /// Whether the purchase was handled and may be consumed now; false keeps it pending in the store.
    virtual bool PurchaseResult(const std::string& productId, Status status) = 0;
};
