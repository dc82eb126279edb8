/*
 * Loads clothing and body items from small JSON lists and checks what they read, when they count
 * as unlocked and how a purchase moves gems. LoadItems writes the lists, has AssetLoader read them
 * and runs some frames, after which a test fetches its items by address. A purchase goes from the
 * item to the shop set in ClothingShop, here a fake that keeps a balance and counts calls, and
 * ends in the item's ClothingArchive. SetUp registers the character types and sets the shop first,
 * because both must be in place before items load.
 */
#include "character/CharacterTypes.h"
#include "character/items/ClothingItem.h"
#include "character/items/EquippableItemAsset.h"
#include "character/items/FeatureItems.h"
#include "foundation/FoundationFixture.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/json/JSONLoader.h"
#include "menus/BuildSettings.h"

namespace {

/// A wallet that re-reads "online" over a few frames before it tests the balance, as the real one does.
class FakeShop : public ClothingShop {
public:
    // Enough for the blazer at 120 or the gown at 400, but not for both: after the blazer 380 are
    // left.
    int gems = 500;
    int onlineGems = -1; // what the re-read finds; -1 keeps the local balance
    int missingGems = 0;
    // Counts attempts, refused ones included, so 0 proves that the wallet was never asked.
    int pays = 0;
    std::vector<std::vector<Parameter>> logged;

    int GemCount() override { return gems; }
    // The count goes up before the wait, so a second call made during the wait would show in
    // `pays`. The balance is compared after the re-read: with 500 local gems, 100 online and a
    // price of 400, `gems` becomes 100, `paid` is false and nothing is taken. The Payment carries
    // the balance from before the deduction.
    Task<Payment> PayGems(int amount) override {
        ++pays;
        co_await Delay(0.05);
        if (onlineGems >= 0) gems = onlineGems;
        Payment p{gems >= amount, gems};
        if (p.paid) gems -= amount;
        co_return p;
    }
    void ShowMissingGems(const std::string&, const std::string&, std::function<void(int)>) override { ++missingGems; }
    void OpenGemStore() override {}
    std::vector<Parameter> SceneParameters() override { return {}; }
    void LogPurchase(std::vector<Parameter> parameters) override { logged.push_back(std::move(parameters)); }
};

class ItemsTest : public FoundationTest {
protected:
    // Shared with ClothingShop, so a test can change the balance and read the counters while items
    // use the same object. GoogleTest builds a new fixture for each test, which brings the
    // counters back to zero.
    std::shared_ptr<FakeShop> myShop = std::make_shared<FakeShop>();

    void SetUp() override {
        FoundationTest::SetUp();
        RegisterCharacterTypes();
        BuildSettings::Reset();
        ClothingShop::Set(myShop);
    }
    // ClothingShop holds the wallet outside the fixture, so it is cleared here; otherwise this
    // test's wallet would outlive the test.
    void TearDown() override {
        ClothingShop::Set(nullptr);
        FoundationTest::TearDown();
    }
    // Takes the entries as JSON objects separated by commas, without the surrounding brackets. The
    // asset list stays empty, so items are loaded with no assets behind their addresses.
    void LoadItems(const std::string& items) {
        WriteData("AssetList.json", R"({"Assets": []})");
        WriteData("ItemList.json", "{\"Items\": [" + items + "]}");
        Run(AssetLoader::MakeValid());
        // MakeValid does not wait for the detached Init tasks. Without these ten frames a test
        // could look at an item before its archive and first rating are set.
        for (int i = 0; i < 10; ++i) Engine::Frame(1.0 / 30); // the items' Init runs detached
    }
};

const char* TOP = R"({"Type": "TopItem", "Address": "Blazer03Navy", "Labels": ["top"], "ProductId": "Blazer03Navy",
    "GemPrice": 120, "Style": "FORMAL", "Color": "BLUE", "Color2": "white", "Pattern": "SOLID", "Tier": "TIER_3",
    "Sleeves": "LONG", "AssetAddressFemale": "Blazer03_F", "AssetAddressMale": "Blazer03_M",
    "MeshHideTextureFemale": "Hide_Blazer03_F", "MeshHideTextureMale": "Hide_Blazer03_M", "Weight": 3})";
