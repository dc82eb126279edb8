/*
 * Answers sign-in, ad and purchase requests from the device conditions, or passes them to a
 * presenter. Each request reads its condition anew and returns from within the switch for a fixed
 * answer; ask leaves the switch and awaits the presenter held in a file-level variable.
 */
#include "online/standins/StandInSheets.h"

#include "engine/core/Log.h"
#include "engine/device/Conditions.h"

namespace {

// Empty until set, and shared by the whole process, one for each kind of sheet.
StandInSheets::SignInPresenter ourSignIn;
StandInSheets::AdPresenter ourAd;
StandInSheets::PurchasePresenter ourPurchase;

} // namespace

// The last presenter set wins; setting an empty function takes the sheet away again.
void StandInSheets::SetSignInPresenter(SignInPresenter presenter) { ourSignIn = std::move(presenter); }
void StandInSheets::SetAdPresenter(AdPresenter presenter) { ourAd = std::move(presenter); }
void StandInSheets::SetPurchasePresenter(PurchasePresenter presenter) { ourPurchase = std::move(presenter); }

Task<StandInSheets::SignInAnswer> StandInSheets::SignIn(SignInRequest request) {
    using K = SignInAnswer::Kind;
    switch (device::Conditions::SignIn()) {
    // Returns the request's own nonce, as the visible sheet does, so both ways of accepting look
    // alike to the caller.
    case device::SignInMode::As: co_return SignInAnswer{K::Accept, device::Conditions::SignInName(), request.nonce};
    case device::SignInMode::Cancel: co_return SignInAnswer{K::Cancel};
    case device::SignInMode::Fail: co_return SignInAnswer{K::Fail};
    case device::SignInMode::Ask: break;
    }
    if (!ourSignIn) {
        Log::Info("StandInSheets", "SignIn", "no sign-in sheet to ask with: cancelled");
        co_return SignInAnswer{K::Cancel};
    }
    co_return co_await ourSignIn(std::move(request));
}

Task<StandInSheets::AdAnswer> StandInSheets::ShowAd(std::string unitId) {
    switch (device::Conditions::Ad()) {
    case device::AdMode::Watch: co_await Delay(AD_SECONDS); co_return AdAnswer::Watched;
    // Half of AD_SECONDS is 0.5 seconds, so the ad ends before the reward is due.
    case device::AdMode::Close: co_await Delay(AD_SECONDS / 2); co_return AdAnswer::ClosedEarly;
    case device::AdMode::Fail:
    case device::AdMode::None: co_return AdAnswer::FailedToShow;
    case device::AdMode::Ask: break;
    }
    if (!ourAd) {
        Log::Info("StandInSheets", "ShowAd", "no ad sheet to show: closed");
        co_return AdAnswer::ClosedEarly;
    }
    // Passes on the duration that the Watch mode waits, so both ways of watching need the same
    // time.
    co_return co_await ourAd(unitId, AD_SECONDS);
}

// Fixed answers come without a delay, unlike those of a watched or closed ad.
Task<StandInSheets::PurchaseAnswer> StandInSheets::Purchase(std::string productTitle, std::string priceText) {
    switch (device::Conditions::Purchase()) {
    case device::PurchaseMode::Buy: co_return PurchaseAnswer::Bought;
    case device::PurchaseMode::Cancel: co_return PurchaseAnswer::Cancelled;
    case device::PurchaseMode::Fail: co_return PurchaseAnswer::Failed;
    case device::PurchaseMode::Ask: break;
    }
    if (!ourPurchase) {
        Log::Info("StandInSheets", "Purchase", "no purchase sheet to ask with: cancelled");
        co_return PurchaseAnswer::Cancelled;
    }
    co_return co_await ourPurchase(productTitle, priceText);
}
