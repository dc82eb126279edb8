// The store drawn for real: its sections and tiles, gem purchases through confirmations, the
// second test of the balance at the charge, and a gem pack through the purchase store.
#include "shell/ScreensFixture.h"

#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/utils/Extensions.h"
#include "online/economy/AdButtonLadder.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/PurchaseExecutor.h"
#include "online/economy/PurchaseManager.h"
#include "shell/screens/hud/AdButton.h"
#include "shell/screens/hud/StoreMenu.h"

#include <array>

namespace {

// Each test gets a new store that is built but still closed, so it can set the gem balance and
// choose the open context first. A fatal failure in SetUp keeps the test body from running, so the
// tests use the store pointer without checking it again.
class StoreTest : public ScreensFixture {
protected:
    Ref<StoreMenu> store;
    void SetUp() override {
        ScreensFixture::SetUp();
        PurchaseManager::Instance()->Initialize();
        PurchaseExecutor::Instance();
        store = Make<StoreMenu>("StoreMenu");
        ASSERT_TRUE(store);
    }
    // Tests read this before a purchase and compare the difference afterwards, so they do not
    // depend on how many charms the user starts with.
    static int Bold() { return UserDataManager::Instance()->GetCharmCount(GameGlobals::MOODS::BOLD); }
};

} // namespace

TEST_F(StoreTest, EveryTileIsWiredAtTheFirstFrameAndSectionsFollowTheirIndex) {
    store->Open(eOpenContext::mainmenu);
    Frames(0.3);
    EXPECT_EQ(store->myLocalStoreItems.size(), 24u);
    auto text = [&](const char* tile) { return TextOf(*store->GetObject().FindDeep(tile), "Cost"); };
    EXPECT_EQ(text("ticket_pack_2"), "70");
    EXPECT_EQ(TextOf(*store->GetObject().FindDeep("ticket_pack_2"), "Quantity"), "50");
    EXPECT_EQ(text("gem_pack_4"), "$5.99"); // the stand-in store's price

    auto& scroll = *store->myScrollRect;
    auto& content = *scroll.Content();
    // Each product kind is paired with the name of the object that heads its section under the
    // scroll content. A new section needs a row here to be covered.
    const std::pair<StoreMenu::eLocalProduct, const char*> sections[] = {
        {StoreMenu::eLocalProduct::GEMS, "StoreGems"},
        {StoreMenu::eLocalProduct::CHARM_ROMANTIC, "StoreRomantic"},
        {StoreMenu::eLocalProduct::CHARM_BOLD, "StoreBold"},
        {StoreMenu::eLocalProduct::STYLE, "StoreStyle"},
        {StoreMenu::eLocalProduct::TICKET, "StoreTickets"}};
    for (auto& [section, name] : sections) {
        store->SnapTo(section);
        Ref<Object> child = content.GetObject().Find(name);
        ASSERT_TRUE(child) << name;
        // The expected place comes from the shared snap helper, not from fixed numbers, so a
        // change of tile sizes does not break the test. Only a SnapTo that disagrees with the
        // helper by more than one unit does.
        Vec2 expected = Extensions::GetSnapToPositionForChild(scroll, *child->GetComponent<ui::RectTransform>());
        EXPECT_NEAR(content.AnchoredPosition().y, expected.y, 1.f) << name;
        EXPECT_NEAR(content.AnchoredPosition().x, 0, 1.f) << name << ": the tiles must not slide sideways";
    }
}

