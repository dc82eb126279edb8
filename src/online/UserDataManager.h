#pragma once
// The player's wallet: gems, style tokens, the four mood charms, premium and normal tickets, and the
// login bookkeeping that credits tickets earned while away. Each balance change re-reads the online
// user record first (when the account is linked and restoring is allowed), changes the balance and
// saves; the operations run one at a time in call order. Normal tickets live on the device only and
// refill one per hour up to two.

#include "foundation/archives/UserDataArchive.h"
#include "foundation/core/Singleton.h"
#include "foundation/utils/Utils.h"
#include "online/Economy.h"
#include "online/GameGlobals.h"
#include "online/SerialTurns.h"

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
    Task<> ConsumeGems(int consumeAmount);
    Task<> AddStyleTokens(int addAmount);
    Task<> ConsumeStyleTokens(int consumeAmount);
    Task<> AddMoodCharms(GameGlobals::MOODS mood, int addAmount);
    Task<> ConsumeMoodCharms(GameGlobals::MOODS mood, int consumeAmount);
    Task<> AddPremiumTickets(int addAmount);
    Task<> AddTickets(int addAmount);
    /// Adds a bought pack's gems and marks the store transaction credited, in one save.
    Task<> AddPurchasedGems(int addAmount, std::string transactionId, std::string creditedKey);
    Task<bool> ConsumeTickets(int consumeAmount);
    /// What gems buy in the store: style tokens, premium tickets, or charms of one mood.
    struct GemPurchase {
        int cost = 0;
        int styleTokens = 0;
        int premiumTickets = 0;
        GameGlobals::MOODS mood = GameGlobals::MOODS::ROMANTIC;
        int charms = 0;
    };
    /// Charges the gems and credits what they bought in one save, testing the balance again after
    /// the re-read: a purchase still in flight or a lower online balance then refuses (false, and
    /// nothing changes) instead of driving gems below zero.
    Task<bool> SpendGems(GemPurchase purchase);
    Task<> AddRewards(Economy::RewardStruct rewards, std::shared_ptr<Utils::ValueWrapper<bool>> isDone);
    Task<std::string> PersonalCode();
    Task<> RestoreUserData();
    Task<DateTime> LastLogin();

    // ---- login and timer ----
    static Task<> Login();
    Task<> ApplyTimeDelta(float delta);
    void UpdateLogin(DateTime time);
    void ResetTickets();

    /// The first-run grant of a new player: 500 gems, 5 style tokens, 5 of each charm, 2 tickets.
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
    Task<bool> Restore();
    void Save();
    Task<> RunLogin();
    Task<> ApplyTimeDeltaLocked(float delta);
    void AddTicketsLocked(int addAmount);
    /// Stores the ticket count with the current timer, both on disk at once.
    void StoreTickets(int tickets);
    Task<> ChangeBalance(void (*change)(UserDataArchive&, int), int amount);

    std::shared_ptr<UserDataArchive> myUserData;
    static inline double myLoginDelta = 0;
    static inline bool myNewUser = false;
    static inline bool myLoggedIn = false;
    float myTimeToTicket = 0;
    float myPlayTime = 0;
    bool myDeltaApplied = false;
    SerialTurns myTurns;
};
