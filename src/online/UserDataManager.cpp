/*
 * Holds the player's balances, the timer that earns free tickets and the login that credits time
 * spent away. Most changes follow one path: take a turn from myTurns, restore the archive, change
 * it and save, so overlapping coroutines work one after another on current balances. Premium
 * tickets, gems, tokens and charms live in the archive object, while normal tickets go through
 * static calls. Update runs the timer during play, and RunLogin settles the time since the last
 * login. Methods ending in Locked take no turn and rely on their caller holding one.
 */
#include "online/UserDataManager.h"

#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/TypedPrefs.h"
#include "online/OnlineAnalytics.h"
#include "online/OnlineAuthentication.h"
#include "online/OnlineHooks.h"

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
    // Without local data, restores are passed the block flag until RestorePromptAnswered clears
    // it.
    BlockRestore = !HasLocalData;
    myUserData = ArchiveManager::GetArchive<UserDataArchive>(UserDataArchive::ID, true);
    ArchiveManager::StoreArchive(myUserData);
    // A default of 0 means that no timer is running, which is also the state on a first start.
    myTimeToTicket = io::Prefs::GetFloat(TICKET_PREF, 0);
    myPlayTime = io::Prefs::GetFloat(PLAYTIME_PREF, 0);
    if (RestorePromptDue()) ArchiveManager::SetRestorePromptPending(true);
}

// Asks for both: nothing stored locally and a linked account from which something could be
// restored.
bool UserDataManager::RestorePromptDue() const { return !HasLocalData && Linked(); }

void UserDataManager::RestorePromptAnswered() {
    BlockRestore = false;
    ArchiveManager::SetRestorePromptPending(false);
}

void UserDataManager::Update() {
    float dt = Clock::DeltaTime();
    if (myTimeToTicket > 0) {
        myTimeToTicket -= dt;
        if (myTimeToTicket <= 0) {
            // Zeroed before the ticket is added, so the next frame does not earn it again and
            // AddTicketsLocked finds the timer idle. Going from 0 to 1 ticket then starts a new
            // period, while going from 1 to 2 leaves it stopped.
            myTimeToTicket = 0;
            AddTickets(1).Detach();
        }
        // Counts only time during which the timer ran. ApplyTimeDeltaLocked subtracts it from the
        // time since the last login, because the timer has already used it up.
        myPlayTime += dt;
    }
    io::Prefs::SetFloat(TICKET_PREF, myTimeToTicket);
    io::Prefs::SetFloat(PLAYTIME_PREF, myPlayTime);
}

// ---- balances ----

int UserDataManager::GetGemCount() const { return myUserData ? myUserData->Gems() : NO_VALUE; }
int UserDataManager::GetStyleTokensCount() const { return myUserData ? myUserData->StyleTokens() : NO_VALUE; }

int UserDataManager::GetCharmCount(GameGlobals::MOODS mood) const {
    if (!myUserData) return NO_VALUE;
    switch (mood) {
    case GameGlobals::MOODS::ROMANTIC: return myUserData->MoodCharmsRomantic();
    case GameGlobals::MOODS::BOLD: return myUserData->MoodCharmsBold();
    case GameGlobals::MOODS::EMPATHETIC: return myUserData->MoodCharmsEmpathetic();
    case GameGlobals::MOODS::BRASH: return myUserData->MoodCharmsBrash();
    }
    // Reached only by a value outside the four moods.
    return NO_VALUE;
}

// The sum of both kinds, so it can exceed MAX_TICKETS, which limits only the tickets earned over
// time.
int UserDataManager::GetTicketsCount() const {
    return myUserData ? UserDataArchive::Tickets() + myUserData->PremiumTickets() : NO_VALUE;
}

std::string UserDataManager::GetTimeToTicket() const {
    // Until the time away has been applied the stored timer is out of date, so zeros are shown
    // instead.
    if (!myDeltaApplied) return "00:00:00";
    long long s = (long long)std::floor(std::max(0.f, myTimeToTicket));
    // Fractions are dropped: 3725.9 seconds show as "01:02:05".
    return fmt::format("{:02}:{:02}:{:02}", (s / 3600) % 24, (s / 60) % 60, s % 60);
}

// ---- the common steps ----

Task<bool> UserDataManager::Restore() {
    // Called with a turn held, since it may replace balances that another change is working on. A
    // successful read counts as local data from then on, so the restore prompt is no longer due.
    bool read = co_await ArchiveManager::RestoreUserData(myUserData, BlockRestore);
    if (read) HasLocalData = true;
    co_return read;
}

