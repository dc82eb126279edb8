#pragma once
// Server-side gem prices and hide flags for the clothing items of the catalogue, read from the
// online "Products" records on every main-menu load. The catalogue re-creates its items when it is
// read again, so the last records read are applied again after each re-read (ReapplyRecords).

#include "foundation/core/Singleton.h"
#include "online/services/OnlineValues.h"

#include <functional>
#include <vector>

/// What prices can change on a catalogue item; the clothing items implement it.
class PricedItem {
public:
    virtual ~PricedItem() = default;
    virtual void SetGemPrice(int gems) = 0;
    virtual void SetHide(bool hide) = 0;
};

class ProductManager : public Singleton<ProductManager> {
public:
    /// The clothing item at a catalogue address, or null; app/ connects the catalogue.
    using ItemLookup = std::function<PricedItem*(const std::string& address)>;
    static void SetCatalogue(ItemLookup lookup);

    Task<> Initialize();
    void ConfigureProduct(const Json& record);
    /// Applies the last records read again (the catalogue calls it after re-creating its items).
    void ReapplyRecords();

    const std::vector<Json>& ProductRecords() const { return myProductRecords; }
    const std::string& Description() const { return myDescription; }

private:
    void Apply();
    std::vector<Json> myProductRecords;
    bool myHaveRecords = false;
    std::string myDescription;
};
