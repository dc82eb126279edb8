/*
 * Checks the catalogue of assets and items, from reading its two JSON lists to loading an asset.
 * The fixture registers two item classes, writes both lists and runs MakeValid, after which the
 * tests query by address and by label. Loads go through a replaceable resource source into a
 * cache, so a test can supply its own source and count the calls. The loader's state is static, so
 * the fixture empties the cache and removes the source after each test.
 */
#include "FoundationFixture.h"

#include "engine/io/Resources.h"
#include "foundation/assets/AssetLabels.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/LoadableList.h"
#include "foundation/core/GradientAsset.h"

namespace {

// An item class with one field of its own. Init builds the friendly name from Address, so a
// correct name proves that the fields were read first. It returns no task because there is nothing
// to wait for.
class ShirtItem : public LoadableItem {
public:
    static inline int inits = 0;
    int Price = 0;
    std::optional<Task<>> Init() override {
        ++inits;
        FriendlyName = Address + " name";
        return std::nullopt;
    }
    // Makes Price known to the JSON reader. Weight is not listed here and is still read from the
    // entry, as it belongs to the base class.
    static void Describe(Type<ShirtItem>& t) { t.Streamed("Price", &ShirtItem::Price); }
};

// Adds nothing to its base. It exists so that a look-up can ask for the wrong class.
class HairItem : public LoadableItem {};

// Seven entries: one has a string where a list of labels belongs, two share the address Cup, and
// Empty points to a path for which no file is written.
const char* ASSETS = R"({"Assets": [
    {"Address": "Cup", "Labels": ["prop"], "AssetType": "GradientAsset", "AssetPath": "Props/Cup"},
    {"Address": "Broken", "Labels": "not a list"},
    {"Address": "Cup", "Labels": ["prop", "second"], "AssetPath": "Props/Cup2"},
    {"Address": "Empty", "Labels": ["prop"], "AssetPath": "Props/Nothing"},
    {"Address": "ShortHair", "Labels": ["hair", "short"], "UIPath": "Hair"},
    {"Address": "LongHair", "Labels": ["hair", "long"]},
    {"Address": "Bald", "Labels": ["hair"]}
]})";

// Three of the six entries must fail: Bad has a string for its labels, HumanConfig is not an item
// class, and NoSuchClass is not registered. Wig is valid, but its label has a capital letter.
const char* ITEMS = R"({"Items": [
    {"Type": "ShirtItem", "Address": "Tee", "Labels": ["top"], "Price": 30, "Weight": 2.5},
    {"Type": "ShirtItem", "Address": "Bad", "Price": 3, "Labels": "top"},
    {"Type": "HumanConfig", "Address": "NotAnItem"},
    {"Type": "NoSuchClass", "Address": "Unknown"},
    {"Type": "ShirtItem", "Address": "TopNoChange", "Labels": ["top"], "IsNoChange": true},
    {"Type": "HairItem", "Address": "Wig", "Labels": ["Top"]}
]})";

class CatalogueTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The classes are registered before MakeValid reads the lists, because each entry names
        // its class as text.
        Types::Register<ShirtItem, LoadableItem>("ShirtItem");
        Types::Register<HairItem, LoadableItem>("HairItem");
        WriteData("AssetList.json", ASSETS);
        WriteData("ItemList.json", ITEMS);
        Run(AssetLoader::MakeValid());
    }
    void TearDown() override {
        // Undoes what a test may have left in the static loader, before the base fixture is torn
        // down.
        AssetLoader::DumpLoadedAssets();
        AssetLoader::SetResourceSource({});
        FoundationTest::TearDown();
    }
};

} // namespace

