/*
 * Plays rewarded ads through a button in simulated time, with device conditions choosing how an ad
 * ends and whether there is a network. The fixture starts the services, registers the ad unit and
 * then creates the button; its helper plays one ad per call. Tests compare gem counts before and
 * after, because the reward index also moves when nothing is paid. The last test covers the text
 * form of played times and durations.
 */
#include "online/OnlineFixture.h"

#include "online/OnlineHooks.h"
#include "online/economy/AdButtonLadder.h"
#include "online/economy/OnlineAds.h"

namespace {

struct AdButtonFixture : OnlineFixture {
    Ref<AdButtonLadder> button;
    // Null until Begin() has run.
    UserDataManager* wallet = nullptr;

    void Begin() {
        Start();
        wallet = UserDataManager::Instance().Get();
        OnlineAds::Instance()->ConfigureRewarded("unit-ad-button");
        button = Object::Create("AdButton")->AddComponent<AdButtonLadder>();
    }
    /// Presses the button once the ad is loaded and waits until its ad has ended.
    void WatchOne() {
        // A failed ASSERT leaves just this helper, so the calling test carries on after it.
        ASSERT_TRUE(RunUntil([&] { return button->State().buttonEnabled; }));
        int rung = button->RewardIndex();
        button->PlayAd();
        // The index rises for an ad closed early as well as for a watched one, so this wait ends
        // in both cases.
        ASSERT_TRUE(RunUntil([&] { return button->RewardIndex() == rung + 1; }));
        Frames(0.5);
    }
};

} // namespace

TEST_F(AdButtonFixture, FiveAdsClimbTheLadderThenTheButtonWaitsTwelveHours) {
    Begin();
    int before = wallet->GetGemCount();
    std::vector<int> paid;
    for (int i = 0; i < 5; ++i) {
        int gems = wallet->GetGemCount();
        WatchOne();
        paid.push_back(wallet->GetGemCount() - gems);
    }
    EXPECT_EQ(paid, (std::vector<int>{5, 7, 10, 12, 15}));
    EXPECT_EQ(wallet->GetGemCount() - before, 49);
    EXPECT_FALSE(button->State().buttonEnabled);
    EXPECT_FALSE(button->State().amountShown);
    // Frames have run since the fifth ad, so slightly less than twelve hours remain; minutes and
    // seconds are left out of the comparison.
    EXPECT_EQ(button->State().actionText.substr(0, 3), "11:") << button->State().actionText;
    EXPECT_EQ(OnlineHooks::ShownMessages().back().text, "You got 15 gems!");
}

TEST_F(AdButtonFixture, AnAdClosedEarlyPaysNothingAndTheNextPaysItsOwnRung) {
    Begin();
    device::Conditions::Set("ad", "close");
    int gems = wallet->GetGemCount();
    WatchOne();
    EXPECT_EQ(wallet->GetGemCount(), gems) << "closed early: nothing";
    device::Conditions::Set("ad", "watch");
    WatchOne();
    // The closed ad used up the first rung, worth 5, so this one pays the second.
    EXPECT_EQ(wallet->GetGemCount(), gems + 7);
}

TEST_F(AdButtonFixture, AButtonGoneDuringItsAdIsNotCalledBackAndTheSoundComesBack) {
    Begin();
    std::vector<bool> mutes;
    OnlineHooks::Get().muteAudio = [&](bool mute) { mutes.push_back(mute); };
    int callbacks = 0;
    int hook = Log::AddHook([&](LogLevel, std::string_view text, std::string_view) {
        if (text == "Ad Rewarded" || text == "Ad Finished") ++callbacks;
    });
    ASSERT_TRUE(RunUntil([&] { return button->State().buttonEnabled; }));
    int gems = wallet->GetGemCount();
    button->PlayAd();
    Object::Destroy(button->ObjectRef(), DestroyMode::Immediate);
    Frames(6); // the stand-in's reward and close arrive after the button is gone
    Log::RemoveHook(hook);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(mutes, (std::vector<bool>{true, false}));
    EXPECT_EQ(wallet->GetGemCount(), gems);
}

TEST_F(OnlineFixture, ShowingAnAdThatIsNotLoadedFinishesAtOnceWithFalse) {
    auto ads = OnlineAds::Instance();
    ads->ConfigureRewarded("u1");
    // Empty until the callback runs, which tells "called with false" from "not called"; no frame
    // passes before the check.
    std::optional<bool> finished;
    EXPECT_FALSE(ads->ShowRewarded("u1", nullptr, [&](bool ok) { finished = ok; }));
    EXPECT_EQ(finished, false);
    device::Conditions::Set("network", "off");
    Frames(2);
    EXPECT_FALSE(ads->HasRewarded("u1")) << "no loads without a network";
    device::Conditions::Set("network", "on");
    EXPECT_TRUE(RunUntil([&] { return ads->HasRewarded("u1"); }, 5));
}

TEST(AdButtonTimes, PlayedTimeReadsBackInAnyRegionalFormat) {
    Clock::WallTime t = std::chrono::system_clock::from_time_t(1767000000);
    std::string text = AdButtonLadder::FormatPlayedTime(t);
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[2], '/');
    EXPECT_EQ(AdButtonLadder::ParsePlayedTime(text), t);
    // Also 19 characters long, so the length alone cannot be what refuses it.
    EXPECT_FALSE(AdButtonLadder::ParsePlayedTime("29.12.2026 01:00:00"));
    EXPECT_EQ(AdButtonLadder::FormatDuration(std::chrono::seconds(3599)), "00:59:59");
}
