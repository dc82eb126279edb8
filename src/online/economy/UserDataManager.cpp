/*
 * Runs the wallet as coroutines that queue on myTurns and work on the shared record myUserData. A
 * typical operation goes through Turn, which takes the turn, re-reads the record, applies a change
 * function and saves if that function answers true; Debit builds the paying operations on top of
 * it. Login holds one turn for its whole length and converts the time away into tickets, while
 * Update counts the ticket timer down frame by frame. Helpers ending in Locked expect their caller
 * to hold the turn: an operation that awaited another one from inside its own turn would wait
 * forever.
 */
#include "online/economy/UserDataManager.h"

#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/TypedPrefs.h"
#include "online/OnlineHooks.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineAuthentication.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* TICKET_PREF = "Ticket";
constexpr const char* PLAYTIME_PREF = "PlayTime";

bool Linked() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    return auth && auth->IsAccountLinked();
}

} // namespace

void UserDataManager::InitSingleton() {
    HasLocalData = TypedPrefs::GetBool(ArchiveManager::HAS_LOCAL_DATA_KEY);
    // A device without local data starts with restoring blocked, and RestorePromptAnswered lifts
    // the block.
    BlockRestore = !HasLocalData;
    myUserData = ArchiveManager::GetArchive<UserDataArchive>(UserDataArchive::ID, true);
    ArchiveManager::StoreArchive(myUserData);
    myTimeToTicket = io::Prefs::GetFloat(TICKET_PREF, 0);
    myPlayTime = io::Prefs::GetFloat(PLAYTIME_PREF, 0);
    if (RestorePromptDue()) ArchiveManager::SetRestorePromptPending(true);
}

bool UserDataManager::RestorePromptDue() const { return !HasLocalData && Linked(); }

void UserDataManager::RestorePromptAnswered() {
    BlockRestore = false;
    ArchiveManager::SetRestorePromptPending(false);
}

// Play time grows only in frames that begin with the timer running. ApplyTimeDeltaLocked later
// subtracts it from the time since the last login, because the timer has already counted those
// seconds.
void UserDataManager::Update() {
    float dt = Clock::DeltaTime();
    if (myTimeToTicket > 0) {
        myTimeToTicket -= dt;
        if (myTimeToTicket <= 0) {
            // Resting at exactly zero keeps the next frames out of this block, so one expiry asks
            // for one ticket even while AddTickets still waits for its turn.
            myTimeToTicket = 0;
            AddTickets(1).Detach();
        }
        myPlayTime += dt;
    }
    io::Prefs::SetFloat(TICKET_PREF, myTimeToTicket);
    io::Prefs::SetFloat(PLAYTIME_PREF, myPlayTime);
}

// ---- balances ----

UserDataManager::Purse UserDataManager::CharmPurse(GameGlobals::MOODS mood) {
    switch (mood) {
    case GameGlobals::MOODS::BOLD: return Purse::Bold;
    case GameGlobals::MOODS::EMPATHETIC: return Purse::Empathetic;
    case GameGlobals::MOODS::BRASH: return Purse::Brash;
    case GameGlobals::MOODS::ROMANTIC: break;
    }
    // Also the answer for a value outside the four moods; GetCharmCount lists the moods itself so
    // that such a value reads NO_VALUE instead.
    return Purse::Romantic;
}

int UserDataManager::Balance(const UserDataArchive& u, Purse purse) {
    switch (purse) {
    case Purse::Gems: return u.Gems();
    case Purse::StyleTokens: return u.StyleTokens();
    case Purse::Romantic: return u.MoodCharmsRomantic();
    case Purse::Bold: return u.MoodCharmsBold();
    case Purse::Empathetic: return u.MoodCharmsEmpathetic();
    case Purse::Brash: return u.MoodCharmsBrash();
    case Purse::PremiumTickets: return u.PremiumTickets();
    }
    return 0;
}

void UserDataManager::SetBalance(UserDataArchive& u, Purse purse, int value) {
    switch (purse) {
    case Purse::Gems: u.SetGems(value); break;
    case Purse::StyleTokens: u.SetStyleTokens(value); break;
    case Purse::Romantic: u.SetMoodCharmsRomantic(value); break;
    case Purse::Bold: u.SetMoodCharmsBold(value); break;
    case Purse::Empathetic: u.SetMoodCharmsEmpathetic(value); break;
    case Purse::Brash: u.SetMoodCharmsBrash(value); break;
    case Purse::PremiumTickets: u.SetPremiumTickets(value); break;
    }
}

