#pragma once
// What buying clothes needs from the layers above: the player's gems, the missing-gems dialog with
// its sound, the gem store and the analytics sink. The wallet and the screens live above the
// character model, so app/ connects an implementation with ClothingShop::Set; until then nothing
// can be bought with gems.

#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

/// Where a purchase was made from, as analytics names it.
enum class PurchaseContext { Cheat = 0, Closet = 1, BookDecision = 2 };

class ClothingShop {
public:
    struct Payment {
        bool paid = false;
        int balanceBefore = 0; // the balance the payment was tested against
    };
    using Parameter = std::pair<std::string, std::variant<std::string, double>>;

    virtual ~ClothingShop() = default;

    /// The balance as the wallet holds it now.
    virtual int GemCount() = 0;
    /// Re-reads the balance online where allowed, THEN tests it against the amount and takes the
    /// gems only when there are enough. Answers whether they were taken.
    virtual Task<Payment> PayGems(int amount) = 0;
    /// Plays "SFX/UI/BadResult" and opens the "missing_gems" dialog; the answer goes to onAnswer
    /// (1 okay, 0 cancel).
    virtual void ShowMissingGems(const std::string& title, const std::string& message,
                                 std::function<void(int optionId)> onAnswer) = 0;
    /// Opens the store at its gem packs.
    virtual void OpenGemStore() = 0;
    /// "content_id", "current_chapter" and "current_scene" of the scene being played; none outside one.
    virtual std::vector<Parameter> SceneParameters() = 0;
    /// Logs the analytics event "Purchase".
    virtual void LogPurchase(std::vector<Parameter> parameters) = 0;

    static ClothingShop* Get() { return ourShop.get(); }
    static void Set(std::shared_ptr<ClothingShop> shop) { ourShop = std::move(shop); }

private:
    static inline std::shared_ptr<ClothingShop> ourShop;
};
