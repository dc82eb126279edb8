// The appearance editor's choices as pictures: every face, body and colour choice of the catalogue
// has its own forged picture, and the editor's tiles show it instead of the choice's name.
#include "CustomizationFixture.h"
#include "customization/appearance/AppearanceSections.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/closet/CustomizationNavigation.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/text/Text.h"
#include "menus/Menu.h"

#include <map>
#include <set>

namespace {

/// The item kinds of the editor's rows that are shown by a picture (plain colours are swatches).
const std::set<std::string> PICTURED = {
    "NoseItem",      "MouthItem",         "TeethItem",          "EyeShapeItem",       "EyebrowsItem",
    "EyelashesItem", "EyelinerItem",      "EyeshadowItem",      "LipstickItem",       "BlushItem",
    "FrecklesItem",  "SkintoneItem",      "HeadShapeItem",      "BodyShapeItem",      "EyeColorItem",
    "HairColorItem", "EyebrowsColorItem", "EyeshadowColorItem", "FacialHairColorItem"};

// An unopened stream reads as empty text, and text that does not parse comes back as a null Json.
// The catalogue test relies on that null to skip itself when the data folder has no item list.
Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    auto doc = io::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    return doc ? *doc : Json();
}

// The address is the picture's path below the characters folder, without the extension. A file
// that cannot be opened gives nullopt, so callers must test the result before reading its size or
// pixels.
std::optional<io::Image> Picture(const std::string& address) {
    std::ifstream in(customization_test::HvData() + "/characters/" + address + ".png", std::ios::binary);
    if (!in) return std::nullopt;
    return io::Png::Decode(std::string(std::istreambuf_iterator<char>(in), {}));
}

/// Mean difference of two pictures' colours, 0 to 255.
double Difference(const io::Image& a, const io::Image& b) {
    // Pictures of different sizes count as wholly different. This also lets the loop below index
    // both buffers with one counter.
    if (a.rgba.size() != b.rgba.size()) return 255;
    double sum = 0;
    // The bytes are widened to int so that a darker second picture gives a negative number for
    // abs, not a wrapped one. Every byte counts, the alpha channel included.
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    // The divisor is the number of bytes, not pixels. For two 160 by 160 pictures that is 102400,
    // so the 0.01 asked for below means byte differences adding up to more than 1024.
    return sum / double(a.rgba.size());
}

// Extends the customization fixture so that sprites come from the real character files while other
// assets still go through the fixture's own loader.
class FeaturePicturesTest : public CustomizationTest {
protected:
    void SetUp() override {
        CustomizationTest::SetUp();
        // GTEST_SKIP in the base only leaves the base's SetUp, so the skip has to be tested here
        // before more is set up on top of it.
        if (IsSkipped()) return;
        // The pictures load as the game loads them, from the data folder's character files.
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(customization_test::HvData() + "/characters"), DataPath("characters"));
        // The fixture's asset list stays the base. Only the sprite entries of the data folder's
        // list are appended to it, so the other entries remain as the fixture wrote them.
        Json assets = *io::ParseJson(customization_test::AssetList());
        Json own = ReadJson(customization_test::HvData() + "/AssetList.json");
        for (const auto& a : own["Assets"])
            if (a.value("AssetType", "") == "Sprite") assets["Assets"].push_back(a);
        // The merged list is written and the resource source replaced before MakeValid() runs, so
        // the loader is made valid with both in place.
        WriteData("AssetList.json", assets.dump());
        // The requested type decides the route: sprites go to the engine's resource loader,
        // anything else to the fixture's character loader. The path is moved in just the branch
        // that runs.
        AssetLoader::SetResourceSource([](std::string path, std::type_index type) -> Task<std::shared_ptr<void>> {
            if (type == std::type_index(typeid(ui::Sprite)))
                co_return co_await io::Resources::LoadAsyncErased(type, std::move(path));
            co_return co_await customization_test::LoadCharacterFile(std::move(path), type);
        });
        Run(AssetLoader::MakeValid());
    }
};

} // namespace

