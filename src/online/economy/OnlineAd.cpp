/*
 * Tracks the load state of an ad and passes its events on to OnlineAds. Load makes a new
 * StandInAdObject and Show hands over to it; the object plays the ad service in detached
 * coroutines and reports back through its owner's HandleOn methods. Load must come before Show,
 * and after a close or a failure the state is NOT_LOADED until Load runs again.
 */
#include "online/economy/OnlineAd.h"

#include "engine/core/Log.h"
#include "engine/device/Conditions.h"
#include "online/economy/OnlineAds.h"
#include "online/standins/StandInSheets.h"

namespace {

// Runs f on the ads service, or drops the event when there is no instance.
template <typename F>
void ToAds(F f) {
    if (Ref<OnlineAds> ads = OnlineAds::Instance()) f(*ads);
}

} // namespace

void OnlineAd::HandleOnAdLoaded() {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnAdLoaded] Ad loaded");
    // Here and in the handlers below, the state changes before the event is forwarded, so
    // OnlineAds sees the new value, and a Load it starts in response would not have its LOADING
    // overwritten.
    myIsLoaded = LOADING_STATE::LOADED;
    ToAds([](OnlineAds& a) { a.HandleOnAdLoaded(); });
}

void OnlineAd::HandleOnAdFailedToLoad(const std::string& message) {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnAdFailedToLoad] Ad failed to load " + message);
    myIsLoaded = LOADING_STATE::NOT_LOADED;
    ToAds([&](OnlineAds& a) { a.HandleOnAdFailedToLoad(message); });
}

void OnlineAd::HandleOnAdOpened() {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnAdOpened] Ad opening");
    ToAds([](OnlineAds& a) { a.HandleOnAdOpened(); });
}

void OnlineAd::HandleOnAdFailedToShow(const std::string& message) {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnAdFailedToShow] Ad failed to show " + message);
    myIsLoaded = LOADING_STATE::NOT_LOADED;
    ToAds([&](OnlineAds& a) { a.HandleOnAdFailedToShow(message); });
}

void OnlineAd::HandleOnAdClosed() {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnAdClosed] Ad closed");
    myIsLoaded = LOADING_STATE::NOT_LOADED;
    ToAds([](OnlineAds& a) { a.HandleOnAdClosed(); });
}

void OnlineAd::HandleOnAdLeavingApplication() {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnAdLeavingApplication] Ad leaving application");
    myIsLoaded = LOADING_STATE::NOT_LOADED;
    ToAds([](OnlineAds& a) { a.HandleOnAdLeavingApplication(); });
}

void OnlineAd::HandleOnPaidEvent() {
    Log::Write(LogLevel::Log, "[OnlineAd] [HandleOnPaidEvent] Ad paid");
    ToAds([](OnlineAds& a) { a.HandleOnPaidEvent(); });
}

void OnlineAd::HandleOnUserEarnedReward(const std::string& type, double amount) {
    Log::Write(LogLevel::Log,
               fmt::format("[OnlineAd] [HandleOnUserEarnedReward] event received for {} {}", amount, type));
    ToAds([&](OnlineAds& a) { a.HandleOnUserEarnedReward(type, amount); });
}

// ---- the stand-in service object ----

void StandInAdObject::StartLoad() { RunLoad(shared_from_this()).Detach(); }

// Takes the shared pointer by value: the coroutine's own copy keeps the object alive through the
// delay, even if the ad has dropped it.
Task<> StandInAdObject::RunLoad(std::shared_ptr<StandInAdObject> self) {
    co_await Delay(0.2);
    // The ad may have gone away during the wait, so the owner is tested before it is used. A
    // missing network is reported ahead of a missing ad.
    if (!self->myOwner) co_return;
    if (!device::Conditions::IsNetworkOn()) self->myOwner->HandleOnAdFailedToLoad("no network");
    else if (device::Conditions::Ad() == device::AdMode::None) self->myOwner->HandleOnAdFailedToLoad("no fill");
    else self->myOwner->HandleOnAdLoaded();
}

