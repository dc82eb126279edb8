// Clothes paid with the player's own gems: the charge tests the balance where it is taken, and too
// few gems bring up the dialog that leads to the store.

#include "ScreensFixture.h"

#include "online/economy/UserDataManager.h"
#include "shell/app/GameClothingShop.h"
#include "shell/screens/hud/StoreMenu.h"

namespace {

class GameClothingShopTest : public ScreensFixture {
protected:
    GameClothingShop shop;
    static int Gems() { return UserDataManager::Instance()->GetGemCount(); }
};

} // namespace

TEST_F(GameClothingShopTest, PaysFromTheWalletAndNeverBelowZero) {
    SetGems(60);
    Task<ClothingShop::Payment> charge = shop.PayGems(120);
    Await(charge);
    ClothingShop::Payment refused = charge.Result();
    EXPECT_FALSE(refused.paid);
    EXPECT_EQ(refused.balanceBefore, 60);
    EXPECT_EQ(Gems(), 60);

    // Two pieces bought at once, each affordable on its own: only the first is paid.
    Task<ClothingShop::Payment> first = shop.PayGems(40), second = shop.PayGems(40);
    Await(first);
    Await(second);
    EXPECT_TRUE(first.Result().paid);
    EXPECT_FALSE(second.Result().paid);
    EXPECT_EQ(Gems(), 20);
    EXPECT_EQ(io::Prefs::GetInt("user_datagems", -1), 20);
    Frames(1); // the online write of the charge
}

TEST_F(GameClothingShopTest, MissingGemsAsksAndOkayOpensTheStore) {
    Ref<StoreMenu> store = Make<StoreMenu>("StoreMenu");
    ASSERT_TRUE(store);
    int answer = -1;
    shop.ShowMissingGems("Not enough gems", "Visit the store?", [&](int option) { answer = option; });
    EXPECT_EQ(TopDialog(), "missing_gems");
    Answer("okay");
    EXPECT_EQ(answer, 1);
    shop.OpenGemStore();
    Frames(0.3);
    EXPECT_EQ(Menu::MenuManager::Instance()->Top(), store);
}
