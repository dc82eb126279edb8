#pragma once
// One ad of an ad unit and the stand-in ads service object behind it. The stand-in loads while the
// device is online (the "ad" condition "none" answers no fill), and shows through the stand-in ad
// sheet: opening, then the reward before the close for a watched ad, a close alone for one closed
// early, or a failure to show.

#include "engine/core/Task.h"
#include "foundation/core/DataAsset.h"

#include <memory>
#include <string>

class OnlineAd : public DataAsset {
public:
    enum class LOADING_STATE { NOT_LOADED = 0, LOADING = 1, LOADED = 2 };

    virtual ~OnlineAd() = default;
    virtual void Create(std::string id) {
        myId = std::move(id);
        Load();
    }
    virtual void Load() { myIsLoaded = LOADING_STATE::NOT_LOADED; }
    virtual LOADING_STATE IsLoaded() { return myIsLoaded; }
    virtual void Show() {}
    virtual void HandleOnAdLoaded();
    virtual void HandleOnAdFailedToLoad(const std::string& message);
    virtual void HandleOnAdOpened();
    virtual void HandleOnAdFailedToShow(const std::string& message);
    virtual void HandleOnAdClosed();
    virtual void HandleOnAdLeavingApplication();
    virtual void HandleOnPaidEvent();
    virtual void HandleOnUserEarnedReward(const std::string& type, double amount);

    const std::string& Id() const { return myId; }

protected:
    std::string myId;
    LOADING_STATE myIsLoaded = LOADING_STATE::NOT_LOADED;
};

/// The stand-in service's ad object of one unit: it loads, shows, and reports back to its ad.
class StandInAdObject : public std::enable_shared_from_this<StandInAdObject> {
public:
    StandInAdObject(OnlineAd* owner, std::string unitId, bool rewarded)
        : myOwner(owner), myUnitId(std::move(unitId)), myRewarded(rewarded) {}
    void Detach() { myOwner = nullptr; }
    void StartLoad();
    void Show();

private:
    static Task<> RunLoad(std::shared_ptr<StandInAdObject> self);
    static Task<> RunShow(std::shared_ptr<StandInAdObject> self);
    OnlineAd* myOwner;
    std::string myUnitId;
    bool myRewarded;
    bool myShowing = false;
};

class OnlineAdRewarded : public OnlineAd {
public:
    ~OnlineAdRewarded() override;
    void Load() override;
    LOADING_STATE IsLoaded() override;
    void Show() override;

private:
    std::shared_ptr<StandInAdObject> myRewardedAd;
};

class OnlineAdInterstitial : public OnlineAd {
public:
    ~OnlineAdInterstitial() override;
    void Load() override;
    LOADING_STATE IsLoaded() override;
    void Show() override;

private:
    std::shared_ptr<StandInAdObject> myInterstitialAd;
};

class OnlineAdBanner : public OnlineAd {};