void UserDataManager::Credit(UserDataArchive& u, Purse purse, int amount) {
    SetBalance(u, purse, Balance(u, purse) + amount);
}

int UserDataManager::GetGemCount() const { return myUserData ? myUserData->Gems() : NO_VALUE; }
int UserDataManager::GetStyleTokensCount() const { return myUserData ? myUserData->StyleTokens() : NO_VALUE; }

int UserDataManager::GetCharmCount(GameGlobals::MOODS mood) const {
    if (!myUserData) return NO_VALUE;
    switch (mood) {
    case GameGlobals::MOODS::ROMANTIC:
    case GameGlobals::MOODS::BOLD:
    case GameGlobals::MOODS::EMPATHETIC:
    case GameGlobals::MOODS::BRASH: return Balance(*myUserData, CharmPurse(mood));
    }
    return NO_VALUE;
}

int UserDataManager::GetTicketsCount() const {
    return myUserData ? UserDataArchive::Tickets() + myUserData->PremiumTickets() : NO_VALUE;
}

std::string UserDataManager::GetTimeToTicket() const {
    // Until the time away has been settled the stored timer is out of date, so zeros are shown.
    // After that, 3599.5 seconds reads 00:59:59.
    if (!myDeltaApplied) return "00:00:00";
    long long s = (long long)std::floor(std::max(0.f, myTimeToTicket));
    return fmt::format("{:02}:{:02}:{:02}", (s / 3600) % 24, (s / 60) % 60, s % 60);
}

// ---- the common steps ----

Task<bool> UserDataManager::Restore() {
    bool read = co_await ArchiveManager::RestoreUserData(myUserData, BlockRestore);
    // A successful read counts as local data from here on, which also makes RestorePromptDue
    // answer false.
    if (read) HasLocalData = true;
    co_return read;
}

void UserDataManager::Save() { ArchiveManager::Save(false); }

// The turn is held until this coroutine ends, so it covers the re-read, the change and the save.
// The answer of the re-read is not checked: when it is false, the change works on the record
// already in memory.
Task<bool> UserDataManager::Turn(Change change) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    if (!myUserData || !change(*myUserData)) co_return false;
    Save();
    co_return true;
}

Task<bool> UserDataManager::Debit(Purse purse, int amount, Change credit, std::function<void()> deliver) {
    // The lambda can capture by reference because this coroutine's frame, which holds the
    // parameters, lives until Turn has finished.
    co_return co_await Turn([&](UserDataArchive& u) {
        // The balance is the one just re-read: a lower online balance, or a debit that ran first,
        // refuses here rather than driving it below zero.
        if (amount < 0 || Balance(u, purse) < amount) return false;
        // With 80 held and 50 asked, 30 remain before the credit runs. The credit's own answer is
        // ignored, and an amount of 0 passes the check and counts as paid.
        SetBalance(u, purse, Balance(u, purse) - amount);
        if (credit) credit(u);
        if (deliver) deliver();
        return true;
    });
}

// ---- operations ----

namespace {

/// The balance change of an operation that always applies.
template <typename F>
std::function<bool(UserDataArchive&)> Always(F change) {
    // Holds its own copy of the change and answers true, which is what makes Turn save.
    return [change](UserDataArchive& u) {
        change(u);
        return true;
    };
}

} // namespace

Task<> UserDataManager::AddGems(int addAmount) {
    // Zero is turned away like a negative amount, before a turn is taken or anything is saved.
    if (addAmount <= 0) {
        Log::Write(LogLevel::Log, "Attempt to add negative gems, check yo-self!");
        co_return;
    }
    co_await Turn(Always([addAmount](UserDataArchive& u) { Credit(u, Purse::Gems, addAmount); }));
}