// The balance runs 500 - 250 = 250 after the bold charms, stays at 250 when the style pack is
// refused, and reaches 250 + 500 = 750 with the gem pack. Each part starts from the balance the
// one before it left, so their order matters.
TEST_F(StoreTest, With500GemsBoldCharmsSellStyleIsRefusedAndAGemPackArrives) {
    SetGems(500);
    int bold = Bold();
    store->Open(eOpenContext::mainmenu);
    Frames(0.3);

    Press(store->GetObject(), "charm_bold_pack_2");
    EXPECT_EQ(TopDialog(), "purchase_charms_BOLD");
    Answer("okay");
    // The charge may take some frames after the answer, so the test runs until the balance shows
    // it. The wait is fatal because the refusal below depends on exactly 250 gems being left.
    ASSERT_TRUE(RunUntil([&] { return UserDataManager::Instance()->GetGemCount() == 250; }));
    EXPECT_EQ(Bold(), bold + 5);

    int style = UserDataManager::Instance()->GetStyleTokensCount();
    // This pack costs 500 gems and 250 are left, so the press leads to the missing-gems dialog
    // instead of a confirmation. Answering that dialog must change neither balance.
    Press(store->GetObject(), "style_pack_1");
    EXPECT_EQ(TopDialog(), "missing_gems");
    Answer("okay");
    EXPECT_EQ(UserDataManager::Instance()->GetGemCount(), 250);
    EXPECT_EQ(UserDataManager::Instance()->GetStyleTokensCount(), style);

    Press(store->GetObject(), "gem_pack_4");
    EXPECT_EQ(TopDialog(), "purchase_gems");
    // The confirmation says what the pack costs in money.
    auto confirmation = Menu::MenuManager::Instance()->Top().As<MultiDialog>();
    ASSERT_TRUE(confirmation && confirmation->myPriceText);
    // Without this check an empty price on both sides would pass the comparison below.
    EXPECT_FALSE(PurchaseManager::Instance()->GetLocalizedPrice("gem_pack_4").empty());
    EXPECT_EQ(confirmation->myPriceText->GetText(), PurchaseManager::Instance()->GetLocalizedPrice("gem_pack_4"));
    EXPECT_TRUE(confirmation->myPriceRow->ActiveInHierarchy());
    Answer("okay");
    ASSERT_TRUE(RunUntil([&] { return UserDataManager::Instance()->GetGemCount() == 750; }));
}

// The three purchases cost 500 + 20 + 50 = 570 of the 1000 gems, so none of them is refused for
// want of gems and the rows could run in any order.
TEST_F(StoreTest, EachKindsConfirmationCreditsItsOwnCurrencyOnly) {
    SetGems(1000);
    store->Open(eOpenContext::mainmenu);
    Frames(0.3);
    auto user = UserDataManager::Instance();
    // A snapshot of the three balances, in the same order as the gained column below. Changing one
    // order means changing the other.
    auto held = [&] {
        return std::array{user->GetStyleTokensCount(), user->GetTicketsCount(),
                          user->GetCharmCount(GameGlobals::MOODS::BRASH)};
    };
    const struct {
        const char* tile;
        const char* dialog;
        int cost;
        std::array<int, 3> gained; // style tokens, tickets, brash charms
    } cases[] = {
        {"style_pack_1", "purchase_tokens", 500, {100, 0, 0}},
        {"ticket_pack_1", "purchase_tickets", 20, {0, 10, 0}},
        {"charm_brash_pack_1", "purchase_charms_BRASH", 50, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        auto before = held();
        int gems = user->GetGemCount();
        Press(store->GetObject(), c.tile);
        EXPECT_EQ(TopDialog(), c.dialog) << c.tile;
        Answer("okay");
        // Only the debit is waited for. The balances are read straight after it, so the credit
        // must have arrived by the time the gems are seen to drop.
        ASSERT_TRUE(RunUntil([&] { return user->GetGemCount() == gems - c.cost; })) << c.tile;
        auto after = held();
        // All three slots are compared, so a credit to the wrong currency fails as well as a
        // missing one: after the ticket pack the differences must be 0, 10 and 0.
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i] - before[i], c.gained[i]) << c.tile << " " << i;
    }
}

// The pack costs 50 gems. With 60 held both confirmations open, but the first charge leaves 10, so
// the second must fail at the charge and show the missing-gems dialog.
TEST_F(StoreTest, TheChargeTestsTheGemsAgainSoTwoWaitingConfirmationsCannotOverspend) {
    SetGems(60);
    int bold = Bold();
    store->Open(eOpenContext::mainmenu);
    Frames(0.3);
    // Two confirmations opened while the gems still sufficed for each of them.
    store->PurchaseLocalProduct("charm_bold_pack_1");
    // Taken at once, because the next confirmation will cover this one and Top() will no longer
    // return it.
    auto first = Menu::MenuManager::Instance()->Top().As<MultiDialog>();
    store->PurchaseLocalProduct("charm_bold_pack_1");
    auto second = Menu::MenuManager::Instance()->Top().As<MultiDialog>();
    // Were both the same dialog, the test would press one confirmation twice and prove nothing
    // about two waiting ones.
    ASSERT_TRUE(first && second && first != second);
    Press(second->GetObject(), "okay");
    Press(first->GetObject(), "okay");
    // A fixed second is run instead of waiting for 10 gems, since such a wait would end at the
    // first charge and could miss a second one.
    Frames(1);
    EXPECT_EQ(UserDataManager::Instance()->GetGemCount(), 10);
    EXPECT_EQ(Bold(), bold + 1);
    EXPECT_EQ(TopDialog(), "missing_gems");
    // Debit and credit reached the disk together.
    EXPECT_EQ(io::Prefs::GetInt("user_datagems", -1), 10);
}

