/*
 * Draws the sign-in, ad and purchase sheets and turns the player's taps into answers. Each of the
 * three Show coroutines builds its own canvas, shares a small heap state with the button handlers,
 * suspends until a handler changes it, then destroys the canvas and returns the result. Install
 * registers them with StandInSheets, which awaits them when a device condition is set to ask.
 */
#include "online/standins/StandInSheetViews.h"

#include "engine/ui/Builder.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "menus/Theme.h"
#include "online/standins/StandInSheets.h"

#include <fmt/format.h>

#include <cmath>

using namespace theme;

namespace {

/// What a sheet's buttons set; the presenter waits for it.
template <typename Answer>
struct Pending {
    // Handlers set this after the answer, because the waiting coroutine reads the answer once it
    // is true.
    bool answered = false;
    // Not to be read before answered is true: a value-initialized PurchaseAnswer is Bought, its
    // first enumerator.
    Answer answer{};
};

/// A dimmed screen with one sheet card in the middle, above everything else.
ui::Builder Sheet(const std::string& name, ui::Builder& root, float height) {
    root.Scrim();
    ui::Builder card = root.Box(SheetBox(), "Sheet").Anchor("MiddleCenter").Size(900, height);
    card.Column(28, ui::Anchor::UpperCenter).ControlChildren(true, false).Padding(56);
    card.Text(Style("Inter-Bold", 30, BRASS, ui::Anchor::MiddleCenter), "STAND-IN").Height(40);
    // The card is created as "Sheet" and takes its final name here, "SignIn" or "Purchase".
    card.Get().SetName(name);
    return card;
}

Task<StandInSheets::SignInAnswer> ShowSignIn(StandInSheets::SignInRequest request) {
    auto root = ui::Builder::Canvas("StandInSignIn", Look(), 900);
    // The 70 units more make room for the optional client row: its height of 42 plus the column's
    // 28.
    ui::Builder card = Sheet("SignIn", root, request.clientId.empty() ? 960 : 1030);
    // A case-sensitive search: a provider text containing "apple" shows Apple, and any other text
    // shows Google.
    std::string who = request.provider.find("apple") != std::string::npos ? "Apple" : "Google";
    card.Text(Title(INK), "Sign in with " + who).Height(80);
    card.Text(Item(SLATE), "A stand-in for the provider's sheet: no real account is asked for or used.").Height(110);
    if (!request.clientId.empty()) card.Text(Caption(SLATE), "For client " + request.clientId).Height(42);
    Ref<ui::InputField> account = card.Input("account name", "player@example.org").Component<ui::InputField>();
    // Shared between the handlers and this coroutine, so it outlives the canvas and the answer can
    // still be read after the canvas is destroyed.
    auto state = std::make_shared<Pending<StandInSheets::SignInAnswer>>();
    using K = StandInSheets::SignInAnswer::Kind;
    // The nonce is copied into the handler and returned unchanged, so the answer carries the one
    // from the request. The account text is read at the moment of the press and is not checked for
    // being empty.
    card.Button(PrimaryButton(), "Sign in", [state, account, nonce = request.nonce] {
        state->answer = {K::Accept, account ? account->GetText() : "", nonce};
        state->answered = true;
    });
    card.Button(SecondaryButton(), "Cancel", [state] {
        state->answer = {K::Cancel};
        state->answered = true;
    });
    card.Button(QuietButton(true), "Fail", [state] {
        state->answer = {K::Fail};
        state->answered = true;
    });
    co_await WaitUntil([state] { return state->answered; });
    Object::Destroy(root.ObjectRef());
    co_return state->answer;
}

// The ad stays up until Close is pressed, even after the countdown has ended; when that happens
// decides the answer.
Task<StandInSheets::AdAnswer> ShowAd(std::string unitId, double seconds) {
    auto root = ui::Builder::Canvas("StandInAd", Look(), 950);
    root.Box(Vertical(NIGHT, PINE), "Ad").Stretch();
    ui::Builder column = root.Node("Content").Stretch(60, 200, 60, 200);
    column.Column(40, ui::Anchor::MiddleCenter).ControlChildren(true, false);
    column.Text(Style("Inter-Bold", 34, BRASS, ui::Anchor::MiddleCenter), "STAND-IN AD").Height(50);
    column.Text(Title(VELLUM), "No real ad is shown and no money moves.").Height(160);
    column.Text(Style("EBGaramond", 40, MIST, ui::Anchor::MiddleCenter), "Ad unit " + unitId).Height(60);
    Ref<ui::Text> countdown =
        column.Text(Style("Inter-Bold", 64, VELLUM, ui::Anchor::MiddleCenter), "").Height(120).Component<ui::Text>();
    auto closed = std::make_shared<bool>(false);
    root.Button(QuietButton(false), "Close", [closed] { *closed = true; })
        .Anchor("UpperRight")
        .Size(220, 90)
        .Position(-40, -60);
    double start = tasks::Now();
    while (!*closed) {
        double left = seconds - (tasks::Now() - start);
        // Rounding up keeps "0 s" from showing: with 0.2 seconds left it still says 1, and at zero
        // the text changes to "Reward earned".
        if (countdown)
            countdown->SetText(left > 0 ? fmt::format("Reward in {} s", int(std::ceil(left))) : "Reward earned");
        // Gives control back each frame; without it the loop would spin and the Close handler
        // could not run.
        co_await NextFrame();
    }
    // Measured when the loop notices the press. For a one-second ad, 0.6 gives ClosedEarly and 1.0
    // gives Watched.
    bool watched = tasks::Now() - start >= seconds;
    Object::Destroy(root.ObjectRef());
    co_return watched ? StandInSheets::AdAnswer::Watched : StandInSheets::AdAnswer::ClosedEarly;
}

// Title and price are only displayed; the answer depends on nothing but the button pressed.
Task<StandInSheets::PurchaseAnswer> ShowPurchase(std::string productTitle, std::string priceText) {
    auto root = ui::Builder::Canvas("StandInPurchase", Look(), 900);
    ui::Builder card = Sheet("Purchase", root, 820);
    card.Text(Title(INK), "Confirm purchase").Height(80);
    card.Text(Item(SLATE), productTitle + " for " + priceText + ". A stand-in store: no money moves.").Height(110);
    auto state = std::make_shared<Pending<StandInSheets::PurchaseAnswer>>();
    using A = StandInSheets::PurchaseAnswer;
    card.Button(PrimaryButton(), "Buy", [state] {
        state->answer = A::Bought;
        state->answered = true;
    });
    card.Button(SecondaryButton(), "Cancel", [state] {
        state->answer = A::Cancelled;
        state->answered = true;
    });
    card.Button(QuietButton(true), "Fail", [state] {
        state->answer = A::Failed;
        state->answered = true;
    });
    co_await WaitUntil([state] { return state->answered; });
    Object::Destroy(root.ObjectRef());
    co_return state->answer;
}

} // namespace

// Installing again simply replaces the presenters. The Show functions take their arguments by
// value, so the texts live in the coroutine while the sheet is open.
void StandInSheetViews::Install() {
    StandInSheets::SetSignInPresenter(
        [](StandInSheets::SignInRequest request) { return ShowSignIn(std::move(request)); });
    StandInSheets::SetAdPresenter([](std::string unit, double seconds) { return ShowAd(std::move(unit), seconds); });
    StandInSheets::SetPurchasePresenter(
        [](std::string product, std::string price) { return ShowPurchase(std::move(product), std::move(price)); });
}