// Works on the data files alone, without a menu or a fixture. One pass over the catalogue checks
// each picture by itself and collects the female ones by item type; a second pass compares those
// pair by pair.
TEST(FeaturePictures, EveryPicturedChoiceHasItsOwnPictureForBothGenders) {
    const std::string data = customization_test::HvData();
    Json items = ReadJson(data + "/ItemList.json");
    if (items.is_null()) GTEST_SKIP() << "no catalogue";
    std::set<std::string> sprites;
    const Json assets = ReadJson(data + "/AssetList.json");
    for (const auto& a : assets["Assets"])
        if (a.value("AssetType", "") == "Sprite") sprites.insert(a.value("Address", ""));

    // Pictures are grouped by item type because likeness matters only among choices offered side
    // by side. The address is kept with each one to name the pair in a failure.
    std::map<std::string, std::vector<std::pair<std::string, io::Image>>> byKind;
    int pictured = 0;
    for (const auto& item : items["Items"]) {
        const std::string type = item.value("Type", ""), address = item.value("Address", "");
        // Item types outside the set, such as clothes or plain colours, need no picture here and
        // do not add to the count.
        if (!PICTURED.count(type)) continue;
        ++pictured;
        for (const char* key : {"IconAddressFemale", "IconAddressMale"}) {
            const std::string icon = item.value(key, "");
            // A missing address ends the test at once, as nothing below could be looked up without
            // it. A sprite absent from the asset list is only noted, since its file can still be
            // examined.
            ASSERT_FALSE(icon.empty()) << address << " has no " << key;
            EXPECT_TRUE(sprites.count(icon)) << icon << " is not in the asset list";
            auto picture = Picture(icon);
            ASSERT_TRUE(picture) << icon << " was not drawn";
            EXPECT_EQ(picture->width, 160);
            EXPECT_EQ(picture->height, 160);
            // Something was drawn: the picture is not one flat colour.
            int lo = 255, hi = 0;
            // Starting at 1 in steps of 4 reads the green byte of each RGBA pixel. A picture
            // filled with one colour of green 128 gives lo and hi of 128 and a spread of 0, well
            // short of the 40 required.
            for (size_t i = 1; i < picture->rgba.size(); i += 4)
                lo = std::min<int>(lo, picture->rgba[i]), hi = std::max<int>(hi, picture->rgba[i]);
            EXPECT_GT(hi - lo, 40) << icon << " is flat";
            // Just the female picture goes into the comparison. The male one has had its address,
            // size and contrast checked by this point but is not compared with others.
            if (std::string(key) == "IconAddressFemale") byKind[type].emplace_back(address, *picture);
        }
    }
    // Guards against an empty pass: if the type names in the catalogue stopped matching the set,
    // the loop would check nothing and every expectation in it would hold.
    EXPECT_GT(pictured, 80);
    // Each choice shows itself: no two choices of a kind share one picture (teeth are shown in an open
    // smile).
    for (const auto& [type, pictures] : byKind)
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_GT(Difference(pictures[i].second, pictures[j].second), 0.01)
                    << pictures[i].first << " and " << pictures[j].first << " look the same";
}

// Opens the editor, waits until it has the character, then visits four categories and inspects the
// tiles that each section built.
TEST_F(FeaturePicturesTest, TheEditorsTilesShowTheirChoicesPictures) {
    MakePlayer();
    auto menuObject = Templates::Instantiate("CharacterMenu");
    auto menu = menuObject->GetComponent<CharacterMenu>();
    auto nav = menuObject->GetComponentInChildren<CustomizationNavigation>(true);
    menu->MenuBegin(CharacterMenu::OpenData{CharacterMenu::eOpenContext::MainMenu, "Player"}, {});
    // Taking over the character needs several frames. The loop stops as soon as it has happened
    // and gives up after 200 frames, where the assertion below ends the test.
    for (int i = 0; i < 200 && !menu->HasTakenHuman(); ++i) Frames(1);
    ASSERT_TRUE(menu->HasTakenHuman());

    // The rows are held as a function and not as a pointer, so they are looked up after the
    // category has been selected and its tiles have had time to fill.
    struct Case {
        ECustomizationCategory category;
        std::function<const std::vector<AppearanceRow>*()> rows;
    };
    // The argument only carries a type: callers pass a null pointer cast to the section's class,
    // and decltype recovers that class. The pointer is never dereferenced. A section that is not
    // found gives null, which the loop below asserts against.
    auto rowsOf = [&](auto* kind) -> const std::vector<AppearanceRow>* {
        auto s = menuObject->GetComponentInChildren<std::remove_pointer_t<decltype(kind)>>(true);
        return s ? &s->Rows() : nullptr;
    };
    const Case CASES[] = {
        {ECustomizationCategory::Nose, [&] { return rowsOf((NoseSection*)nullptr); }},
        {ECustomizationCategory::Eyes, [&] { return rowsOf((EyeSection*)nullptr); }},
        {ECustomizationCategory::Lipstick, [&] { return rowsOf((LipstickWidget*)nullptr); }},
        {ECustomizationCategory::Body, [&] { return rowsOf((BodySection*)nullptr); }},
    };
    for (const Case& c : CASES) {
        nav->SelectCategory(c.category, false);
        // The pictures arrive over a few frames, decoded off the main thread.
        for (int i = 0; i < 60; ++i) Frames(1);
        const auto* rows = c.rows();
        ASSERT_TRUE(rows) << int(c.category);
        int shown = 0;
        for (const AppearanceRow& row : *rows)
            for (const auto& object : row.elements) {
                auto element = object->GetComponent<HumanFeatureElement>();
                if (!element) continue; // a plain colour's swatch
                ++shown;
                const std::string address = element->Item()->Address;
                ASSERT_TRUE(element->myItemIconImage) << address;
                EXPECT_TRUE(element->myItemIconImage->IsEnabled()) << address;
                auto sprite = element->myItemIconImage->GetSprite();
                // The failure is recorded first and the tile then skipped, so one missing picture
                // does not cause a null access and the remaining tiles are still examined.
                EXPECT_TRUE(sprite && sprite->texture) << address << " shows no picture";
                if (!sprite || !sprite->texture) continue;
                EXPECT_EQ(sprite->textureSize, IVec2(160, 160)) << address;
                // The caption's object must be switched off, because the picture takes the place
                // of the name.
                if (element->myCaption) EXPECT_FALSE(element->myCaption->GetObject().ActiveSelf()) << address;
            }
        // Without this a category whose rows were empty, or held only swatches, would pass
        // unexamined.
        EXPECT_GT(shown, 2) << int(c.category);
        // HasFailure() covers the whole test so far, so once one category has failed, the log is
        // printed for each later category too.
        if (::testing::Test::HasFailure())
            for (auto& [level, text] : myLog)
                if (level == LogLevel::Error || level == LogLevel::Warning)
                    std::fprintf(stderr, "LOG %s\n", text.c_str());
        Shot("FeaturePictures_" + std::to_string(int(c.category)));
    }
    EXPECT_EQ(Logged("failed to get icon"), 0);
}
