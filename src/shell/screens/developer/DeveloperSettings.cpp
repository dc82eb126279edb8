/*
 * Backs two menus that act on the player's account, wallet and local cache. Button handlers that
 * start asynchronous work detach the task and return at once, so its effect arrives on a later
 * frame. The developer page picks its visible half from the user's developer flag on each opening,
 * and a correct code sets that flag. The cheat buttons for currencies funnel through two small
 * helpers that log the grant and pass it to UserDataManager. The managers are looked up at each
 * use and tested for null, so a missing one turns the request into a no-op.
 */
#include "shell/screens/developer/DeveloperSettings.h"
#include "shell/screens/ScreenKit.h"

#include "character/items/ClothingItem.h"
#include "engine/io/Folders.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Utils.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAuthentication.h"
#include "online/standins/OnlineConfig.h"
#include "shell/app/GameManager.h"
#include "shell/screens/hud/Hud.h"

#include <filesystem>

// ================================================================================ DeveloperSettings

void DeveloperSettings::Awake() {
    if (myCopyAuthTokenButton)
        myCopyAuthTokenButton->onClick.Bind(Self<DeveloperSettings>(), &DeveloperSettings::CopyAuthTokenButtonHandler);
}

// The code entry and the hidden features are two halves of one page: exactly one of them is active
// after this call.
void DeveloperSettings::ShowFeatures(bool shown) {
    if (myCodeEnterFeature) myCodeEnterFeature->SetActive(!shown);
    if (myHiddenFeatures) myHiddenFeatures->SetActive(shown);
}

void DeveloperSettings::MenuBegin(const std::any& data, OnClose onClose) {
    SettingsMenu::MenuBegin(data, std::move(onClose));
    auto user = UserDataManager::Instance();
    ShowFeatures(user && user->IsDeveloper);
    // Detached so that the page opens without waiting for the token; the masked text is filled in
    // when the token arrives.
    GetAuthToken().Detach();
}

void DeveloperSettings::MenuEnd() { SettingsMenu::MenuEnd(); }

// Compares the typed text with the user's stored code and unlocks the page on an exact match.
// Every other outcome returns without a change or a message.
Task<> DeveloperSettings::EnterCode() {
    // Read before the wait, so the text that is judged is the one present when the button was
    // pressed, even if the field is edited meanwhile.
    std::string typed = myCodeInput ? myCodeInput->GetText() : std::string();
    auto user = UserDataManager::Instance();
    if (!user) co_return;
    std::string code = co_await user->PersonalCode();
    // An empty stored code has to be refused on its own, or an empty input field would match it
    // and unlock the page.
    if (code.empty() || code != typed) co_return;
    ShowFeatures(true);
    user->IsDeveloper = true;
}

void DeveloperSettings::AddGems() {
    if (auto user = UserDataManager::Instance()) user->AddGems(1000).Detach();
}

namespace {

/// Spends a whole balance. The wallet re-reads the balance before it debits and refuses more than
/// it holds, so a balance that fell meanwhile (another device, a debit that ran first) is spent as it
/// now stands; a refusal is never taken for a cleared balance.
Task<bool> SpendAll(int (UserDataManager::*balance)() const, Task<bool> (UserDataManager::*spend)(int)) {
    // Bounds the retries, so a balance that keeps changing cannot hold the task in an endless
    // loop.
    constexpr int ATTEMPTS = 3;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        // Looked up again on each attempt, because the wait below may outlast the instance used
        // before.
        auto user = UserDataManager::Instance();
        if (!user) co_return false;
        int amount = ((*user).*balance)();
        // An empty wallet counts as success. This also ends the loop when another debit emptied
        // the balance between two attempts.
        if (amount <= 0) co_return true;
        if (co_await ((*user).*spend)(amount)) co_return true;
    }
    Log::Warning("DeveloperSettings", "SpendAll", "the balance changed on every attempt and was not cleared");
    co_return false;
}

} // namespace

void DeveloperSettings::ClearGems() { ClearGemsTask().Detach(); }

Task<bool> DeveloperSettings::ClearGemsTask() {
    co_return co_await SpendAll(&UserDataManager::GetGemCount, &UserDataManager::ConsumeGems);
}

void DeveloperSettings::ClearTickets() { ClearTicketsTask().Detach(); }

Task<bool> DeveloperSettings::ClearTicketsTask() {
    co_return co_await SpendAll(&UserDataManager::GetTicketsCount, &UserDataManager::ConsumeTickets);
}