TEST_F(CatalogueTest, ABrokenEntryCostsOnlyThatEntry) {
    auto assets = AssetLoader::GetLoadableAssets();
    ASSERT_TRUE(assets);
    // Seven entries less the broken one. The second Cup is refused as a duplicate address but
    // remains in the list, which is why the label query below names Cup twice.
    EXPECT_EQ(assets->size(), 6u);
    EXPECT_EQ(Logged("[AssetLoader] [LoadAssetList] JSON failed to serialize for"), 1);
    EXPECT_EQ(
        Logged("[AssetLoader] [MakeValid] Cup has been detected as a duplicated asset address and has not been added"),
        1);
    EXPECT_EQ(AssetLoader::GetAssetAddressesByLabel("prop"), (std::vector<std::string>{"Cup", "Cup", "Empty"}));

    // The query is put in lower case but the stored labels are not. "Top" therefore finds the two
    // items labelled "top" and misses Wig, whose label is "Top".
    EXPECT_EQ(AssetLoader::GetItemAddressesByLabel("Top"), (std::vector<std::string>{"Tee", "TopNoChange"}))
        << "the bad, the foreign and the unknown entries are dropped; labels match in lower case only";
    EXPECT_EQ(Logged("[AssetLoader] [LoadItemList] JSON failed to serialize for"), 3);
    EXPECT_EQ(Logged(" (ShirtItem)/n"), 1) << "the warning names the item's class, with a slash and an n";
    auto tee = AssetLoader::GetItem<ShirtItem>("Tee");
    ASSERT_TRUE(tee);
    EXPECT_EQ(tee->Price, 30);
    EXPECT_EQ(tee->Weight, 2.5f);
    EXPECT_EQ(tee->FriendlyName, "Tee name") << "Init runs after the fields are read";
    EXPECT_FALSE(AssetLoader::GetItem<HairItem>("Tee"));
    // Checked before the look-up of "Nope", which does log under this tag.
    EXPECT_EQ(Logged("[AssetLoader] [GetItem]"), 0) << "another class answers none without a log";
    EXPECT_FALSE(AssetLoader::GetItem<ShirtItem>("Nope"));
    EXPECT_EQ(Logged("[AssetLoader] [GetItem] address 'Nope' was never added!"), 1);
}

TEST_F(CatalogueTest, LabelQueries) {
    // An asset must have the label "hair", and one of the second list if that list is not empty.
    // With "short" and "long", Bald drops out.
    auto hair = [](std::vector<std::string> ors) {
        std::vector<std::string> out;
        auto found = AssetLoader::GetLoadableAssetsByLabels({"Hair"}, ors);
        for (auto& a : *found) out.push_back(a->Address);
        return out;
    };
    EXPECT_EQ(hair({}), (std::vector<std::string>{"ShortHair", "LongHair", "Bald"}));
    EXPECT_EQ(hair({"short", "long"}), (std::vector<std::string>{"ShortHair", "LongHair"}));
    // With no labels to match, the answer is no assets and not all of them.
    EXPECT_TRUE(AssetLoader::GetLoadableAssetsByLabels({}, ELabelFilter::AND).empty());
    EXPECT_EQ(AssetLoader::GetLoadableAssetsByLabels({"short", "long"}, ELabelFilter::OR).size(), 2u);
    // Asking by class keeps one Cup, because only the first Cup entry names GradientAsset as its
    // type.
    EXPECT_EQ(AssetLoader::GetAssetAddressesByLabel<GradientAsset>("prop"), std::vector<std::string>{"Cup"});
    EXPECT_TRUE(AssetLoader::IsLoadable("Bald"));
    EXPECT_FALSE(AssetLoader::IsLoadable("bald"));

    LoadableItemList tops(AssetLabels::TOP);
    // The no-change item comes first, although Tee stands before it in the file.
    EXPECT_EQ(tops.GetAddressList(), (std::vector<std::string>{"TopNoChange", "Tee"}));
    LoadableAssetList hairs("hair", "short");
    // The path shown is the entry's UIPath, a slash and the address.
    EXPECT_EQ(hairs.GetAddressPaths(), std::vector<std::string>{"Hair/ShortHair"});
    EXPECT_TRUE(hairs.IsValid());
    // Keeps the part after the Resources folder and drops the extension. A path outside such a
    // folder gives an empty text.
    EXPECT_EQ(AssetLoader::AbsoluteToRelativePath("Assets/Art/Resources/Props/Cup.png"), "Props/Cup");
    EXPECT_EQ(AssetLoader::AbsoluteToRelativePath("Assets/Art/Props/Cup.png"), "");
}