void UserDataManager::Save() { ArchiveManager::Save(false); }

// The shared path for changes of a single balance. The change runs after the restore so that it
// starts from the restored value. It is a plain function pointer, so the lambdas passed in cannot
// capture and receive the amount as an argument.
Task<> UserDataManager::ChangeBalance(void (*change)(UserDataArchive&, int), int amount) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    if (myUserData) change(*myUserData, amount);
    Save();
}

Task<> UserDataManager::AddGems(int addAmount) {
    if (addAmount <= 0) {
        Log::Write(LogLevel::Log, "Attempt to add negative gems, check yo-self!");
        co_return;
    }
    co_await ChangeBalance([](UserDataArchive& u, int n) { u.SetGems(u.Gems() + n); }, addAmount);
}

Task<> UserDataManager::ConsumeGems(int consumeAmount) {
    if (consumeAmount <= 0) {
        Log::Write(LogLevel::Log, "Attempt to consume negative gems, check yo-self!");
        co_return;
    }
    // Only the sign of the amount is checked here; SpendGems is the call that compares the price
    // with the balance and can refuse.
    co_await ChangeBalance([](UserDataArchive& u, int n) { u.SetGems(u.Gems() - n); }, consumeAmount);
}

Task<> UserDataManager::AddPurchasedGems(int addAmount, std::string transactionId, std::string creditedKey) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    if (myUserData && addAmount > 0) myUserData->SetGems(myUserData->Gems() + addAmount);
    // The id is noted in the same turn as the gems, before the save, so no other balance change
    // comes between them. An empty id credits gems without a note.
    if (!transactionId.empty()) {
        std::vector<std::string> credited = TypedPrefs::GetStringArray(creditedKey);
        credited.push_back(transactionId);
        // Keeps the newest 50 ids: with 51, end() - 50 is the second entry, so just the oldest
        // goes.
        if (credited.size() > 50) credited.erase(credited.begin(), credited.end() - 50);
        TypedPrefs::SetStringArray(creditedKey, credited);
    }
    Save();
}

// Takes the amount as given, without the sign check of AddGems, so a negative one lowers the
// balance.
Task<> UserDataManager::AddStyleTokens(int addAmount) {
    co_await ChangeBalance([](UserDataArchive& u, int n) { u.SetStyleTokens(u.StyleTokens() + n); }, addAmount);
}

Task<> UserDataManager::ConsumeStyleTokens(int consumeAmount) {
    co_await ChangeBalance([](UserDataArchive& u, int n) { u.SetStyleTokens(u.StyleTokens() - n); }, consumeAmount);
}

Task<> UserDataManager::AddPremiumTickets(int addAmount) {
    co_await ChangeBalance([](UserDataArchive& u, int n) { u.SetPremiumTickets(u.PremiumTickets() + n); }, addAmount);
}

namespace {

// A negative n takes charms away, which is how ConsumeMoodCharms uses it.
void AddCharms(UserDataArchive& u, GameGlobals::MOODS mood, int n) {
    switch (mood) {
    case GameGlobals::MOODS::ROMANTIC: u.SetMoodCharmsRomantic(u.MoodCharmsRomantic() + n); break;
    case GameGlobals::MOODS::BOLD: u.SetMoodCharmsBold(u.MoodCharmsBold() + n); break;
    case GameGlobals::MOODS::EMPATHETIC: u.SetMoodCharmsEmpathetic(u.MoodCharmsEmpathetic() + n); break;
    case GameGlobals::MOODS::BRASH: u.SetMoodCharmsBrash(u.MoodCharmsBrash() + n); break;
    }
}

} // namespace

Task<> UserDataManager::AddMoodCharms(GameGlobals::MOODS mood, int addAmount) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    if (myUserData) AddCharms(*myUserData, mood, addAmount);
    Save();
}

Task<> UserDataManager::ConsumeMoodCharms(GameGlobals::MOODS mood, int consumeAmount) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    AnalyticsParameters parameters{{"charm_type_consumed", AnalyticsValue(GameGlobals::MoodName(mood))},
                                   {"charm_amount_consumed", AnalyticsValue(std::to_string(consumeAmount))}};
    // Scene details are an extra for the analytics event. If reading them throws, the charms are
    // still consumed and the event goes out with the parameters gathered so far.
    try {
        if (auto scene = OnlineHooks::CurrentScene(); scene && !scene->series.empty()) {
            parameters.emplace_back("content_id", AnalyticsValue(scene->series + scene->book));
            parameters.emplace_back("current_chapter", AnalyticsValue(scene->chapter));
            parameters.emplace_back("current_scene", AnalyticsValue(scene->scene));
        }
    } catch (const std::exception&) {
        Log::Write(LogLevel::Log, "[UserDataManager] [ConsumeMoodCharms] SceneInfo failed during Mood consumption.");
    }
    if (myUserData) AddCharms(*myUserData, mood, -consumeAmount);
    if (Ref<OnlineAnalytics> analytics = OnlineAnalytics::Instance())
        analytics->LogEvent(IOnlineAnalytics::Events::ConsumeCharms, &parameters);
    Save();
}