Task<bool> UserDataManager::ConsumeGems(int consumeAmount, GemPurchase bought, std::function<void()> deliver) {
    if (consumeAmount <= 0) {
        Log::Write(LogLevel::Log, "Attempt to consume negative gems, check yo-self!");
        co_return false;
    }
    // Runs in the debit's turn once the gems are taken. Parts at zero are skipped, so the mood
    // matters only when charms is positive.
    co_return co_await Debit(Purse::Gems, consumeAmount, Always([bought](UserDataArchive& u) {
                                 if (bought.styleTokens > 0) Credit(u, Purse::StyleTokens, bought.styleTokens);
                                 if (bought.premiumTickets > 0) Credit(u, Purse::PremiumTickets, bought.premiumTickets);
                                 if (bought.charms > 0) Credit(u, CharmPurse(bought.mood), bought.charms);
                             }),
                             std::move(deliver));
}

Task<> UserDataManager::AddPurchasedGems(int addAmount, std::string transactionId, std::string creditedKey) {
    co_await Turn(Always([&](UserDataArchive& u) {
        // The transaction is marked even when there are no gems to add, and gems that come without
        // a transaction id are added without a mark.
        if (addAmount > 0) Credit(u, Purse::Gems, addAmount);
        if (transactionId.empty()) return;
        std::vector<std::string> credited = TypedPrefs::GetStringArray(creditedKey);
        credited.push_back(transactionId);
        // Keeps the newest 50 ids: a 51st entry drops the oldest one at the front.
        if (credited.size() > 50) credited.erase(credited.begin(), credited.end() - 50);
        TypedPrefs::SetStringArray(creditedKey, credited);
    }));
}

Task<> UserDataManager::AddStyleTokens(int addAmount) {
    co_await Turn(Always([addAmount](UserDataArchive& u) { Credit(u, Purse::StyleTokens, addAmount); }));
}

Task<bool> UserDataManager::ConsumeStyleTokens(int consumeAmount, std::function<void()> deliver) {
    co_return co_await Debit(Purse::StyleTokens, consumeAmount, {}, std::move(deliver));
}

Task<> UserDataManager::AddPremiumTickets(int addAmount) {
    co_await Turn(Always([addAmount](UserDataArchive& u) { Credit(u, Purse::PremiumTickets, addAmount); }));
}

Task<> UserDataManager::AddMoodCharms(GameGlobals::MOODS mood, int addAmount) {
    co_await Turn(Always([mood, addAmount](UserDataArchive& u) { Credit(u, CharmPurse(mood), addAmount); }));
}

Task<bool> UserDataManager::ConsumeMoodCharms(GameGlobals::MOODS mood, int consumeAmount,
                                              std::function<void()> deliver) {
    // Handed to Debit as its credit step, so it runs after the charge and a refused debit logs
    // nothing.
    auto logEvent = [mood, consumeAmount](UserDataArchive&) {
        AnalyticsParameters parameters{{"charm_type_consumed", AnalyticsValue(GameGlobals::MoodName(mood))},
                                       {"charm_amount_consumed", AnalyticsValue(std::to_string(consumeAmount))}};
        // By now the charms are taken but not yet saved. An exception leaving this lambda would
        // skip both deliver and the save, so a failed scene lookup may cost only the scene
        // parameters.
        try {
            if (auto scene = OnlineHooks::CurrentScene(); scene && !scene->series.empty()) {
                parameters.emplace_back("content_id", AnalyticsValue(scene->series + scene->book));
                parameters.emplace_back("current_chapter", AnalyticsValue(scene->chapter));
                parameters.emplace_back("current_scene", AnalyticsValue(scene->scene));
            }
        } catch (const std::exception&) {
            Log::Write(LogLevel::Log,
                       "[UserDataManager] [ConsumeMoodCharms] SceneInfo failed during Mood consumption.");
        }
        if (Ref<OnlineAnalytics> analytics = OnlineAnalytics::Instance())
            analytics->LogEvent(IOnlineAnalytics::Events::ConsumeCharms, &parameters);
        return true;
    };
    co_return co_await Debit(CharmPurse(mood), consumeAmount, logEvent, std::move(deliver));
}

void UserDataManager::StoreTickets(int tickets) {
    // The count is flushed at once; its timer goes in the same write, or a game killed now would find
    // a spent ticket with no timer running and credit it straight back.
    io::Prefs::SetFloat(TICKET_PREF, myTimeToTicket);
    UserDataArchive::SetTickets(tickets);
}