TEST_F(CatalogueTest, LoadsGoThroughTheResourceStoreIntoTheCache) {
    // Being static, the counter needs no capture, which a suspended coroutine could not use once
    // its lambda was gone. It is set to 0 by hand because a static keeps its value if the test
    // runs twice in one process.
    static int loads = 0;
    loads = 0;
    AssetLoader::SetResourceSource([](std::string path, std::type_index) -> Task<std::shared_ptr<void>> {
        ++loads;
        // The wait keeps the first load unfinished while the second call is made.
        co_await Delay(0.05);
        if (path == "Props/Nothing") co_return nullptr;
        co_return std::make_shared<GradientAsset>();
    });
    // The load starts with the call and not with Run. The second call finds it in progress and
    // finishes without waiting, so the asset is not there yet. The count of 1 shows that the
    // source was asked once.
    auto first = AssetLoader::LoadAsset<GradientAsset>("Cup");
    auto second = AssetLoader::LoadAsset<GradientAsset>("Cup");
    EXPECT_TRUE(second.IsDone()) << "a load in progress returns at once";
    EXPECT_TRUE(AssetLoader::IsLoading());
    Run(std::move(first));
    EXPECT_FALSE(AssetLoader::IsLoading());
    EXPECT_EQ(loads, 1);
    auto cup = AssetLoader::GetAsset<GradientAsset>("Cup");
    EXPECT_TRUE(cup);
    EXPECT_EQ(Run(AssetLoader::GetAssetTask<GradientAsset>("Cup")), cup) << "the cached object, without loading";
    EXPECT_EQ(loads, 1);

    // The source answers null for this path. The address still counts as loaded, so GetAsset gives
    // null without the "is not loaded" message.
    Run(AssetLoader::LoadAsset<GradientAsset>("Empty"));
    EXPECT_TRUE(AssetLoader::IsAddressLoaded("Empty"));
    EXPECT_FALSE(AssetLoader::GetAsset<GradientAsset>("Empty"));
    EXPECT_EQ(Logged("is not loaded"), 0);

    Run(AssetLoader::LoadAsset<GradientAsset>("Nowhere"));
    EXPECT_EQ(Logged("[AssetLoader] [LoadAssetTask] address 'Nowhere' isn't in system!"), 1);
    EXPECT_FALSE(Run(AssetLoader::GetAssetTask<GradientAsset>("")));
    AssetLoader::DumpLoadedAssets();
    EXPECT_FALSE(AssetLoader::IsAddressLoaded("Cup"));
    EXPECT_TRUE(cup) << "a holder keeps its asset after the cache is emptied";
}

// Uses the plain fixture, so no valid catalogue has been read before the broken one.
TEST_F(FoundationTest, AMissingOrBrokenCatalogueIsLoggedAndTheQueriesAnswerEmpty) {
    WriteData("AssetList.json", "{ not json");
    Run(AssetLoader::MakeValid());
    EXPECT_EQ(Logged("AssetList.json"), 1);
    EXPECT_FALSE(AssetLoader::GetItem<LoadableItem>("x"));
}

TEST_F(CatalogueTest, ReadingTheCatalogueAgainLetsListenersSetTheirValuesOnTheNewItems) {
    // What another service set on an item (a price from the server) is lost with the old item, so the
    // listeners hear of each new read, with the new items already in place.
    int price = 0;
    // The handle is kept so the listener can be removed below. It refers to the local price, which
    // must not be used after the test ends.
    auto listener = AssetLoader::OnAssetListUpdated().Add([&] {
        auto tee = AssetLoader::GetItem<ShirtItem>("Tee");
        if (tee) tee->Price = 12;
        // The value -1 would mean that the listener ran before the new items were in place.
        price = tee ? tee->Price : -1;
    });
    Run(AssetLoader::MakeValid());
    AssetLoader::OnAssetListUpdated().Remove(listener);
    EXPECT_EQ(price, 12);
    // The file still says 30, so 12 shows that the listener wrote to the item now in the catalogue
    // and not to an old one.
    EXPECT_EQ(AssetLoader::GetItem<ShirtItem>("Tee")->Price, 12);
}

// GetAssetNow has two levels of answer. The outer one says whether it could answer at once, the
// inner one is the asset and may be null. Cup gives both, Empty only the outer, and Nowhere
// neither, so a caller must test the outer one before using the inner.
TEST_F(CatalogueTest, AnAssetIsHadAtOnceFromTheStoreButNeverPastAnotherSource) {
    // The catalogue path "Props/Cup" has no extension; the bytes asset is found in the file with
    // .bytes added.
    WriteData("Props/Cup.bytes", "a cup");
    auto cup = AssetLoader::GetAssetNow<io::BytesAsset>("Cup");
    ASSERT_TRUE(cup && *cup);
    EXPECT_EQ((*cup)->bytes, "a cup");
    EXPECT_EQ(Run(AssetLoader::GetAssetTask<io::BytesAsset>("Cup")), *cup) << "the awaited load gives the same";
    auto empty = AssetLoader::GetAssetNow<io::BytesAsset>("Empty");
    ASSERT_TRUE(empty) << "a listed address without a file is answered, as the awaited load answers it";
    EXPECT_FALSE(*empty);
    EXPECT_FALSE(AssetLoader::GetAssetNow<io::BytesAsset>("Nowhere")) << "left to the awaited load, which logs";
    EXPECT_FALSE(AssetLoader::GetAssetNow<io::BytesAsset>(""));

    // Another source decides what an address gives, and when: it is never bypassed.
    AssetLoader::SetResourceSource(
        [](std::string, std::type_index) -> Task<std::shared_ptr<void>> { co_return nullptr; });
    // The same call gave the asset above. With a source set it gives no answer, which leaves the
    // caller to the awaited load.
    EXPECT_FALSE(AssetLoader::GetAssetNow<io::BytesAsset>("Cup"));
}
