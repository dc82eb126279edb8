#pragma once
// The phone's own sheets that the stand-ins show: the provider sign-in, the rewarded ad and the
// purchase confirmation. The device conditions decide how each answers ("signin", "ad",
// "purchase"); on "ask" a presenter that the shell connects shows the sheet and the player answers.
// Without a presenter "ask" answers as a cancel, with a log line. No money moves.

#include "engine/core/Task.h"

#include <functional>
#include <string>

class StandInSheets {
public:
    /// What the game asks a provider for: a token for the game's client id at the provider, or one
    /// bound to the digest of a nonce; empty where the provider is not given one.
    struct SignInRequest {
        std::string provider;
        std::string clientId;
        std::string nonce;
    };
    struct SignInAnswer {
        enum class Kind { Accept, Cancel, Fail } kind = Kind::Cancel;
        std::string account; // the identity the provider vouches for
        std::string nonce;   // the nonce its token carries: the request's
    };
    enum class AdAnswer { Watched, ClosedEarly, FailedToShow };
    enum class PurchaseAnswer { Bought, Cancelled, Failed };

    using SignInPresenter = std::function<Task<SignInAnswer>(SignInRequest request)>;
    using AdPresenter = std::function<Task<AdAnswer>(std::string unitId, double seconds)>;
    /// The purchase sheet names the product by its store title.
    using PurchasePresenter = std::function<Task<PurchaseAnswer>(std::string productTitle, std::string priceText)>;

    static void SetSignInPresenter(SignInPresenter presenter);
    static void SetAdPresenter(AdPresenter presenter);
    static void SetPurchasePresenter(PurchasePresenter presenter);

    /// Seconds a watched stand-in ad runs before it pays and closes.
    static constexpr double AD_SECONDS = 1.0;

    static Task<SignInAnswer> SignIn(SignInRequest request);
    static Task<AdAnswer> ShowAd(std::string unitId);
    static Task<PurchaseAnswer> Purchase(std::string productTitle, std::string priceText);
};