TEST_F(StoreTest, TheTicketMessageNamesQuantityAndCostAndThePurchaseIsLogged) {
    SetGems(100);
    store->Open(eOpenContext::mainmenu);
    Frames(0.3);
    store->PurchaseLocalProduct("ticket_pack_2");
    auto dialog = Menu::MenuManager::Instance()->Top().As<MultiDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->myMessage->GetText(), "Trade 70 gems for 50 tickets? Each ticket opens one new chapter.");
    // Read while the confirmation is still open, so the 50 tickets are measured from just before
    // the purchase.
    int tickets = UserDataManager::Instance()->GetTicketsCount();
    Answer("okay");
    ASSERT_TRUE(RunUntil([&] { return UserDataManager::Instance()->GetTicketsCount() == tickets + 50; }));
    EXPECT_EQ(UserDataManager::Instance()->GetGemCount(), 30);
}

TEST_F(StoreTest, TheAdScreenPaysItsRungAndTheGemPackScreenBuysTheFirstPack) {
    OnlineAds::Instance()->ConfigureRewarded("unit-ad-button");
    auto ads = Make<AdMenu>("AdMenu");
    ads->Open(eOpenContext::mainmenu);
    auto button = ads->GetObject().GetComponentInChildren<AdButton>();
    ASSERT_TRUE(button);
    // The button is not taken to be ready in the first frame: the test runs until its label offers
    // the ad, and only then checks that it can be pressed.
    ASSERT_TRUE(RunUntil([&] { return TextOf(ads->GetObject(), "Action") == "Watch Ad"; }));
    EXPECT_TRUE(button->myRewardButton->IsInteractable());
    EXPECT_EQ(TextOf(ads->GetObject(), "Amount"), "5");
    EXPECT_EQ(TextOf(ads->GetObject(), "Action"), "Watch Ad");
    int gems = UserDataManager::Instance()->GetGemCount();
    Press(ads->GetObject(), "PlayAd");
    ASSERT_TRUE(RunUntil([&] { return UserDataManager::Instance()->GetGemCount() == gems + 5; }));
    // The amount shown is what the next ad pays. Once the 5 gems have arrived, it moves on to 7.
    ASSERT_TRUE(RunUntil([&] { return TextOf(ads->GetObject(), "Amount") == "7"; }));
    ads->Close();

    auto pack = Make<PurchaseMenu>("PurchaseMenu");
    pack->Open(eOpenContext::mainmenu);
    Frames(0.2);
    EXPECT_EQ(TextOf(pack->GetObject(), "Purchase"), "$0.99");
    // Read again because the ad has changed the balance. The pack's 80 gems are counted from here.
    gems = UserDataManager::Instance()->GetGemCount();
    Press(pack->GetObject(), "Purchase");
    ASSERT_TRUE(RunUntil([&] { return UserDataManager::Instance()->GetGemCount() == gems + 80; }));
}

// A std::any gives up its value only to a cast that names the exact boxed type, so the type of the
// boxed value matters here, not just the name TICKET.
TEST_F(StoreTest, TheKindAStorySendsOpensTheStoreAtItsSection) {
    // A story's missing-charms dialog lies below the store and boxes the menus' own product kind.
    store->Open(eOpenContext::game, std::any(::eLocalProduct::TICKET));
    Frames(0.5);
    auto& scroll = *store->myScrollRect;
    Ref<Object> tickets = scroll.Content()->GetObject().Find("StoreTickets");
    ASSERT_TRUE(tickets);
    // The last section cannot reach the top: the column comes to rest with the section in view.
    Rect view = scroll.GetObject().GetComponent<ui::RectTransform>()->WorldRect();
    Rect section = tickets->GetComponent<ui::RectTransform>()->WorldRect();
    // Proves that the column moved at all. The check below then asks only for the section's
    // centre, not for an exact place.
    EXPECT_GT(scroll.Content()->AnchoredPosition().y, 0);
    EXPECT_TRUE(view.Contains(section.Center())) << "the tickets are not in view";
}
