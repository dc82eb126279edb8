#pragma once
// Owns one ad object per ad unit, loads each once the ads service is ready, reloads after a show or
// a failure (one load a second over all ads, and only online), and relays the reward and finished
// events to whoever asked for the latest ad.

#include "foundation/core/Singleton.h"
#include "online/economy/OnlineAd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class OnlineAds : public Singleton<OnlineAds> {
public:
    using OnAdFinished = std::function<void(bool complete)>;
    using OnAdReward = std::function<void(bool)>;

    void InitSingleton() override;
    void Update() override;

    void ConfigureRewarded(const std::string& unitId);
    void ConfigureInterstitial(const std::string& unitId);
    bool HasRewarded(const std::string& unitId) const;
    bool HasInterstitial(const std::string& unitId) const;
    bool ShowRewarded(const std::string& unitId, OnAdReward reward, OnAdFinished finished);
    bool ShowInterstitial(const std::string& unitId, OnAdFinished finished);
    /// A rewarded ad without the ads service: reward after 2 s, finished 2 s later.
    void SimulateCallbacks(OnAdReward reward, OnAdFinished finished);

    virtual void HandleOnAdLoaded();
    virtual void HandleOnAdFailedToLoad(const std::string& message);
    virtual void HandleOnAdOpened();
    virtual void HandleOnAdFailedToShow(const std::string& message);
    virtual void HandleOnAdClosed();
    virtual void HandleOnAdLeavingApplication();
    virtual void HandleOnPaidEvent();
    virtual void HandleOnUserEarnedReward(const std::string& type, double amount);

    const std::vector<std::shared_ptr<OnlineAd>>& Rewarded() const { return myRewarded; }

private:
    static Task<> Simulate(OnAdReward reward, OnAdFinished finished);
    OnAdFinished myAdFinishedCallback;
    OnAdReward myAdRewardCallback;
    std::vector<std::string> myInterstitialIds;
    std::vector<std::string> myRewardedIds;
    std::vector<std::shared_ptr<OnlineAd>> myInterstitial;
    std::vector<std::shared_ptr<OnlineAd>> myRewarded;
    bool myCreateAds = false;
    float myDelay = 1;
};
