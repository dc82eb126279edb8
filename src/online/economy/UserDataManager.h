#pragma once
// The player's wallet: gems, style tokens, the four mood charms, premium and normal tickets, and the
// login bookkeeping that credits tickets earned while away. Each balance change re-reads the online
// user record first (when the account is linked and restoring is allowed), changes the balance and
// saves; the operations run one at a time in call order. Normal tickets live on the device only and
// refill one per hour up to two.

#include "foundation/archives/UserDataArchive.h"
#include "foundation/core/Singleton.h"
#include "foundation/utils/Utils.h"
#include "online/economy/Economy.h"
#include "online/economy/GameGlobals.h"
#include "online/economy/SerialTurns.h"

#include <functional>

class UserDataManager : public Singleton<UserDataManager> {
public:
    static constexpr int NO_VALUE = 99999;
    static constexpr int TICKET_TIME = 3600;
    static constexpr int MAX_TICKETS = 2;

    static DateTime LoginTime() { return UserDataArchive::LoginTime(); }
    bool IsDeveloper = false;
    bool HasLocalData = false;
    bool BlockRestore = true;

    void InitSingleton() override;
    void Update() override;

    // ---- balances ----
    int GetGemCount() const;
    int GetStyleTokensCount() const;
    int GetCharmCount(GameGlobals::MOODS mood) const;
    int GetTicketsCount() const;
    std::string GetTimeToTicket() const;
    static bool IsNewUser() { return myNewUser; }
    /// Whether a login has ended in this run.
    static bool LoggedIn() { return myLoggedIn; }
    static double DaysSinceLogin() { return myLoginDelta / 86400.0; }

    // ---- operations ----
    Task<> AddGems(int addAmount);
    /// What gems buy beside the gems themselves in the user record: style tokens, premium tickets,
    /// or charms of one mood.
    struct GemPurchase {
        int styleTokens = 0;
        int premiumTickets = 0;
        GameGlobals::MOODS mood = GameGlobals::MOODS::ROMANTIC;
        int charms = 0;
    };
    /// Every debit answers whether it paid. It charges only when the balance, read after the online
    /// re-read inside the wallet's turn, covers the amount; without a user record (the balance reads
    /// NO_VALUE) it never pays. What the payment buys is credited (`bought`) and handed over
    /// (`deliver`, which runs inside the turn after the charge) before the one save, so a kill
    /// leaves both or neither. A refused debit changes and saves nothing.
    Task<bool> ConsumeGems(int consumeAmount, GemPurchase bought, std::function<void()> deliver = {});
    Task<bool> ConsumeGems(int consumeAmount) { return ConsumeGems(consumeAmount, GemPurchase{}); }
    Task<> AddStyleTokens(int addAmount);
    Task<bool> ConsumeStyleTokens(int consumeAmount, std::function<void()> deliver = {});
    Task<> AddMoodCharms(GameGlobals::MOODS mood, int addAmount);
    /// Logs the ConsumeCharms event when it pays.
    Task<bool> ConsumeMoodCharms(GameGlobals::MOODS mood, int consumeAmount, std::function<void()> deliver = {});
    Task<> AddPremiumTickets(int addAmount);
    Task<> AddTickets(int addAmount);
    /// Adds a bought pack's gems and marks the store transaction credited, in one save.
    Task<> AddPurchasedGems(int addAmount, std::string transactionId, std::string creditedKey);
    /// Premium tickets first; false, with nothing changed, when the tickets do not cover the amount.
    Task<bool> ConsumeTickets(int consumeAmount);
    Task<> AddRewards(Economy::RewardStruct rewards, std::shared_ptr<Utils::ValueWrapper<bool>> isDone);
    Task<std::string> PersonalCode();
    Task<> RestoreUserData();
    Task<DateTime> LastLogin();

    // ---- login and timer ----
    static Task<> Login();
    Task<> ApplyTimeDelta(float delta);
    void UpdateLogin(DateTime time);
    void ResetTickets();

    /// The first-run grant of a new player: 500 gems, 5 style tokens, 5 of each charm, and the
    /// normal tickets filled to 2.
    static constexpr Economy::RewardStruct STARTING_GRANT{500, 5, 5, 5, 5, 5, MAX_TICKETS};
    Task<> GrantNewUser();

    /// The restore-or-sign-out prompt is due: an account that is linked but has no local data.
    bool RestorePromptDue() const;
    /// The prompt was answered (restored, or signed out and started anew): saves behave again.
    void RestorePromptAnswered();

    float TimeToTicket() const { return myTimeToTicket; }
    /// Sets the ticket timer (developer tools and tests).
    void SetTimeToTicket(float seconds) { myTimeToTicket = seconds; }
    void SetPlayTime(float seconds) { myPlayTime = seconds; }
    float PlayTime() const { return myPlayTime; }
    std::shared_ptr<UserDataArchive> UserData() const { return myUserData; }

private:
    /// The balances of the user record, one purse each.
    enum class Purse { Gems, StyleTokens, Romantic, Bold, Empathetic, Brash, PremiumTickets };
    static Purse CharmPurse(GameGlobals::MOODS mood);
    static int Balance(const UserDataArchive& user, Purse purse);
    static void SetBalance(UserDataArchive& user, Purse purse, int value);
    static void Credit(UserDataArchive& user, Purse purse, int amount);
    /// The positive amounts of a bundle, tickets aside.
    static void CreditRewards(UserDataArchive& user, const Economy::RewardStruct& rewards);
    using Change = std::function<bool(UserDataArchive&)>;
    /// One wallet operation: waits for the operations before it, re-reads the online record, applies
    /// the change and saves. A change that answers false, or a missing record, saves nothing; the
    /// answer says whether the change was made.
    Task<bool> Turn(Change change);
    /// The debit of every balance of the record: the amount of the balance `purse` names, taken only
    /// when the balance covers it, then `credit` and `deliver`, all in one save.
    Task<bool> Debit(Purse purse, int amount, Change credit, std::function<void()> deliver);
    Task<bool> Restore();
    void Save();
    Task<> RunLogin();
    void ApplyTimeDeltaLocked(float delta);
    void AddTicketsLocked(int addAmount);
    /// Stores the ticket count with the current timer, both on disk at once.
    void StoreTickets(int tickets);

    std::shared_ptr<UserDataArchive> myUserData;
    static inline double myLoginDelta = 0;
    static inline bool myNewUser = false;
    static inline bool myLoggedIn = false;
    float myTimeToTicket = 0;
    float myPlayTime = 0;
    bool myDeltaApplied = false;
    SerialTurns myTurns;
};