// Set myTimeToTicket to its new value before calling this, because it is written together with the
// count.
void UserDataManager::StoreTickets(int tickets) {
    // The count is flushed at once; its timer goes in the same write, or a game killed now would find
    // a spent ticket with no timer running and credit it straight back.
    io::Prefs::SetFloat(TICKET_PREF, myTimeToTicket);
    UserDataArchive::SetTickets(tickets);
}

void UserDataManager::AddTicketsLocked(int addAmount) {
    int tickets = UserDataArchive::Tickets();
    // With two or more tickets in hand nothing is added. The test looks at the count before the
    // addition, so a larger amount can still pass two.
    if (tickets <= 1) {
        tickets += addAmount;
        // A timer already running is left alone, so a ticket from elsewhere does not reset the
        // wait for the next one.
        if (myTimeToTicket <= 0 && tickets <= 1) myTimeToTicket = TICKET_TIME;
        StoreTickets(tickets);
    }
    Save();
}

Task<> UserDataManager::AddTickets(int addAmount) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    AddTicketsLocked(addAmount);
}

Task<bool> UserDataManager::ConsumeTickets(int n) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    if (!myUserData) co_return false;
    int premium = myUserData->PremiumTickets();
    int normal = UserDataArchive::Tickets();
    // Checked before anything changes, so a refusal leaves both kinds of ticket untouched.
    if (premium + normal < n) co_return false;
    if (premium > 0) myUserData->SetPremiumTickets(premium - std::min(premium, n));
    // Premium tickets go first, and normal ones cover the rest. With 1 premium, 2 normal and n =
    // 2, premium drops to 0, one normal ticket is left and the timer starts if it was idle.
    if (n - premium >= 1 && normal >= 1) {
        int left = normal - (n - premium);
        if (myTimeToTicket <= 0 && left <= 1) myTimeToTicket = TICKET_TIME;
        StoreTickets(left);
    }
    Save();
    co_return true;
}

Task<bool> UserDataManager::SpendGems(GemPurchase purchase) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    // A negative cost is refused because subtracting it would add gems. A cost of 0 passes and
    // hands out the goods for free.
    if (!myUserData || purchase.cost < 0 || myUserData->Gems() < purchase.cost) co_return false;
    UserDataArchive& u = *myUserData;
    // Price and goods change within one turn and are saved together, so no other balance change
    // can come between them.
    u.SetGems(u.Gems() - purchase.cost);
    if (purchase.styleTokens > 0) u.SetStyleTokens(u.StyleTokens() + purchase.styleTokens);
    if (purchase.premiumTickets > 0) u.SetPremiumTickets(u.PremiumTickets() + purchase.premiumTickets);
    if (purchase.charms > 0) AddCharms(u, purchase.mood, purchase.charms);
    Save();
    co_return true;
}

Task<> UserDataManager::AddRewards(Economy::RewardStruct rewards, std::shared_ptr<Utils::ValueWrapper<bool>> isDone) {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    if (myUserData) {
        UserDataArchive& u = *myUserData;
        if (rewards.gems > 0) u.SetGems(u.Gems() + rewards.gems);
        if (rewards.style > 0) u.SetStyleTokens(u.StyleTokens() + rewards.style);
        if (rewards.romantic > 0) AddCharms(u, GameGlobals::MOODS::ROMANTIC, rewards.romantic);
        if (rewards.empathetic > 0) AddCharms(u, GameGlobals::MOODS::EMPATHETIC, rewards.empathetic);
        if (rewards.bold > 0) AddCharms(u, GameGlobals::MOODS::BOLD, rewards.bold);
        if (rewards.brash > 0) AddCharms(u, GameGlobals::MOODS::BRASH, rewards.brash);
    }
    // Set directly instead of through AddTicketsLocked, so a reward counts in full even when the
    // player already has two or more tickets.
    if (rewards.tickets_normal > 0) UserDataArchive::SetTickets(UserDataArchive::Tickets() + rewards.tickets_normal);
    Save();
    // Set after the save, so whoever polls the flag sees the rewards already in place.
    if (isDone) isDone->Value = true;
}