const char* GOWN = R"({"Type": "OnePieceItem", "Address": "Gown01Red", "ProductId": "Gown01Red", "GemPrice": 400,
    "Tier": "TIER_5"})";

} // namespace

TEST_F(ItemsTest, EveryClassReadsItsKeysAndWritesThemBack) {
    LoadItems(std::string(TOP) + "," + R"(
        {"Type": "ColorItem", "Address": "LipstickColorRed03", "Labels": ["lipstickcolor"], "Color": [0.8, 0.1, 0.2]},
        {"Type": "EyeShapeItem", "Address": "EyeShape01", "FemaleMeshAddress": "Head_F_EyeShape01",
         "FemaleNormalAddress": "N_F", "MaleMeshAddress": "Head_M_EyeShape01", "MaleNormalAddress": "N_M"},
        {"Type": "BodyShapeItem", "Address": "MaleBody01", "MeshAddress": "MaleBody01", "Gender": "Masculine"},
        {"Type": "SkintoneItem", "Address": "SkintoneMedium", "FemaleBodyMaterialAddress": "FB", "MaleBodyMaterialAddress": "MB",
         "FemaleHeadMaterialAddress": "FH", "MaleHeadMaterialAddress": "MH", "FreckleValueAdditive": 0.25},
        {"Type": "HairItem", "Address": "ShortHair01", "AssetAddressFemale": "ShortHair01_F", "AssetAddressMale": "ShortHair01_M"},
        {"Type": "FacialHairItem", "Address": "FacialHairNone", "IsNone": true},
        {"Type": "HairColorItem", "Address": "HairColorBrown", "ColorAddress": "Gradient_Brown"},
        {"Type": "AccessoriesItem", "Address": "Glasses01", "AssetAddressFemale": "Glasses01_F"},
        {"Type": "NotAnItem", "Address": "Broken"})");

    // Lookup is by Address and type. The enum keys are given as names, and "white" in lower case
    // still reads as WHITE.
    auto top = AssetLoader::GetItem<TopItem>("Blazer03Navy");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GemPrice, 120);
    EXPECT_EQ(top->Style, ItemProp::STYLES::FORMAL);
    EXPECT_EQ(top->Color2, ItemProp::COLORS::WHITE);
    EXPECT_EQ(top->Tier, ClothingItem::eTier::TIER_3);
    EXPECT_EQ(top->Sleeves, ItemProp::SLEEVES::LONG);
    EXPECT_EQ(top->GetAssetAddressForGender(EHumanPartGender::Feminine), "Blazer03_F");
    EXPECT_EQ(top->GetMeshHideTextureForGender(EHumanPartGender::Masculine), "Hide_Blazer03_M");

    auto colour = AssetLoader::GetItem<ColorItem>("LipstickColorRed03");
    ASSERT_TRUE(colour);
    EXPECT_FLOAT_EQ(colour->Color.a, 0); // a colour without alpha reads alpha 0
    EXPECT_FLOAT_EQ(colour->Color.r, 0.8f);
    auto eyes = AssetLoader::GetItem<EyeShapeItem>("EyeShape01");
    EXPECT_EQ(eyes->GetAssetAddressesForGender(EHumanPartGender::Masculine).first, "Head_M_EyeShape01");
    EXPECT_EQ(eyes->GetAssetAddressesForGender(EHumanPartGender::Feminine).second, "N_F");
    EXPECT_EQ(AssetLoader::GetItem<BodyShapeItem>("MaleBody01")->Gender, EHumanPartGender::Masculine);
    EXPECT_EQ(AssetLoader::GetItem<SkintoneItem>("SkintoneMedium")
                  ->GetHeadMaterialAddressForGender(EHumanPartGender::Masculine),
              "MH");
    EXPECT_EQ(AssetLoader::GetItem<HairItem>("ShortHair01")->GetAssetAddressForGender(EHumanPartGender::Masculine),
              "ShortHair01_M");
    EXPECT_TRUE(AssetLoader::GetItem<FacialHairItem>("FacialHairNone")->IsNone);
    EXPECT_TRUE(AssetLoader::GetItem<EquippableItem>("Glasses01")); // glasses are looked up as equippable
    // An entry with an unknown type is left out without stopping the load of the others in the
    // list.
    EXPECT_FALSE(AssetLoader::FindItem("Broken"));

    // Writing an item and reading it into a new one gives the same entry.
    Json written = Json::object();
    // The round trip is compared as JSON rather than field by field, so a key that is written but
    // not read back shows up as a difference between `written` and `again`.
    JSONLoader::SerializeFieldsToJSON(top.get(), written);
    EXPECT_EQ(written["Style"], "FORMAL");
    EXPECT_EQ(written["Tier"], "TIER_3");
    TopItem copy;
    JSONLoader::SerializeJSONToFields(written, &copy);
    Json again = Json::object();
    JSONLoader::SerializeFieldsToJSON(&copy, again);
    EXPECT_EQ(written, again);
}

