/*
 * Connects clothing purchases to the gem wallet, the dialogs, the store screen and analytics. Each
 * method looks up the service it needs when called and keeps nothing between calls; without that
 * service it reports zero gems or an unpaid payment, or does nothing more.
 */
#include "shell/app/GameClothingShop.h"

#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/OnlineHooks.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAnalytics.h"
#include "shell/app/GameManager.h"
#include "shell/screens/hud/StoreMenu.h"

int GameClothingShop::GemCount() {
    auto wallet = UserDataManager::Instance();
    return wallet ? wallet->GetGemCount() : 0;
}

Task<ClothingShop::Payment> GameClothingShop::PayGems(int amount) {
    auto wallet = UserDataManager::Instance();
    if (!wallet) co_return Payment{};
    // The count is taken before the charge: with 50 gems and a price of 20 it reads 50, whether or
    // not the payment goes through.
    Payment payment{false, wallet->GetGemCount()};
    // The wallet tests the balance where it charges, after its online re-read, so two purchases in
    // flight cannot both spend the same gems.
    payment.paid = co_await wallet->ConsumeGems(amount);
    co_return payment;
}

void GameClothingShop::ShowMissingGems(const std::string& title, const std::string& message,
                                       std::function<void(int optionId)> onAnswer) {
    OnlineHooks::PlaySound("SFX/UI/BadResult");
    auto menus = Menu::MenuManager::Instance();
    if (!menus) return;
    auto images = Menu::MsgImages();
    // Without the message images the dialog still opens, just without a picture.
    menus->ShowConfirmation("missing_gems", GameManager::Context(), title, message, images ? images->gems : nullptr,
                            [onAnswer = std::move(onAnswer)](int option, const std::any&) {
                                if (onAnswer) onAnswer(option);
                            });
}

void GameClothingShop::OpenGemStore() {
    if (auto menus = Menu::MenuManager::Instance())
        menus->Open("StoreMenu", GameManager::Context(), StoreMenu::eLocalProduct::GEMS);
}

std::vector<ClothingShop::Parameter> GameClothingShop::SceneParameters() {
    std::vector<Parameter> parameters;
    // Outside a scene, or in one without a series, the list stays empty. The content id is series
    // and book joined with no separator.
    if (auto scene = OnlineHooks::CurrentScene(); scene && !scene->series.empty()) {
        parameters.emplace_back("content_id", scene->series + scene->book);
        parameters.emplace_back("current_chapter", scene->chapter);
        parameters.emplace_back("current_scene", scene->scene);
    }
    return parameters;
}

void GameClothingShop::LogPurchase(std::vector<Parameter> parameters) {
    AnalyticsParameters values;
    // What is not text is read as a double, and std::get throws on any other kind, so a new kind
    // of parameter needs its own branch.
    for (auto& [name, value] : parameters) {
        if (const auto* text = std::get_if<std::string>(&value)) values.emplace_back(name, AnalyticsValue(*text));
        else values.emplace_back(name, AnalyticsValue::Double(std::get<double>(value)));
    }
    if (auto analytics = OnlineAnalytics::Instance()) analytics->LogEvent(IOnlineAnalytics::Events::Purchase, &values);
}