Task<> UserDataManager::GrantNewUser() {
    auto turn = co_await myTurns.Next();
    if (!myUserData) co_return;
    UserDataArchive& u = *myUserData;
    // Gems, tokens and charms are added to what is there, while the ticket count is replaced. No
    // restore is made here, unlike in the other grants.
    u.SetGems(u.Gems() + 500);
    u.SetStyleTokens(u.StyleTokens() + 5);
    for (auto mood : {GameGlobals::MOODS::ROMANTIC, GameGlobals::MOODS::BOLD, GameGlobals::MOODS::EMPATHETIC,
                      GameGlobals::MOODS::BRASH})
        AddCharms(u, mood, 5);
    UserDataArchive::SetTickets(MAX_TICKETS);
    Save();
}

Task<std::string> UserDataManager::PersonalCode() {
    auto turn = co_await myTurns.Next();
    co_await Restore();
    co_return myUserData ? myUserData->PersonalCode() : std::string();
}

Task<> UserDataManager::RestoreUserData() {
    auto turn = co_await myTurns.Next();
    co_await Restore();
}

Task<DateTime> UserDataManager::LastLogin() {
    auto turn = co_await myTurns.Next();
    // Makes GetTimeToTicket show zeros until a time delta is applied again.
    myDeltaApplied = false;
    co_await Restore();
    co_return myUserData ? myUserData->LastLogin() : datetime::MIN_DATE;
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
    // Read after the restore, so that a restored login counts, and before the new time is stored.
    // A zero date marks a new player.
    DateTime last = myUserData ? myUserData->LastLogin() : datetime::MIN_DATE;
    myNewUser = datetime::IsZero(last);
    if (datetime::IsZero(now)) {
        // Without the server's time nothing is credited and the stored login stands, or the next
        // start would take this player for a new one.
        UserDataArchive::SetLoginTime(myNewUser ? datetime::Now() : last);
        myLoginDelta = 0;
        myDeltaApplied = true;
        Save();
        myLoggedIn = true;
        co_return;
    }
    // Seconds between the two logins: from 10:00 to 13:00 gives 10800. A new player has no earlier
    // login to measure from and gets 0.
    myLoginDelta = myNewUser ? 0.0 : std::chrono::duration<double>(now - last).count();
    UserDataArchive::SetLoginTime(now);
    // A returning player's new login must reach the online record, or the same absence is credited
    // again at every login.
    if (!myNewUser && readOnline && myUserData) {
        myUserData->SetLastLogin(now);
        myUserData->MarkDirty();
    }
    co_await ApplyTimeDeltaLocked(float(myLoginDelta));
    UpdateLogin(now);
    myLoggedIn = true;
}

Task<> UserDataManager::ApplyTimeDelta(float delta) {
    auto turn = co_await myTurns.Next();
    co_await ApplyTimeDeltaLocked(delta);
}

// Credits the tickets earned during the time away and moves the timer on. The caller must hold a
// turn, as RunLogin and ApplyTimeDelta do.
Task<> UserDataManager::ApplyTimeDeltaLocked(float delta) {
    float playTime = myPlayTime;
    // If 100 seconds have passed and the timer ran for 30 of them during play, only 70 are left to
    // credit. A result of zero or less, for instance after a clock that went back, credits
    // nothing.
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
            // Time until all tickets are there: what is left on the timer for the first, plus a
            // full period for each further one.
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
                // For a running timer, take a TICKET_TIME of 100, a maximum of 2, no tickets, 40
                // left and 60 away. Required is 140 and remaining 80, so k is 0, the target is 1
                // and the timer shows 80. After only 10 away, remaining is 130, k is 1, the target
                // is 0 and the timer shows 30.
                int target = (running ? 1 : 2) - k;
                myTimeToTicket = remaining - float(k) * TICKET_TIME;
                // The timer is set above first, because AddTicketsLocked starts a full period when
                // it finds the timer idle and also stores its value.
                if (target > held) AddTicketsLocked(target - held);
            }
        }
    }
    myDeltaApplied = true;
    Save();
    co_return;
}

void UserDataManager::UpdateLogin(DateTime time) {
    if (myUserData) myUserData->SetLastLogin(time);
}

// Fills the normal tickets and stops the timer at once, without taking a turn or saving the
// archives; the next Update writes the stopped timer to the prefs.
void UserDataManager::ResetTickets() {
    myTimeToTicket = 0;
    UserDataArchive::SetTickets(MAX_TICKETS);
}
