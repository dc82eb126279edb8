/*
 * Checks the player's balances, ticket timer and login against both the local data and the online
 * user record. Wallet operations return tasks, which the tests await before reading a result or
 * balance. An anonymous player's data stays local, while a linked player's debits are decided on
 * the online record as it stands at that moment. Tests therefore edit that record through the
 * console to act as a second device, and move the clock or cut the network to shape a login.
 */
#include "online/OnlineFixture.h"

#include "engine/core/Clock.h"
#include "online/standins/CloudAuth.h"

TEST_F(OnlineFixture, FreshStartGrantsOnceAndKeepsTheIdentity) {
    Start();
    auto& wallet = *UserDataManager::Instance();
    EXPECT_TRUE(UserDataManager::IsNewUser());
    auto grant = wallet.GrantNewUser();
    Await(grant);
    EXPECT_EQ(wallet.GetGemCount(), 500);
    EXPECT_EQ(wallet.GetStyleTokensCount(), 5);
    for (auto m : {GameGlobals::MOODS::ROMANTIC, GameGlobals::MOODS::BOLD, GameGlobals::MOODS::EMPATHETIC,
                   GameGlobals::MOODS::BRASH})
        EXPECT_EQ(wallet.GetCharmCount(m), 5);
    EXPECT_EQ(wallet.GetTicketsCount(), 2);

    std::string uid = Uid();
    Frames(0.5); // the token entry is written after a server-time request that nobody awaits
    auto console = Console();
    auto notifications = console->Docs().Get("Notifications/" + uid);
    ASSERT_TRUE(notifications);
    EXPECT_EQ((*notifications)["allowNotifications"], true);
    ASSERT_TRUE((*notifications)["messagingTokens"].is_array());
    EXPECT_EQ((*notifications)["messagingTokens"].size(), 1u);
    EXPECT_FALSE(console->Docs().Get("Users/" + uid)) << "an anonymous player writes nothing online";

    // A second login of the same player is no new user, and the account outlives the preferences.
    auto again = UserDataManager::Login();
    Await(again);
    EXPECT_FALSE(UserDataManager::IsNewUser());
    // A second auth object on the same account file has to get the user from disk, not from the
    // memory of the first.
    CloudAuth reopened(*OnlineConfig::Client(), (dir / "profile/account.json").string());
    ASSERT_TRUE(reopened.CurrentUser());
    EXPECT_EQ(reopened.CurrentUser()->uid, uid);
}

TEST_F(OnlineFixture, TicketTimerCreditsTheTimeAway) {
    Start();
    auto& wallet = *UserDataManager::Instance();
    auto grant = wallet.GrantNewUser();
    Await(grant);
    auto spend = wallet.ConsumeTickets(2);
    Await(spend);
    EXPECT_TRUE(spend.Result());
    // One frame takes a thirtieth of a second off the full hour, and the text drops the fraction:
    // 00:59:59.
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(wallet.GetTimeToTicket(), "00:59:59");

    // The timer holds the seconds left until the next ticket, and delta is the time away. With
    // timer 1000 and delta 1500, the first ticket uses 1000 and the other 500 come off a new hour:
    // one ticket, 3100 left. With delta 5000, 4000 remain after the first ticket, enough for the
    // second; at two tickets the timer stops at 0 and the rest is dropped.
    struct Case {
        int tickets;
        float timer, delta;
        int ticketsAfter;
        float timerAfter;
    } cases[] = {
        {0, 1000, 500, 0, 500},
        {0, 1000, 1500, 1, 3100},
        {0, 1000, 5000, 2, 0},
        {1, 500, 100, 1, 400},
        {2, 0, 9999, 2, 0},
        {0, 1000, 1000, 1, 3600}, // the first ticket is due exactly now: it arrives, the next
                                  // needs an hour
        {3, 700, 100, 3, 0},      // more than two (rewards) are never lowered
    };
    for (const Case& c : cases) {
        // Each case sets its own tickets, timer and play time, so nothing carries over from the
        // case before.
        UserDataArchive::SetTickets(c.tickets);
        wallet.SetTimeToTicket(c.timer);
        wallet.SetPlayTime(0);
        auto apply = wallet.ApplyTimeDelta(c.delta);
        Await(apply);
        EXPECT_EQ(UserDataArchive::Tickets(), c.ticketsAfter) << c.tickets << " " << c.timer << " " << c.delta;
        EXPECT_NEAR(wallet.TimeToTicket(), c.timerAfter, 0.01f) << c.tickets << " " << c.timer << " " << c.delta;
    }
}

TEST_F(OnlineFixture, TicketsSpendPremiumFirstAndRefuseWhatIsNotThere) {
    Start();
    auto& wallet = *UserDataManager::Instance();
    wallet.ResetTickets();
    // With no regular tickets left, the premium ones have to cover the spending below.
    UserDataArchive::SetTickets(0);
    auto premium = wallet.AddPremiumTickets(2);
    Await(premium);
    auto one = wallet.ConsumeTickets(1);
    Await(one);
    EXPECT_TRUE(one.Result());
    EXPECT_EQ(wallet.UserData()->PremiumTickets(), 1);
    EXPECT_EQ(wallet.TimeToTicket(), 0.f) << "premium tickets do not start the timer";
    // Two are asked for and one is there: the whole request is refused and the single ticket
    // stays, with no part payment.
    auto two = wallet.ConsumeTickets(2);
    Await(two);
    EXPECT_FALSE(two.Result());
    EXPECT_EQ(wallet.GetTicketsCount(), 1);
}