// Expects the turn to be held. With two or more tickets nothing changes. From 0, adding 1 gives 1
// and starts the hour unless a timer already runs; from 1, adding 1 gives 2 and starts none.
void UserDataManager::AddTicketsLocked(int addAmount) {
    int tickets = UserDataArchive::Tickets();
    if (tickets <= 1) {
        tickets += addAmount;
        if (myTimeToTicket <= 0 && tickets <= 1) myTimeToTicket = TICKET_TIME;
        StoreTickets(tickets);
    }
}

Task<> UserDataManager::AddTickets(int addAmount) {
    co_await Turn(Always([this, addAmount](UserDataArchive&) { AddTicketsLocked(addAmount); }));
}

Task<bool> UserDataManager::ConsumeTickets(int n) {
    co_return co_await Turn([this, n](UserDataArchive& u) {
        int premium = u.PremiumTickets();
        int normal = UserDataArchive::Tickets();
        if (premium + normal < n) return false;
        if (premium > 0) u.SetPremiumTickets(premium - std::min(premium, n));
        // `premium` still holds the count from before the charge, so n - premium is the part the
        // normal tickets must pay. With 1 premium, 2 normal and n = 2, premium drops to 0 and one
        // normal ticket is left, which starts the hour if no timer runs. The cover check above
        // keeps `left` from going below zero.
        if (n - premium >= 1 && normal >= 1) {
            int left = normal - (n - premium);
            if (myTimeToTicket <= 0 && left <= 1) myTimeToTicket = TICKET_TIME;
            StoreTickets(left);
        }
        return true;
    });
}

void UserDataManager::CreditRewards(UserDataArchive& u, const Economy::RewardStruct& rewards) {
    const std::pair<int, Purse> amounts[] = {
        {rewards.gems, Purse::Gems},         {rewards.style, Purse::StyleTokens},
        {rewards.romantic, Purse::Romantic}, {rewards.empathetic, Purse::Empathetic},
        {rewards.bold, Purse::Bold},         {rewards.brash, Purse::Brash}};
    // Amounts of zero or less are skipped, so a bundle cannot lower a balance.
    for (auto [amount, purse] : amounts)
        if (amount > 0) Credit(u, purse, amount);
}

Task<> UserDataManager::AddRewards(Economy::RewardStruct rewards, std::shared_ptr<Utils::ValueWrapper<bool>> isDone) {
    co_await Turn(Always([&rewards](UserDataArchive& u) {
        CreditRewards(u, rewards);
        // Straight onto the count: no refill rule and no timer.
        if (rewards.tickets_normal > 0)
            UserDataArchive::SetTickets(UserDataArchive::Tickets() + rewards.tickets_normal);
    }));
    // Set whatever Turn answered, so a caller watching the flag moves on even when there is no
    // record.
    if (isDone) isDone->Value = true;
}

Task<> UserDataManager::GrantNewUser() {
    auto turn = co_await myTurns.Next();
    if (!myUserData) co_return;
    // A new player has no online record to re-read.
    CreditRewards(*myUserData, STARTING_GRANT);
    // Tickets are set to the granted count, while the other amounts are added to what the record
    // holds.
    UserDataArchive::SetTickets(STARTING_GRANT.tickets_normal);
    Save();
}

Task<std::string> UserDataManager::PersonalCode() {
    std::string code;
    co_await Turn([&code](UserDataArchive& u) {
        code = u.PersonalCode();
        // Answering false ends the turn without a save. The code stays empty when there is no
        // record.
        return false;
    });
    co_return code;
}

Task<> UserDataManager::RestoreUserData() {
    // The re-read inside Turn is the whole job, so the change does nothing and answers false to
    // avoid a save.
    co_await Turn([](UserDataArchive&) { return false; });
}

Task<DateTime> UserDataManager::LastLogin() {
    // From here the countdown text reads zeros until ApplyTimeDelta or a login sets the flag
    // again.
    myDeltaApplied = false;
    DateTime last = datetime::MIN_DATE;
    co_await Turn([&last](UserDataArchive& u) {
        last = u.LastLogin();
        return false;
    });
    co_return last;
}

// ---- login ----

Task<> UserDataManager::Login() {
    Ref<UserDataManager> self = Instance();
    if (!self) co_return;
    co_await self->RunLogin();
}

