#pragma once
// The wallet, dialogs and store that buying clothes uses: the character model asks for them through
// ClothingShop, and this answers from the player's gems, the missing-gems dialog and the store screen.

#include "character/items/ClothingShop.h"

class GameClothingShop : public ClothingShop {
public:
    int GemCount() override;
    Task<Payment> PayGems(int amount) override;
    void ShowMissingGems(const std::string& title, const std::string& message,
                         std::function<void(int optionId)> onAnswer) override;
    void OpenGemStore() override;
    std::vector<Parameter> SceneParameters() override;
    void LogPurchase(std::vector<Parameter> parameters) override;
};
