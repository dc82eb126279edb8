/*
 * Turns a press into a rewarded-ad request, and the two callbacks that follow into one payment.
 * PlayAd clears both flags and asks OnlineAds for an ad, AdRewarded and AdFinished raise one flag
 * each, and Update pays once both are up, then rebuilds the view. They share myRewardIndex: below
 * five it picks the next amount, from five on the view shows a countdown. Prefs keeps the request
 * time, from which Awake restores the wait.
 */
#include "online/economy/AdButtonLadder.h"

#include "engine/io/Prefs.h"
#include "foundation/utils/Utils.h"
#include "online/OnlineHooks.h"
#include "online/OnlineSettings.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/UserDataManager.h"

#include <cstdio>
#include <ctime>

std::string AdButtonLadder::FormatPlayedTime(Clock::WallTime time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    // tm counts months from 0 and years from 1900, hence the two additions. The fields are
    // zero-padded, as in 01/02/2024 03:04:05.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::optional<Clock::WallTime> AdButtonLadder::ParsePlayedTime(const std::string& text) {
    std::tm local{};
    int mon = 0, day = 0, year = 0, h = 0, m = 0, s = 0;
    char tail = 0;
    // The trailing %c catches text after the seconds: a clean string fills six fields, while
    // "01/02/2024 03:04:05x" fills seven and is refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mon, &day, &year, &h, &m, &s, &tail) != 6)
        return std::nullopt;
    if (mon < 1 || mon > 12 || day < 1 || day > 31 || h > 23 || m > 59 || s > 60) return std::nullopt;
    local.tm_year = year - 1900;
    local.tm_mon = mon - 1;
    local.tm_mday = day;
    local.tm_hour = h;
    local.tm_min = m;
    local.tm_sec = s;
    // -1 lets mktime work out whether daylight saving applied at that local time; 0 would read
    // summer times as standard time.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

std::string AdButtonLadder::FormatDuration(std::chrono::seconds d) {
    // Negative input shows as 00:00:00. 45296 seconds give 12:34:56; whole days are dropped by the
    // modulo 24.
    long long s = std::max<long long>(0, d.count());
    return fmt::format("{:02}:{:02}:{:02}", (s / 3600) % 24, (s / 60) % 60, s % 60);
}

void AdButtonLadder::Awake() {
    std::string stored = io::Prefs::GetString(PLAYED_TIME_PREF);
    InitStrings().Detach();
    auto parsed = stored.empty() ? std::nullopt : ParsePlayedTime(stored);
    myPlayedTime = parsed ? *parsed : Clock::WallTime::min();
    // 1000 is simply past the end of myRewards, so Update takes the countdown branch until the
    // cooldown has run out and it sets the index back to 0.
    if (parsed && Clock::UtcNow() - myPlayedTime < myCoolDown) myRewardIndex = 1000;
}

Task<> AdButtonLadder::InitStrings() {
    myWatchAdString = co_await OnlineHooks::Text("System", "WatchAdButton", "Watch Ad");
    myWatchAdUnavailableString = co_await OnlineHooks::Text("System", "WatchAdUnavailable", "Unavailable");
}

void AdButtonLadder::PlayAd() {
    // An ad closed early leaves its finished flag: cleared here, or the next ad would pay at once.
    myAdFinished = false;
    myRewardGranted = false;
    OnlineHooks::Mute(true);
    // The ads service keeps the callbacks until the next request, past this button's life.
    if (Ref<OnlineAds> ads = OnlineAds::Instance())
        ads->ShowRewarded(
            OnlineSettings::Get().adUnitAdButton,
            [self = Self<AdButtonLadder>()](bool ok) {
                if (self) self->AdRewarded(ok);
            },
            [self = Self<AdButtonLadder>()](bool complete) {
                // The sound muted for the ad comes back even when the button is gone.
                if (self) self->AdFinished(complete);
                else OnlineHooks::Mute(false);
            });
    myPlayedTime = Clock::UtcNow();
    io::Prefs::SetString(PLAYED_TIME_PREF, FormatPlayedTime(myPlayedTime));
}

void AdButtonLadder::AdRewarded(bool) {
    Log::Write(LogLevel::Log, "Ad Rewarded");
    myRewardGranted = true;
}

// Uses up one step of the ladder for each close, whether or not a reward came with it.
void AdButtonLadder::AdFinished(bool) {
    Log::Write(LogLevel::Log, "Ad Finished");
    OnlineHooks::Mute(false);
    myAdFinished = true;
    if (myRewardIndex < int(myRewards.size())) {
        // The amount is copied before the index moves, because payment waits for Update. After the
        // first ad this holds 5 while the index is already 1 and the view offers 7.
        myRewardAmount = myRewards[size_t(myRewardIndex)];
        myRewardIndex += 1;
    }
}

// The sound and message wait until the wallet has finished adding the gems.
Task<> AdButtonLadder::Grant(int amount) {
    if (Ref<UserDataManager> wallet = UserDataManager::Instance()) co_await wallet->AddGems(amount);
    OnlineHooks::PlaySound("SFX/UI/PositiveResult");
    OnlineHooks::ShowMessage({"rewards_added", Utils::ToOpenContext(GameStatus::Current(), false), "Rewards Added!",
                              fmt::format("You got {0} {1}!", amount, "gems"), "gems", true});
}

void AdButtonLadder::Update() {
    // The two callbacks may come in either order. Both flags drop before Grant starts, so the next
    // frame can't pay the same ad again.
    if (myAdFinished && myRewardGranted) {
        myAdFinished = false;
        myRewardGranted = false;
        Grant(myRewardAmount).Detach();
    }
    // No ad played yet is the earliest time point: the difference to it would overflow.
    if (myPlayedTime != Clock::WallTime::min() && Clock::UtcNow() - myPlayedTime > myCoolDown) myRewardIndex = 0;
    if (myRewardIndex < int(myRewards.size())) {
        myView.amountText = std::to_string(myRewards[size_t(myRewardIndex)]);
        myView.amountShown = true;
        Ref<OnlineAds> ads = OnlineAds::Instance();
        bool loaded = ads && ads->HasRewarded(OnlineSettings::Get().adUnitAdButton);
        myView.buttonEnabled = loaded;
        myView.actionText = loaded ? myWatchAdString : myWatchAdUnavailableString;
    } else {
        myView.buttonEnabled = false;
        myView.amountText.clear();
        myView.amountShown = false;
        // One hour after the latest request this shows 11:00:00.
        myView.actionText = FormatDuration(
            std::chrono::duration_cast<std::chrono::seconds>(myCoolDown - (Clock::UtcNow() - myPlayedTime)));
    }
}
