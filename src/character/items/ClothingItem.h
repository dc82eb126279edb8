#pragma once
// The clothing of the catalogue. A piece is bought with gems or given by a story, and its
// ownership and style rating live in a ClothingArchive named by its product id. Names and
// descriptions come from the "Products" texts; a released build hides a piece that lacks either.
// RatedItem starts the style rating of tops, bottoms, one pieces and shoes at their tier.

#include "character/items/ClothingShop.h"
#include "character/items/EquippableItem.h"
#include "character/items/ItemProp.h"
#include "engine/core/Event.h"
#include "online/economy/ProductManager.h"

#include <memory>

class ClothingArchive;

class ClothingItem : public EquippableItem, public PricedItem {
public:
    enum class eTier { TIER_1 = 1, TIER_2 = 2, TIER_3 = 3, TIER_4 = 4, TIER_5 = 5 };

    std::string ProductId;
    int GemPrice = 0;
    ItemProp::STYLES Style = ItemProp::STYLES::ERROR;
    ItemProp::COLORS Color = ItemProp::COLORS::ERROR;
    ItemProp::COLORS Color2 = ItemProp::COLORS::ERROR;
    ItemProp::PATTERN Pattern = ItemProp::PATTERN::ERROR;
    eTier Tier = eTier::TIER_1;
    bool ExclusiveToBooks = false; // sold through story choices only

    Event<> OnPurchased;
    Event<> OnStyleRatingChanged;

    std::optional<Task<>> Init() override;
    bool IsUnlocked() const override;
    /// The server's price and visibility for the piece (see ProductManager).
    void SetGemPrice(int gems) override { GemPrice = gems; }
    void SetHide(bool hide) override { Hide = hide; }
    /// Grants the piece without payment.
    virtual bool Give();
    /// Buys the piece: takes GemPrice from the wallet when consumeGems is set (the story has taken
    /// the gems itself otherwise). An owned piece answers true at once and costs nothing; a call
    /// made while another is still running is refused with false.
    virtual Task<bool> Purchase(PurchaseContext context, bool consumeGems);

    bool IsPurchased() const;
    /// 1 without an ownership record.
    int StyleRating() const;
    void SetStyleRating(int rating);
    void SubmitClosetPurchaseAnalytics(PurchaseContext context, int userGems);
    void MissingGemsConfirmation(int optionId);

    const std::shared_ptr<ClothingArchive>& Archive() const { return myClothingArchive; }
    const std::string& MissingGemsTitle() const { return myMissingGemsTitle; }
    const std::string& MissingGemsMsg() const { return myMissingGemsMsg; }

    static void Describe(Type<ClothingItem>& type);

protected:
    Task<> InitClothing();
    void InitStrings();
    /// Marks, stores and saves the record and raises OnPurchased.
    void Grant();

    std::shared_ptr<ClothingArchive> myClothingArchive;
    std::string myMissingGemsTitle;
    std::string myMissingGemsMsg;
    bool myPurchasing = false;
};

class RatedItem : public ClothingItem {
public:
    std::optional<Task<>> Init() override;
    static int TierToInitialStarRating(eTier tier) { return int(tier); }

private:
    Task<> InitRated();
};

class TopItem : public RatedItem {
public:
    ItemProp::SLEEVES Sleeves = ItemProp::SLEEVES::ERROR;
    static void Describe(Type<TopItem>& type);
};

class BottomItem : public RatedItem {
public:
    ItemProp::PANTLENGTH PantLength = ItemProp::PANTLENGTH::ERROR;
    static void Describe(Type<BottomItem>& type);
};

class OnePieceItem : public RatedItem {};

class ShoesItem : public RatedItem {
public:
    ItemProp::HEEL Heel = ItemProp::HEEL::ERROR;
    static void Describe(Type<ShoesItem>& type);
};

class HatItem : public ClothingItem {};
class AccessoriesItem : public ClothingItem {};
