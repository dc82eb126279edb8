#pragma once
// The logic of the store's ad button: five rewarded ads pay 5, 7, 10, 12 and 15 gems, then the
// button waits 12 hours from the latest request; a restart within them keeps it closed. The gems,
// the sound and the message come in the frame after both the reward and the close have arrived.
// The screen shows what State() gives and calls PlayAd on a press.

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

class AdButtonLadder : public Component {
public:
    static constexpr int COOLDOWN = 12;
    static constexpr const char* PLAYED_TIME_PREF = "AdButtonPlayedTime";

    struct View {
        bool buttonEnabled = false;
        bool amountShown = false;
        std::string amountText;
        std::string actionText;
    };

    void Awake() override;
    void Update() override;

    void PlayAd();
    void AdRewarded(bool);
    void AdFinished(bool complete);
    Task<> InitStrings();

    const View& State() const { return myView; }
    int RewardIndex() const { return myRewardIndex; }

    /// "MM/dd/yyyy HH:mm:ss" in the device's local time, the same on every regional format.
    static std::string FormatPlayedTime(Clock::WallTime time);
    static std::optional<Clock::WallTime> ParsePlayedTime(const std::string& text);
    /// "hh:mm:ss" of a duration, fractions dropped.
    static std::string FormatDuration(std::chrono::seconds duration);

private:
    Task<> Grant(int amount);
    std::string myWatchAdString, myWatchAdUnavailableString;
    Clock::WallTime myPlayedTime{};
    std::chrono::hours myCoolDown{COOLDOWN};
    std::array<int, 5> myRewards{5, 7, 10, 12, 15};
    int myRewardIndex = 0;
    int myRewardAmount = 5;
    bool myRewardGranted = false;
    bool myAdFinished = false;
    View myView;
};