void StandInAdObject::Show() {
    // A second Show while the ad is open is ignored; RunShow lowers the flag once the sheet has
    // been answered.
    if (myShowing) return;
    myShowing = true;
    RunShow(shared_from_this()).Detach();
}

Task<> StandInAdObject::RunShow(std::shared_ptr<StandInAdObject> self) {
    if (self->myOwner) self->myOwner->HandleOnAdOpened();
    StandInSheets::AdAnswer answer = co_await StandInSheets::ShowAd(self->myUnitId);
    self->myShowing = false;
    // Read only after the sheet is answered, since the owner can disappear while the ad is open.
    OnlineAd* owner = self->myOwner;
    if (!owner) co_return;
    switch (answer) {
    case StandInSheets::AdAnswer::Watched:
        // A watched ad reports paid, then the reward if it is a rewarded one, then the close. An
        // ad closed early reports the close alone, so no reward event comes from it.
        owner->HandleOnPaidEvent();
        if (self->myRewarded) owner->HandleOnUserEarnedReward("Reward", 1);
        owner->HandleOnAdClosed();
        break;
    case StandInSheets::AdAnswer::ClosedEarly: owner->HandleOnAdClosed(); break;
    case StandInSheets::AdAnswer::FailedToShow: owner->HandleOnAdFailedToShow("the ad could not be shown"); break;
    }
}

// ---- the two kinds ----

OnlineAdRewarded::~OnlineAdRewarded() {
    if (myRewardedAd) myRewardedAd->Detach();
}

void OnlineAdRewarded::Load() {
    if (myId.empty()) {
        Log::Write(LogLevel::Log, "[OnlineAdRewarded] [Load] Ad is missing Id, call create");
        return;
    }
    // The earlier object may still be held by its running coroutine, so it is detached before
    // being replaced; otherwise its late result could be taken for the new ad's.
    if (myRewardedAd) myRewardedAd->Detach();
    myIsLoaded = LOADING_STATE::NOT_LOADED;
    myRewardedAd = std::make_shared<StandInAdObject>(this, myId, true);
    myRewardedAd->StartLoad();
    // Setting this after StartLoad works because RunLoad waits 0.2 seconds before reporting. A
    // result delivered inside StartLoad would be overwritten here.
    myIsLoaded = LOADING_STATE::LOADING;
}

OnlineAd::LOADING_STATE OnlineAdRewarded::IsLoaded() { return myRewardedAd ? myIsLoaded : LOADING_STATE::NOT_LOADED; }

// Does nothing before the first Load. The load state is not tested here; a caller learns it from
// IsLoaded.
void OnlineAdRewarded::Show() {
    if (myRewardedAd) myRewardedAd->Show();
}

OnlineAdInterstitial::~OnlineAdInterstitial() {
    if (myInterstitialAd) myInterstitialAd->Detach();
}

void OnlineAdInterstitial::Load() {
    if (myId.empty()) {
        Log::Write(LogLevel::Log, "Ad is missing id, call create");
        return;
    }
    if (myInterstitialAd) myInterstitialAd->Detach();
    myIsLoaded = LOADING_STATE::NOT_LOADED;
    // The false marks the ad as not rewarded, so RunShow leaves out the reward event.
    myInterstitialAd = std::make_shared<StandInAdObject>(this, myId, false);
    myInterstitialAd->StartLoad();
    myIsLoaded = LOADING_STATE::LOADING;
}

// Before the first Load there is no ad object, and the answer is NOT_LOADED.
OnlineAd::LOADING_STATE OnlineAdInterstitial::IsLoaded() {
    Log::Write(LogLevel::Log, "Interstitial IsLoaded");
    return myInterstitialAd ? myIsLoaded : LOADING_STATE::NOT_LOADED;
}

void OnlineAdInterstitial::Show() {
    Log::Write(LogLevel::Log, "Interstitial Show");
    if (myInterstitialAd) myInterstitialAd->Show();
}
