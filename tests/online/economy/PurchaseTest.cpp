/*
 * Follows a gem pack from the store to the wallet, including a process that dies at two different
 * moments. A purchase stays in the store's pending list until a listener accepts it, so a later
 * start can deliver it again. The credited ids kept in the preferences stop a second credit for
 * the same purchase. The last test checks product texts before and after the store answers, and
 * how a cancelled purchase is reported.
 */
#include "online/OnlineFixture.h"

#include "foundation/archives/TypedPrefs.h"
#include "online/OnlineHooks.h"
#include "online/economy/PurchaseExecutor.h"
#include "online/economy/PurchaseManager.h"

namespace {

/// A listener that never gets to save: the process dies while the purchase is being handled.
struct DyingListener : IPurchaseListener {
    // False means not handled, so the store keeps the purchase pending.
    bool PurchaseResult(const std::string&, Status) override { return false; }
};

int EventsNamed(backend::Backend& b, const char* kind, const std::string& name) {
    int n = 0;
    for (auto& e : b.Events().Since(kind, 0)) n += e.name == name;
    return n;
}

} // namespace

TEST_F(OnlineFixture, AGemPackKilledBeforeTheSaveIsCreditedOnceAtTheNextStart) {
    auto& wallet = LinkedNewWallet();

    // First run: bought, then killed before anything was saved.
    {
        Ref<Object> dying = Object::Create("DyingStore");
        auto store = dying->AddComponent<PurchaseHandlerStore>();
        DyingListener listener;
        store->Initialize(PurchaseConfig(), &listener);
        store->DeliverPending();
        store->Purchase(PurchaseConfig::ID_GEM4);
        ASSERT_TRUE(RunUntil([&] { return !store->Pending().empty(); }));
        // Destroyed inside the block, while the listener that the store was given still exists.
        Object::Destroy(dying, DestroyMode::Immediate);
    }
    EXPECT_EQ(wallet.GetGemCount(), 500);

    // Next start: the store delivers it again once the login has ended.
    auto manager = PurchaseManager::Instance();
    // Created before Initialize(), so the executor exists by the time the store can deliver.
    PurchaseExecutor::Instance();
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return wallet.GetGemCount() == 1000; }));
    // The credit can show before the store has dropped the purchase, so the emptied list is
    // awaited separately.
    ASSERT_TRUE(RunUntil([&] {
        auto h = manager->Handler();
        return static_cast<PurchaseHandlerStore&>(*h).Pending().empty();
    }));
    EXPECT_EQ(OnlineHooks::ShownMessages().back().text, "We've added 500 gems. Enjoy!");
    auto console = Console();
    EXPECT_EQ((*console->Docs().Get("Users/" + Uid()))["gems"], 1000);
    EXPECT_EQ(EventsNamed(*console, "engine", "ecommerce_purchase"), 1);
    EXPECT_EQ(EventsNamed(*console, "attribution", "ecommerce_purchase"), 1);
    EXPECT_EQ(EventsNamed(*console, "hosted", "ecommerce_purchase"), 0);

    // Killed after the save but before the store heard of it: consumed, not credited twice.
    std::string kept = R"([{"id": ")" + TypedPrefs::GetStringArray(PurchaseExecutor::CREDITED_PREF).back() +
                       R"(", "productId": "gem_pack_4"}])";
    Write("profile/purchases.json", kept);
    Ref<Object> later = Object::Create("LaterStore");
    auto again = later->AddComponent<PurchaseHandlerStore>();
    again->Initialize(PurchaseConfig(), manager.Get());
    again->DeliverPending();
    Frames(1);
    EXPECT_TRUE(again->Pending().empty());
    EXPECT_EQ(wallet.GetGemCount(), 1000);
}

TEST_F(OnlineFixture, StoreTextsAndFailuresFollowTheStandIn) {
    auto manager = PurchaseManager::Instance();
    // Until Initialize() the price text is a placeholder and the number is zero.
    EXPECT_EQ(manager->GetLocalizedPrice(PurchaseConfig::ID_GEM4), "$Price") << "before the store answers";
    EXPECT_EQ(manager->GetPrice(PurchaseConfig::ID_GEM4), 0);
    manager->Initialize();
    EXPECT_EQ(manager->GetLocalizedPrice(PurchaseConfig::ID_GEM4), "$9.99");
    EXPECT_EQ(manager->GetProduct("gem_pack_9").quantity, 0);
    EXPECT_EQ(manager->GetItemType("gem_pack_9"), PurchaseConfig::eItemType::Undefined);

    std::vector<IPurchaseListener::Status> seen;
    // Returning false leaves the purchase unclaimed; this delegate just records the status.
    manager->AddPurchaseDelegate([&](const std::string&, IPurchaseListener::Status s) {
        seen.push_back(s);
        return false;
    });
    manager->OpenDeliveries();
    device::Conditions::Set("purchase", "cancel");
    manager->Purchase(PurchaseConfig::ID_GEM4);
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
    // A cancel has no status of its own here: it arrives as Unknown.
    EXPECT_EQ(seen.back(), IPurchaseListener::Status::Unknown);
}