// Deletes the Cache folder under the data and profile roots and leaves everything else there
// alone. The error_code overloads report failures without throwing, so a problem in one root does
// not keep the other from being handled.
void DeveloperSettings::ClearCache() {
    namespace fs = std::filesystem;
    for (const std::string& root : {io::Folders::Data(), io::Folders::Profile()}) {
        // With an empty root the path would become the relative "Cache", which points into the
        // working directory.
        if (root.empty()) continue;
        fs::path cache = fs::path(root) / "Cache";
        std::error_code error;
        if (!fs::exists(cache, error)) continue;
        fs::remove_all(cache, error);
        Log::Write(LogLevel::Log, "Deleted " + cache.string());
    }
}

// Flips a static flag only; Hud::Update applies it to the overlay object on its next run.
void DeveloperSettings::ToggleDebugOverlay() { Hud::mybDebugOverlay = !Hud::mybDebugOverlay; }

void DeveloperSettings::SignInAnonymously() {
    auto auth = OnlineAuthentication::Instance();
    if (!auth) return;
    // The sign-in starts inside the sign-out callback so that the two never overlap. It runs
    // whatever result the callback receives, and the lambda captures nothing, so it does not
    // depend on this page still being open.
    auth->SignOut([](bool) {
        if (auto again = OnlineAuthentication::Instance()) again->SignInAnonymously().Detach();
    });
}

void DeveloperSettings::CopyAuthTokenButtonHandler() { Utils::CopyToClipboard(myAuthToken); }

Task<> DeveloperSettings::GetAuthToken() {
    auto config = OnlineConfig::Instance();
    if (!config) co_return;
    std::string token = co_await config->GetToken(false);
    // An empty answer leaves the previous token and its text in place.
    if (token.empty()) co_return;
    myAuthToken = token;
    if (myAuthTokenText) myAuthTokenText->SetText(Mask(myAuthToken));
}

std::string DeveloperSettings::Mask(const std::string& token) {
    if (token.empty()) return {};
    // The run of asterisks is always twelve long, so the text does not give away the token's
    // length: "abcdefgh" becomes "abcd" and twelve asterisks.
    return token.substr(0, std::min<size_t>(4, token.size())) + std::string(12, '*');
}

// ================================================================================ CheatMenu

namespace {
// The member pointer selects the currency, so each button needs only a log line, an operation and
// an amount. The line is logged before the user is looked up, so it records the request and not
// its success.
void Grant(const char* line, Task<> (UserDataManager::*op)(int), int amount) {
    Log::Write(LogLevel::Log, line);
    if (auto user = UserDataManager::Instance()) ((*user).*op)(amount).Detach();
}
// Charms need a helper of their own because AddMoodCharms takes the mood besides the amount, which
// does not fit the signature Grant expects.
void GrantCharm(const char* line, GameGlobals::MOODS mood) {
    Log::Write(LogLevel::Log, line);
    if (auto user = UserDataManager::Instance()) user->AddMoodCharms(mood, 1).Detach();
}
} // namespace

void CheatMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
}

void CheatMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

void CheatMenu::AddOneGem() { Grant("+1 Gem", &UserDataManager::AddGems, 1); }
void CheatMenu::AddTenGems() { Grant("+10 Gem", &UserDataManager::AddGems, 10); }
void CheatMenu::AddMoodRomantic() { GrantCharm("+1 Romantic Charm", GameGlobals::MOODS::ROMANTIC); }
void CheatMenu::AddMoodEmpathetic() { GrantCharm("+1 Empathetic Charm", GameGlobals::MOODS::EMPATHETIC); }
void CheatMenu::AddMoodBold() { GrantCharm("+1 Bold Charm", GameGlobals::MOODS::BOLD); }
void CheatMenu::AddMoodBrash() { GrantCharm("+1 Brash Charm", GameGlobals::MOODS::BRASH); }
void CheatMenu::AddOneStyle() { Grant("+1 Style Token", &UserDataManager::AddStyleTokens, 1); }
void CheatMenu::AddTenStyle() { Grant("+10 Style Token", &UserDataManager::AddStyleTokens, 10); }
void CheatMenu::AddOneTicket() { Grant("+1 Ticket", &UserDataManager::AddTickets, 1); }

void CheatMenu::PurchaseItem() {
    auto item = AssetLoader::GetItem<ClothingItem>("HighHeels01");
    // An item that the loader does not find makes the button do nothing.
    if (item) item->Purchase(PurchaseContext::Cheat, true).Detach();
}

void DeveloperSettings::OpenScenePicker() { GameManager::LoadDeveloperScene().Detach(); }
