#pragma once
// The developer page. Its features stay hidden until the personal code stored in the player's own
// online user record is typed; the run is then in developer mode, which the page shows at once on
// later openings. The installation token is shown masked and copied whole on request.

#include "shell/screens/settings/SettingsMenu.h"

namespace ui {
class Button;
class InputField;
class Text;
} // namespace ui

class DeveloperSettings : public SettingsMenu {
public:
    Ref<ui::InputField> myCodeInput;
    Ref<Object> myCodeEnterFeature;
    Ref<Object> myHiddenFeatures;
    Ref<ui::Button> myCopyAuthTokenButton;
    Ref<ui::Text> myAuthTokenText;

    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;

    Task<> EnterCode();
    void EnterCodePressed() { EnterCode().Detach(); }
    void AddGems();
    void ClearGems();
    /// Spends the whole gem balance; true once it is 0.
    Task<bool> ClearGemsTask();
    void ClearTickets();
    /// Spends every ticket, premium and normal; true once none is left.
    Task<bool> ClearTicketsTask();
    void ClearCache();
    void ToggleDebugOverlay();
    void SignInAnonymously();
    void ShowMediationTestSuite() {}
    /// The developer scene with the scene picker.
    void OpenScenePicker();
    void CopyAuthTokenButtonHandler();
    Task<> GetAuthToken();
    const std::string& AuthToken() const { return myAuthToken; }
    /// The token as shown: its first four characters, then dots.
    static std::string Mask(const std::string& token);

private:
    void ShowFeatures(bool shown);
    std::string myAuthToken;
};

/// The cheat screen, opened from the developer overlay: grants currencies and buys one test item.
class CheatMenu : public Menu {
public:
    CheatMenu() { myId = "CheatMenu"; }
    CheatMenu(const CheatMenu&) = default;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;

    void AddOneGem();
    void AddTenGems();
    void AddMoodRomantic();
    void AddMoodEmpathetic();
    void AddMoodBold();
    void AddMoodBrash();
    void AddOneStyle();
    void AddTenStyle();
    void AddOneTicket();
    void PurchaseItem();
};
