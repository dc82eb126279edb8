#include "online/OnlineFixture.h"

#include "online/messages/ConnectionManager.h"
#include "online/messages/NotificationManager.h"
#include "online/messages/NotificationPreference.h"
#include "online/messages/SubscriptionManager.h"
#include "online/standins/OnlineCloudMessaging.h"

TEST_F(OnlineFixture, ABookmarkIsSubscribedOnce) {
    Start();
    auto subs = SubscriptionManager::Instance();
    Frames(0.5);
    subs->SetBookSubscribed("SR0001", "BK0000", true);
    subs->SetBookSubscribed("SR0001", "BK0000", true);
    EXPECT_TRUE(subs->IsBookSubscribed("SR0001", "BK0000"));
    auto console = Console();
    auto doc = console->Docs().Get("Notifications/" + Uid());
    ASSERT_TRUE(doc);
    // The entry is the story id and the book id joined with nothing between them, and the repeated
    // call above must not add it a second time.
    EXPECT_EQ((*doc)["subscriptions"], Json::array({"SR0001BK0000"}));
    subs->SetBookSubscribed("SR0001", "BK0000", false);
    console = Console();
    EXPECT_EQ((*console->Docs().Get("Notifications/" + Uid()))["subscriptions"], Json::array());
}

TEST_F(OnlineFixture, StoredSubscriptionsThatAreNoListAreLeftAsTheyStand) {
    Start();
    // Puts a plain string where the list belongs, before this test first asks for the manager, so
    // that the manager meets the odd value when it reads.
    Console()->Docs().Merge("Notifications/" + Uid(), Json{{"subscriptions", "SR0001BK0000"}});
    auto subs = SubscriptionManager::Instance();
    Frames(0.5);
    // No value at all is distinct from an empty list: it tells that the stored data could not be
    // used, and the change below is then not taken.
    EXPECT_FALSE(subs->Subscriptions().has_value());
    subs->SetBookSubscribed("SR0002", "BK0000", true);
    EXPECT_FALSE(subs->IsBookSubscribed("SR0002", "BK0000"));
    Frames(0.5);
    EXPECT_EQ((*Console()->Docs().Get("Notifications/" + Uid()))["subscriptions"], "SR0001BK0000");
}

TEST_F(OnlineFixture, TheReminderIsScheduledADayAheadOnLeavingAndCancelledOnReturning) {
    device::Notifications::Reset();
    auto reminders = NotificationManager::Instance();
    reminders->OnBackground();
    EXPECT_TRUE(device::Notifications::Pending().empty()) << "no chapter started";

    auto n = reminders->CreateNotification();
    n.title = "The Lighthouse";
    n.body = "Your story waits";
    reminders->AddNotification(n);
    // Taken before leaving, so the measured distance can only be a little over 24 * 3600 = 86400
    // seconds; the tolerance of 5 covers a slow run.
    Clock::WallTime left = Clock::UtcNow();
    reminders->OnBackground();
    auto pending = device::Notifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 0);
    EXPECT_EQ(pending[0].channel, "reminderID");
    EXPECT_EQ(device::Notifications::DefaultChannel(), "reminderID");
    EXPECT_NEAR(std::chrono::duration<double>(pending[0].deliveryTime - left).count(), 24 * 3600, 5);
    reminders->OnForeground();
    EXPECT_TRUE(device::Notifications::Pending().empty());

    // The notification added earlier is still the one on offer, so an empty list after this comes
    // from the toggle alone.
    NotificationPreference::OnNotificationsChanged(false);
    reminders->OnBackground();
    EXPECT_TRUE(device::Notifications::Pending().empty()) << "the toggle is off";
}

TEST_F(OnlineFixture, TheGuardShowsTheOfflineMessageAndRebootsOnceWhenTheNetworkReturns) {
    ConnectionManager::Instance();
    Frames(1);
    device::Conditions::Set("network", "off");
    // The wait is slightly longer than the interval of 5 that applies while the network is up, so
    // one check is sure to fall inside it.
    ASSERT_TRUE(RunUntil([] { return ConnectionManager::Message() != nullptr; }, 5.2));
    EXPECT_EQ(OnlineHooks::ShownMessages().back().id, "no_connection");
    EXPECT_FALSE(OnlineHooks::ShownMessages().back().canClose);
    EXPECT_EQ(ConnectionManager::CheckFrequency(), 1);
    Frames(3);
    int reboots = OnlineHooks::Reboots();
    // Held here so that the wait below asks this very message whether it closed, whatever
    // Message() returns by then.
    auto message = ConnectionManager::Message();
    device::Conditions::Set("network", "on");
    ASSERT_TRUE(RunUntil([&] { return !message->IsOpen(); }, 1.1));
    // Longer than the interval of 5, so another check runs and a second reboot would show in the
    // count.
    Frames(6);
    EXPECT_EQ(OnlineHooks::Reboots(), reboots + 1);
    EXPECT_EQ(ConnectionManager::CheckFrequency(), 5);
}

TEST_F(OnlineFixture, APushMessageArrivingWhileTheGameRunsShowsItsDataTexts) {
    {
        auto console = Console();
        console->Push().Send("Old news", "sent before this run");
    }
    Start();
    Frames(2.5);
    {
        auto console = Console();
        // The plain texts and the data texts differ on purpose: the expectations below hold only
        // if the data's title and body are the ones shown.
        console->Push().Send("Plain title", "plain body",
                             {{"title", "New chapter"}, {"body", "The Lighthouse, chapter 4"}});
    }
    ASSERT_TRUE(RunUntil(
        [] {
            auto& shown = OnlineHooks::ShownMessages();
            return !shown.empty() && shown.back().id == "notification_received";
        },
        5));
    auto& shown = OnlineHooks::ShownMessages();
    EXPECT_EQ(shown.back().title, "New chapter");
    EXPECT_EQ(shown.back().text, "The Lighthouse, chapter 4");
    int received = 0;
    // The comparison adds 1 for a match and 0 otherwise; had the old message been shown too, the
    // sum would be 2.
    for (auto& m : shown) received += m.id == "notification_received";
    EXPECT_EQ(received, 1) << "what was sent before the run is not shown";
}

// The messaging service is a plain object: a poll still waiting on the backend, or a token issued
// after it is gone, must leave it alone (the sanitizers see the use after free otherwise).
TEST_F(OnlineFixture, AMessagingServiceGoneWhilePollingOrListeningIsLeftAlone) {
    Start();
    auto messaging = std::make_unique<OnlineCloudMessaging>();
    auto init = messaging->Init();
    Await(init);
    auto poll = messaging->Poll();
    ASSERT_FALSE(poll.IsDone()) << "the backend answers on a later frame";
    messaging.reset();
    Await(poll);
    // Static, so it can be called with no service left; it reaches whatever still listens for
    // tokens.
    OnlineCloudMessaging::RenewToken();
    Frames(0.5);
}
