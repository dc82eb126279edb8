#pragma once
// The option kinds that add something to a plain choice: an outfit bought with gems (clothing), a
// choice paid with mood charms (mood), and a choice that rates the player's style (style rating).

#include "character/items/ItemProp.h"
#include "menus/StoreProduct.h"
#include "menus/Widgets.h"
#include "online/GameGlobals.h"
#include "sceneplayer/decisions/DecisionOption.h"

#include <string>

/// An outfit of up to six catalogue pieces; the pieces not owned yet cost 0.7 of their gem prices.
class DecisionClothing : public DecisionOption {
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
class DecisionMood : public DecisionOption {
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
