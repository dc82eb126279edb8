#pragma once
// The option kinds that add something to a plain choice: an outfit bought with gems (clothing), a
// choice paid with mood charms (mood), and a choice that rates the player's style (style rating).

#include "character/items/ItemProp.h"
#include "menus/StoreProduct.h"
#include "menus/Widgets.h"
#include "online/economy/GameGlobals.h"
#include "sceneplayer/decisions/DecisionOption.h"

#include <string>

/// An option with a price. Its pick is confirmed while the balance shown covers the price, and paid
/// for only when the node moves on through it: the wallet tests the balance then and hands over what
/// the price buys in the same save, or the player is offered the store and may pick again.
class DecisionPricedOption : public DecisionOption {
public:
    /// Charges the price and hands over what it buys; answers whether the wallet paid. The task does
    /// not depend on the option, which may be gone before it ends.
    virtual Task<bool> Pay() = 0;
    /// The price is not covered: the bad-result sound and the not-enough dialog, whose okay opens the
    /// store at what was short.
    virtual void ShowMissing() = 0;
};

/// An outfit of up to six catalogue pieces; the pieces not owned yet cost 0.7 of their gem prices.
class DecisionClothing : public DecisionPricedOption {
public:
    static constexpr const char* TEMPLATE = "DecisionNodeComponent/DecisionClothingButton";
    static constexpr float DISCOUNT_PERCENTAGE = 0.3f;

    std::string mySelectedTop, mySelectedBottom, mySelectedShoes, mySelectedOnePiece, mySelectedHat,
        mySelectedAccessory;
    int myGemCost = 0;
    std::string myMissingGemsTitle, myMissingGemsMsg;

    std::string AssetPath() const override { return TEMPLATE; }
    void OnCreate(const DecisionHandler::OptionData& record) override;
    bool ConfirmOption() override;
    /// Buys the pieces that are neither unlocked nor purchased and writes the stored variable.
    Task<bool> Pay() override;
    void ShowMissing() override;
    void FrameHook() override;
    OptionStruct GetDataValues() const override;
    void OnEnable() override;

    /// The gem prices of the pieces that exist and are not purchased, times 0.7, truncated.
    int CalculateGemCost() const;
    /// Shows the price in every "PriceText" and hides the star widgets.
    void SetGemCost(int cost);

    static void Describe(Type<DecisionClothing>& t);

private:
    std::vector<std::string> Pieces() const;
    Task<> FetchTexts();
};

/// A choice paid with charms of one mood.
class DecisionMood : public DecisionPricedOption {
public:
    static constexpr const char* TEMPLATE = "DecisionNodeComponent/DecisionMoodButton";

    std::string myMood;
    GameGlobals::MOODS mySelectedMood = GameGlobals::MOODS::ROMANTIC;
    int myCharmCost = 1;
    Ref<Object> myIcon;
    std::string myMissingCharmsTitle, myMissingCharmsMsg;

    std::string AssetPath() const override { return TEMPLATE; }
    void OnCreate(const DecisionHandler::OptionData& record) override;
    bool ConfirmOption() override;
    Task<bool> Pay() override;
    void ShowMissing() override;
    OptionStruct GetDataValues() const override;
    void OnEnable() override;

    /// Shows the icon of the mood (the option's child named like it).
    void SetMood(const std::string& mood);
    /// At least 1, shown in every "PriceText".
    void SetCost(int cost);

    static void Describe(Type<DecisionMood>& t);

private:
    Task<> FetchTexts();
};

/// A choice that works out the player's style rating for one style each time it is shown.
class DecisionStyleRating : public DecisionOption {
public:
    static constexpr const char* TEMPLATE = "DecisionNodeComponent/DecisionStyleRatingButton";
    using WhichOutfit = Widgets::WhichOutfit;

    ItemProp::STYLES myStyle = ItemProp::STYLES::ERROR;
    WhichOutfit myWhichOutfit = WhichOutfit::LAST_OUTFIT;

    std::string AssetPath() const override { return TEMPLATE; }
    void OnCreate(const DecisionHandler::OptionData& record) override;
    OptionStruct GetDataValues() const override;
    void OnEnable() override;

    /// 0 without the scene's player; the rating of the chosen outfit otherwise.
    int StyleRating() const;

    static void Describe(Type<DecisionStyleRating>& t);

private:
    int myRating = 0;
};

/// The store's charm product of a mood: the two lists number their kinds differently.
eLocalProduct CharmProductOf(GameGlobals::MOODS mood);