TEST_F(ItemsTest, UnlockingAndTheInitialRatingFollowTheRecordAndTheTier) {
    LoadItems(std::string(TOP) + "," + R"(
        {"Type": "ShoesItem", "Address": "Boots01", "ProductId": "Boots01", "Tier": "TIER_2"},
        {"Type": "TopItem", "Address": "TShirt01Black", "ProductId": "TShirt01Black", "DefaultItem": true},
        {"Type": "HatItem", "Address": "HatNoChange", "IsNoChange": true},
        {"Type": "HatItem", "Address": "Cap01"})");
    auto top = AssetLoader::GetItem<TopItem>("Blazer03Navy");
    // No rating has been stored yet, so the tier supplies it: TIER_3 gives 3.
    EXPECT_EQ(top->StyleRating(), 3);
    EXPECT_FALSE(top->Archive()->IsDirty()); // the raise alone is not saved
    EXPECT_FALSE(top->IsUnlocked());
    // Neither of these two was bought: DefaultItem unlocks the first and IsNoChange the second,
    // which has no ProductId at all.
    EXPECT_TRUE(AssetLoader::GetItem<TopItem>("TShirt01Black")->IsUnlocked());
    EXPECT_TRUE(AssetLoader::GetItem<HatItem>("HatNoChange")->IsUnlocked());
    auto cap = AssetLoader::GetItem<HatItem>("Cap01");
    // Without a ProductId there is no archive. The rating then falls back to 1, and Give and
    // Purchase both answer false with one log line each instead of failing on the null archive.
    EXPECT_FALSE(cap->Archive());
    EXPECT_EQ(cap->StyleRating(), 1);
    EXPECT_FALSE(cap->Give());
    EXPECT_FALSE(Run(cap->Purchase(PurchaseContext::Closet, true)));
    EXPECT_EQ(Logged("clothing archive is null, canceling give"), 1);
    EXPECT_EQ(Logged("clothing archive is null, canceling purchase"), 1);

    // A stored rating above the tier stays.
    auto boots = AssetLoader::GetItem<ShoesItem>("Boots01");
    // Set before the listener is added, so `raised` counts just the change from 4 to 5.
    boots->SetStyleRating(4);
    int raised = 0;
    boots->OnStyleRatingChanged.Add([&] { ++raised; });
    boots->SetStyleRating(5);
    EXPECT_EQ(raised, 1);
    // Init already ran during loading; running it again stands for a later start with a rating on
    // record. The boots are TIER_2, so taking the tier blindly would pull 5 down to 2.
    Run(std::move(*boots->Init()));
    EXPECT_EQ(boots->StyleRating(), 5);
}