TEST_F(OnlineFixture, OverlappingLinkedOperationsLoseNothing) {
    auto& wallet = LinkedNewWallet();
    // Started together, each re-reads the online record: run one at a time, none overwrites another.
    auto a = wallet.ConsumeGems(20);
    auto b = wallet.AddGems(50);
    auto c = wallet.ConsumeGems(30);
    Await(a);
    Await(b);
    Await(c);
    EXPECT_EQ(wallet.GetGemCount(), 500);
    auto console = Console();
    EXPECT_EQ((*console->Docs().Get("Users/" + Uid()))["gems"], 500);
}

TEST_F(OnlineFixture, DebitsPayOnlyWhatTheReReadBalanceCoversAndHandOverWithTheCharge) {
    auto& wallet = LinkedNewWallet();
    const std::string path = "Users/" + Uid();
    // The loop below dereferences this record, so it has to exist first.
    ASSERT_TRUE(Console()->Docs().Get(path));
    using Deliver = std::function<void()>;
    // Lets one loop run the same checks on three currencies: the record's field name, a debit of
    // 10 that takes a delivery callback, and the local balance.
    struct Case {
        const char* field;
        std::function<Task<bool>(Deliver)> debit;
        std::function<int()> balance;
    } cases[] = {
        {"gems", [&](Deliver d) { return wallet.ConsumeGems(10, {}, d); }, [&] { return wallet.GetGemCount(); }},
        {"style_tokens", [&](Deliver d) { return wallet.ConsumeStyleTokens(10, d); },
         [&] { return wallet.GetStyleTokensCount(); }},
        {"mood_charm_bold", [&](Deliver d) { return wallet.ConsumeMoodCharms(GameGlobals::MOODS::BOLD, 10, d); },
         [&] { return wallet.GetCharmCount(GameGlobals::MOODS::BOLD); }},
    };
    for (const Case& c : cases) {
        // The same account spent elsewhere: the online record holds less than this phone showed.
        Json user = *Console()->Docs().Get(path);
        user[c.field] = 4;
        Console()->Docs().Set(path, user);
        int delivered = 0;
        // The record covers 4 of the 10, so the debit is refused, and the local balance takes over
        // the 4 it read.
        auto refused = c.debit([&] { ++delivered; });
        Await(refused);
        EXPECT_FALSE(refused.Result()) << c.field;
        EXPECT_EQ(c.balance(), 4) << c.field << ": never below zero";
        EXPECT_EQ(delivered, 0) << c.field << ": nothing handed over unpaid";

        // The local balance still says 4, so this debit can succeed only by reading the record
        // again: 15 - 10 leaves 5.
        user[c.field] = 15;
        Console()->Docs().Set(path, user);
        auto paid = c.debit([&] {
            ++delivered;
            // Runs inside the debit, so it sees the balance already lowered at the moment of
            // delivery.
            EXPECT_EQ(c.balance(), 5) << c.field << ": handed over after the charge, in its save";
        });
        Await(paid);
        EXPECT_TRUE(paid.Result()) << c.field;
        EXPECT_EQ(delivered, 1) << c.field;
        EXPECT_EQ((*Console()->Docs().Get(path))[c.field], 5) << c.field;
    }
    // A debit of nothing, or of less, pays nothing.
    auto none = wallet.ConsumeGems(0);
    auto negative = wallet.ConsumeStyleTokens(-5);
    Await(none);
    Await(negative);
    EXPECT_FALSE(none.Result());
    EXPECT_FALSE(negative.Result());
    // The 5 left by the loop above; subtracting -5 would have raised it to 10.
    EXPECT_EQ(wallet.GetStyleTokensCount(), 5);
}

TEST_F(OnlineFixture, LoginWithoutServerTimeKeepsTheStoredLogin) {
    Start();
    auto& wallet = *UserDataManager::Instance();
    DateTime first = UserDataManager::LoginTime();
    // The first login must have a real time, or there would be no stored login to keep.
    ASSERT_FALSE(datetime::IsZero(first));
    auto save = wallet.AddGems(1);
    Await(save);
    // Cut after the save and before the login, so the second login gets no server time.
    device::Conditions::Set("network", "off");
    auto login = UserDataManager::Login();
    Await(login);
    EXPECT_FALSE(UserDataManager::IsNewUser());
    EXPECT_FALSE(datetime::IsZero(UserDataManager::LoginTime())) << "the zero date would make a new user next time";
    EXPECT_EQ(wallet.GetTimeToTicket(), "00:00:00");
}

TEST_F(OnlineFixture, AReturningLinkedPlayersLoginReachesTheOnlineRecord) {
    Start();
    LinkGoogle();
    auto& wallet = *UserDataManager::Instance();
    wallet.RestorePromptAnswered();
    auto first = wallet.AddGems(10);
    // This save gives the online record a last_login to compare with later.
    Await(first);
    // Reads through a new console at each call, so the second reading comes from the record as it
    // is then.
    auto stored = [&] {
        auto console = Console();
        return online::ReadTimestamp((*console->Docs().Get("Users/" + Uid()))["last_login"]);
    };
    std::optional<DateTime> before = stored();
    ASSERT_TRUE(before);
    // Two hours pass, and the check below asks for more than one, so the exact login moment does
    // not matter.
    Clock::AdvanceWall(7200);
    wallet.UserData()->ClearDirty(); // as at a new start: nothing has changed the record yet
    auto login = UserDataManager::Login();
    Await(login);
    // A few more frames give the record's write time to arrive after the login task has ended.
    Frames(0.3);
    std::optional<DateTime> after = stored();
    ASSERT_TRUE(after);
    EXPECT_GT(*after - *before, std::chrono::hours(1)) << "else the same absence is credited at every login";
}