Task<> UserDataManager::RunLogin() {
    auto turn = co_await myTurns.Next();
    myDeltaApplied = false;
    DateTime now = co_await Utils::GetCurrentTime();
    bool readOnline = co_await Restore();
    // Read after the restore, so that a login time kept online is seen and a returning player is
    // not taken for a new one.
    DateTime last = myUserData ? myUserData->LastLogin() : datetime::MIN_DATE;
    myNewUser = datetime::IsZero(last);
    if (datetime::IsZero(now)) {
        // Without the server's time nothing is credited and the stored login stands, or the next
        // start would take this player for a new one.
        UserDataArchive::SetLoginTime(myNewUser ? datetime::Now() : last);
        // Play time is not cleared on this path. The last login stands too, so the next login that
        // gets the server's time still subtracts it from the same span.
        myLoginDelta = 0;
        myDeltaApplied = true;
        Save();
        myLoggedIn = true;
        co_return;
    }
    // In seconds. A new player gets 0, having no earlier login to measure from; 172800 makes
    // DaysSinceLogin answer 2.
    myLoginDelta = myNewUser ? 0.0 : std::chrono::duration<double>(now - last).count();
    UserDataArchive::SetLoginTime(now);
    // A returning player's new login must reach the online record, or the same absence is credited
    // again at every login.
    if (!myNewUser && readOnline && myUserData) {
        myUserData->SetLastLogin(now);
        myUserData->MarkDirty();
    }
    // Saves at its end, so the login time set above must already be in the record.
    ApplyTimeDeltaLocked(float(myLoginDelta));
    // For a new player, or when the re-read answered false, the record gets its login time only
    // here, after the save, and writing it is left to a later one.
    UpdateLogin(now);
    myLoggedIn = true;
}

Task<> UserDataManager::ApplyTimeDelta(float delta) {
    auto turn = co_await myTurns.Next();
    ApplyTimeDeltaLocked(delta);
}

// Expects the turn to be held. Example with no tickets, 600 seconds on the timer and no play time:
// after 1000 seconds one ticket is earned and the timer stands at 3200; after 4200 or more both
// are earned and it stops.
void UserDataManager::ApplyTimeDeltaLocked(float delta) {
    float playTime = myPlayTime;
    // A delta of 5000 with 400 seconds played leaves 4600 to credit. Play time is then cleared
    // even if nothing is credited.
    float d = delta - myPlayTime;
    myPlayTime = 0;
    int tickets = UserDataArchive::Tickets();
    if ((myTimeToTicket > 0 || tickets <= 1) && d > 0) {
        if (tickets >= MAX_TICKETS) {
            // Full already (rewards may hold more than two): the timer stops, the count stays.
            myTimeToTicket = 0;
        } else {
            bool running = myTimeToTicket > 0;
            int held = std::clamp(tickets, 0, MAX_TICKETS);
            int missing = MAX_TICKETS - held;
            // Time to a full count: what the timer still shows for the next ticket, plus a whole
            // hour for each one after it. None held and 600 on the timer gives 3600 + 600 = 4200.
            float required = float(missing - 1) * TICKET_TIME + myTimeToTicket;
            float remaining = required - d;
            if (remaining <= 0) {
                UserDataArchive::SetTickets(MAX_TICKETS);
                myTimeToTicket = 0;
            } else {
                Log::Write(LogLevel::Log, fmt::format("required time:{}  delta:{}  playtime:{} tickets to earn:{}",
                                                      required, delta, playTime, missing));
                // Whole tickets still to wait for after the one the timer now counts down to.
                int k = std::clamp(int(std::ceil(remaining / TICKET_TIME)) - 1, 0, MAX_TICKETS);
                int target = (running ? 1 : 2) - k;
                // Rounding up and taking one off keeps the timer above zero at exact hours: 3600
                // remaining gives k = 0 and a full hour, not k = 1 and an empty timer. It is set
                // before AddTicketsLocked so that StoreTickets writes it together with the new
                // count.
                myTimeToTicket = remaining - float(k) * TICKET_TIME;
                if (target > held) AddTicketsLocked(target - held);
            }
        }
    }
    myDeltaApplied = true;
    Save();
}

void UserDataManager::UpdateLogin(DateTime time) {
    if (myUserData) myUserData->SetLastLogin(time);
}

// Writes the timer and the count directly, without taking a turn or calling Save.
void UserDataManager::ResetTickets() {
    myTimeToTicket = 0;
    UserDataArchive::SetTickets(MAX_TICKETS);
}