TEST_F(ItemsTest, DoubleTapPaysOnceAndTooFewGemsTakeNothing) {
    LoadItems(std::string(TOP) + "," + GOWN);
    auto top = AssetLoader::GetItem<TopItem>("Blazer03Navy");
    int purchased = 0;
    top->OnPurchased.Add([&] { ++purchased; });

    // Both calls are made before either task is run to its end, so the second meets a purchase
    // still in progress and answers false. Made after the first had finished, it would answer
    // true, as the later tap on the owned item does.
    auto first = top->Purchase(PurchaseContext::Closet, true);
    auto second = top->Purchase(PurchaseContext::Closet, true); // the button is still live
    EXPECT_TRUE(Run(std::move(first)));
    EXPECT_FALSE(Run(std::move(second)));
    // 500 - 120 = 380, taken once; a second payment would leave 260.
    EXPECT_EQ(myShop->gems, 380);
    EXPECT_EQ(myShop->pays, 1);
    EXPECT_EQ(purchased, 1);
    EXPECT_TRUE(top->IsPurchased());
    EXPECT_EQ(top->StyleRating(), 3);
    // Once owned, another tap answers true at no cost.
    EXPECT_TRUE(Run(top->Purchase(PurchaseContext::Closet, true)));
    EXPECT_EQ(myShop->gems, 380);
    ASSERT_EQ(myShop->logged.size(), 1u);
    // Parameters are checked by position, so their order matters here. The balances before and
    // after are logged as strings and the price as a double; std::get throws if the variant holds
    // another type.
    auto& params = myShop->logged[0];
    EXPECT_EQ(params[0].first, "closet_item_id");
    EXPECT_EQ(std::get<std::string>(params[2].second), "Closet");
    EXPECT_EQ(std::get<std::string>(params[3].second), "500");
    EXPECT_EQ(std::get<std::string>(params[4].second), "380");
    EXPECT_DOUBLE_EQ(std::get<double>(params[5].second), 120);

    // The purchase reached the store: a fresh run reads it back.
    ReopenStore();
    // The archives have to be loaded again after the store is reopened, so that Purchased is
    // answered from what was saved and not from the object used above.
    ArchiveManager::LoadLocal();
    EXPECT_TRUE(ArchiveManager::GetArchive<ClothingArchive>("Blazer03Navy")->Purchased());

    auto gown = AssetLoader::GetItem<OnePieceItem>("Gown01Red");
    // 400 against the remaining 380: the wallet refuses, the balance stays and the missing gems
    // dialog is asked for once.
    EXPECT_FALSE(Run(gown->Purchase(PurchaseContext::Closet, true)));
    EXPECT_EQ(myShop->gems, 380);
    EXPECT_EQ(myShop->missingGems, 1);
    EXPECT_FALSE(gown->IsPurchased());
}

TEST_F(ItemsTest, TheBalanceIsTestedAfterTheOnlineReRead) {
    LoadItems(GOWN);
    auto gown = AssetLoader::GetItem<OnePieceItem>("Gown01Red");
    myShop->gems = 500;       // the local copy says enough
    myShop->onlineGems = 100; // another device spent them meanwhile
    // 400 would pass against the local 500, so a test made before the re-read would wrongly sell
    // the gown.
    EXPECT_FALSE(Run(gown->Purchase(PurchaseContext::Closet, true)));
    EXPECT_EQ(myShop->gems, 100);
    EXPECT_FALSE(gown->IsPurchased());
    EXPECT_EQ(myShop->missingGems, 1);

    // A story that took the gems itself buys without the wallet and never sees the dialog.
    myShop->gems = 0;
    // The false leaves out the payment. The wallet would have refused in any case, with
    // `onlineGems` still at 100, so a true answer shows that it was not asked.
    EXPECT_TRUE(Run(gown->Purchase(PurchaseContext::BookDecision, false)));
    EXPECT_TRUE(gown->IsPurchased());
    EXPECT_EQ(myShop->missingGems, 1);
}

TEST_F(ItemsTest, FreeItemsAreRecordedWithoutTouchingTheWallet) {
    LoadItems(R"({"Type": "BottomItem", "Address": "Jeans02", "ProductId": "Jeans02", "GemPrice": 0})");
    auto jeans = AssetLoader::GetItem<BottomItem>("Jeans02");
    // A price of 0 skips PayGems altogether, yet the purchase is still written to the archive.
    EXPECT_TRUE(Run(jeans->Purchase(PurchaseContext::Closet, true)));
    EXPECT_EQ(myShop->pays, 0);
    EXPECT_TRUE(jeans->IsPurchased());
}

TEST_F(ItemsTest, AValueHolderRaisesOnlyOnARealChange) {
    EquippableItemAsset holder;
    int raised = 0;
    holder.OnValueChanged.Add([&](const std::shared_ptr<EquippableItem>&) { ++raised; });
    auto item = std::make_shared<EquippableItem>();
    // The same pointer is set twice; the second call finds no change and stays silent.
    holder.SetValue(item);
    holder.SetValue(item);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(holder.Value(), item);
}
