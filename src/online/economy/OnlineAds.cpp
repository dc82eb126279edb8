/*
 * Keeps lists of interstitial and rewarded ads and hands their events to one pair of callbacks.
 * The Configure methods only queue unit ids; once InitSingleton has set its flag, Update turns the
 * queued ids into ads and keeps reloading the ones that are not loaded. A Show method stores the
 * caller's callbacks, then shows the loaded ad of that unit. The outcome comes back later through
 * the HandleOn methods, which call whatever callbacks are stored at that moment, so a newer Show
 * call takes over the finished event.
 */
#include "online/economy/OnlineAds.h"

#include "engine/core/Clock.h"
#include "engine/device/Conditions.h"

#include <algorithm>

namespace {

void AddUnique(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// The first ad with the id decides; a unit that is still queued, or was never configured, counts
// as not loaded.
bool Loaded(const std::vector<std::shared_ptr<OnlineAd>>& ads, const std::string& id) {
    for (auto& ad : ads)
        if (ad->Id() == id) return ad->IsLoaded() == OnlineAd::LOADING_STATE::LOADED;
    return false;
}

} // namespace

void OnlineAds::InitSingleton() {
    // The stand-in ads service is ready at once; the ads are made in the next frame.
    myCreateAds = true;
}

void OnlineAds::Update() {
    // The flag stays set after the first pass, so a unit configured later becomes an ad on the
    // next Update. Clearing each id list is what keeps its ads from being made again every frame.
    if (myCreateAds) {
        for (auto& id : myInterstitialIds) {
            auto ad = std::make_shared<OnlineAdInterstitial>();
            // Create already starts the first load, without waiting for myDelay; the throttle
            // below covers only the loads that Update starts itself.
            ad->Create(id);
            myInterstitial.push_back(ad);
        }
        myInterstitialIds.clear();
        for (auto& id : myRewardedIds) {
            auto ad = std::make_shared<OnlineAdRewarded>();
            ad->Create(id);
            myRewarded.push_back(ad);
        }
        myRewardedIds.clear();
    }
    // One countdown is shared by both lists. If two ads are unloaded when it reaches 0, the first
    // loads and sets it back to 1, so the second fails the test in this pass and waits about
    // another second.
    myDelay -= Clock::DeltaTime();
    for (auto* list : {&myInterstitial, &myRewarded})
        for (auto& ad : *list)
            if (device::Conditions::IsNetworkOn() && myDelay <= 0 &&
                ad->IsLoaded() == OnlineAd::LOADING_STATE::NOT_LOADED) {
                ad->Load();
                myDelay = 1;
            }
}

void OnlineAds::ConfigureRewarded(const std::string& unitId) { AddUnique(myRewardedIds, unitId); }
void OnlineAds::ConfigureInterstitial(const std::string& unitId) { AddUnique(myInterstitialIds, unitId); }
bool OnlineAds::HasRewarded(const std::string& unitId) const { return Loaded(myRewarded, unitId); }
bool OnlineAds::HasInterstitial(const std::string& unitId) const { return Loaded(myInterstitial, unitId); }

bool OnlineAds::ShowRewarded(const std::string& unitId, OnAdReward reward, OnAdFinished finished) {
    // The callbacks are stored before Show because the ad's events carry no caller; the handlers
    // find the receiver only through these members.
    myAdRewardCallback = std::move(reward);
    myAdFinishedCallback = std::move(finished);
    for (auto& ad : myRewarded)
        if (ad->Id() == unitId && ad->IsLoaded() == OnlineAd::LOADING_STATE::LOADED) {
            ad->Show();
            return true;
        }
    // No loaded ad of this unit: the caller hears finished(false) before the method returns false,
    // so code that waits for the finished event is not left hanging.
    if (myAdFinishedCallback) myAdFinishedCallback(false);
    return false;
}

bool OnlineAds::ShowInterstitial(const std::string& unitId, OnAdFinished finished) {
    myAdFinishedCallback = std::move(finished);
    for (auto& ad : myInterstitial)
        if (ad->Id() == unitId && ad->IsLoaded() == OnlineAd::LOADING_STATE::LOADED) {
            ad->Show();
            return true;
        }
    if (myAdFinishedCallback) myAdFinishedCallback(false);
    return false;
}

void OnlineAds::SimulateCallbacks(OnAdReward reward, OnAdFinished finished) {
    Simulate(std::move(reward), std::move(finished)).Detach();
}

// The callbacks are taken by value so that they live in the coroutine's own frame; the caller has
// long returned when they run.
Task<> OnlineAds::Simulate(OnAdReward reward, OnAdFinished finished) {
    co_await Delay(2);
    if (reward) reward(true);
    co_await Delay(2);
    if (finished) finished(true);
}

void OnlineAds::HandleOnAdLoaded() { Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnAdLoaded] Ad Loaded"); }

void OnlineAds::HandleOnAdFailedToLoad(const std::string& message) {
    if (!message.empty())
        Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnAdFailedToLoad] Ad failed to load " + message);
}

void OnlineAds::HandleOnAdOpened() { Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnAdOpened] Ad opening"); }

// An empty message only suppresses the log line; the finished callback still gets false.
void OnlineAds::HandleOnAdFailedToShow(const std::string& message) {
    if (!message.empty())
        Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnAdFailedToShow] Ad failed to show " + message);
    if (myAdFinishedCallback) myAdFinishedCallback(false);
}

void OnlineAds::HandleOnAdClosed() {
    Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnAdClosed] Ad closed");
    // True here means that the ad was shown and closed, not that a reward was earned; only the
    // reward callback tells that.
    if (myAdFinishedCallback) myAdFinishedCallback(true);
}

void OnlineAds::HandleOnAdLeavingApplication() {
    Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnAdLeavingApplication] Ad leaving application");
}

void OnlineAds::HandleOnPaidEvent() { Log::Write(LogLevel::Log, "[OnlineAds] [HandleOnPaidEvent] Ad paid"); }

void OnlineAds::HandleOnUserEarnedReward(const std::string& type, double amount) {
    Log::Write(LogLevel::Log,
               fmt::format("[OnlineAds] [HandleOnUserEarnedReward] event received for {} {}", amount, type));
    if (myAdRewardCallback) myAdRewardCallback(true);
}
