/*
 * Tests the localization layers from the inside out: a package holds the entries of one JSON file,
 * a language pack finds, caches and saves packages for one language, and the static manager looks
 * texts up in the current language's pack. Lookups are tasks, so the tests step frames through Run
 * to get their values. A final test scans the source tree for literal lookups and checks them
 * against the English packages.
 */
#include "FoundationFixture.h"

#include "engine/io/Json.h"
#include "foundation/localization/KeyMappingPackage.h"
#include "foundation/localization/LanguagePack.h"
#include "foundation/localization/LocalizationGUI.h"
#include "foundation/localization/LocalizationManager.h"

#include "engine/io/Path.h"

#include <map>
#include <regex>

namespace {

// The manager's state is static and outlives a test, so it is cleared before the root path is
// pointed at this test's own data folder.
class LocalizationTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        LocalizationManager::Clear();
        LocalizationManager::SetRootPath(DataPath("Localization"));
    }
};

} // namespace

// Packages are built straight from text, so this test needs no folders, scene or frames and uses
// no fixture.
TEST(KeyMappingPackage, EntriesAndTheirMarks) {
    KeyMappingPackage named(R"({"name": "UI"})", KeyMappingPackage::dataType::TEXT);
    EXPECT_EQ(named.GetName(), "UI");
    EXPECT_EQ(named.Count(), 0u);

    KeyMappingPackage p(R"({"name": "UI", "entries": {"b": "Bee", "a": "Ay"}})", KeyMappingPackage::dataType::TEXT);
    EXPECT_EQ(p.GetValue("missing"), "");
    EXPECT_EQ(p.Count(), 2u);
    // Reading marks an entry as read, which the ClearUnread below depends on: "b" was fetched and
    // stays, "a" was not and goes.
    EXPECT_EQ(p.GetValue("b"), "Bee");
    EXPECT_FALSE(p.IsModified("b"));
    p.ClearUnread();
    EXPECT_EQ(p.Count(), 1u) << "only the read entry stays";
    // "a" was dropped above, so this adds it anew, and the new entry counts as modified.
    p.Set("a", std::string("Ay"));
    EXPECT_TRUE(p.IsModified("a"));
    // Writing is not free of side effects: it leaves the package's own entries sorted, so the
    // order from the file, "b" before "a", is gone afterwards.
    std::string json = p.ToJSON();
    EXPECT_LT(json.find("\"a\""), json.find("\"b\"")) << "written in key order";
    EXPECT_EQ(p.Entries().begin()->first, "a") << "and sorted afterwards";
    EXPECT_NE(json.find("\n        \"a\": \"Ay\""), std::string::npos) << "indented by four";
    EXPECT_EQ(p.GetDict("a"), nullptr);
    // An entry holds either a text or a set of variants. Setting one kind discards the other,
    // which the next lines check by going from variants back to text.
    p.Set("a", std::make_shared<KeyMappingPackage::Dict>());
    p.Set("a", std::string("text again"));
    EXPECT_EQ(p.GetDict("a"), nullptr) << "a text replaces the whole entry";
    // A missing key is ignored by Set and Delete and is not found by Has, so the count stays at
    // the two real entries.
    p.Set(std::nullopt, std::string("x"));
    p.Delete(std::nullopt);
    EXPECT_FALSE(p.Has(std::nullopt));
    EXPECT_EQ(p.Count(), 2u);

    KeyMappingPackage d(
        R"({"name": "Subtext", "entries": {"l1": {"Male": "He", "Female": "She", "Nonbinary": "They"}}})",
        KeyMappingPackage::dataType::DICT);
    EXPECT_EQ(d.GetValue("l1"), "");
    // A DICT package gives its content through GetDict; the variants keep the order of the file
    // and are not sorted by name.
    auto variants = d.GetDict("l1");
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->Entries()[1].second, "She") << "variants keep their order";
    EXPECT_THROW(KeyMappingPackage("{ nope", KeyMappingPackage::dataType::TEXT), FormatError);
}

// Follows one pack through its life: locating files, loading on first use, choosing free keys,
// changing entries and saving. The steps build on each other, since the cached packages and
// changed keys carry over to the later checks.
TEST_F(LocalizationTest, PacksFindLoadCacheAndWritePackages) {
    WriteData("Localization/EN/UI/UI.json",
              R"({"name": "Stored Under Another Name", "entries": {"Text": "Hello", "Text_000": "Again"}})");
    // The third argument chooses the layout: true puts each package in a folder of its own,
    // EN/UI/UI.json, and false puts it straight under the language, as in FR/Subtext.json.
    LanguagePack pack(DataPath("Localization"), ELanguage::English, true, nullptr, "");
    EXPECT_EQ(pack.GetPackagePath("UI"), DataPath("Localization") + "/EN/UI/UI.json");
    LanguagePack flat("root", ELanguage::French, false, nullptr, "");
    EXPECT_EQ(flat.GetPackagePath("Subtext"), "root/FR/Subtext.json");
    EXPECT_EQ(Run(pack.GetValue("UI", "Text")), "Hello");
    EXPECT_EQ(pack.GetPackageNames(), std::vector<std::string>{"UI"}) << "cached under the requested name";
    // A package without a file is no error. An empty one is cached in its place, which is why
    // "Nowhere" appears among the names.
    EXPECT_EQ(Run(pack.GetValue("Nowhere", "Text")), "");
    EXPECT_EQ(pack.GetPackageNames(), (std::vector<std::string>{"UI", "Nowhere"}));
    // "Text" and "Text_000" are taken, so the number moves on to "Text_001", while "Fresh" is free
    // and comes back unchanged. Once "Text_000" is deleted, that number is given out again.
    EXPECT_EQ(Run(pack.GetUniqueKey("UI", "Text")), "Text_001");
    EXPECT_EQ(Run(pack.GetUniqueKey("UI", "Fresh")), "Fresh");
    pack.DeleteValue("UI", "Text_000");
    EXPECT_EQ(Run(pack.GetUniqueKey("UI", "Text")), "Text_000");
    EXPECT_EQ(Run(pack.GetValue("", "Text")), "");
    EXPECT_TRUE(Run(pack.IsModified("", "Text", "x")));
    EXPECT_EQ(Run(pack.GetUniqueKey("", "Text")), "Text");
    EXPECT_EQ(Logged("[LanguagePack] [GetUniqueKey] Localization Package: '' not found."), 1);

    pack.SetValue("UI", "Text", "Changed", false);
    EXPECT_EQ(Run(pack.GetValue("UI", "Text")), "Hello") << "an existing key changes only with the update flag";
    pack.SetValue("UI", "Text", "Changed", true);
    pack.Save();
    auto written = io::ParseJson(*io::Path::ReadFile(DataPath("Localization/EN/UI/UI.json")));
    // Saving writes the name the package was requested by, so "Stored Under Another Name" from the
    // file is replaced.
    EXPECT_EQ((*written)["name"], "UI");
    EXPECT_EQ((*written)["entries"]["Text"], "Changed");
    EXPECT_FALSE(std::filesystem::exists(DataPath("Localization/EN/Nowhere"))) << "an empty new package is not written";
    // With its folder in place, the same empty package is written by the next Save, with an empty
    // entries object.
    std::filesystem::create_directories(DataPath("Localization/EN/Nowhere"));
    pack.Save();
    EXPECT_EQ((*io::ParseJson(*io::Path::ReadFile(DataPath("Localization/EN/Nowhere/Nowhere.json"))))["entries"],
              Json::object());

    WriteData("Localization/EN/Broken/Broken.json", "{ nope");
    // The pack lets the parse error through to the caller; the manager is the layer that turns it
    // into a log line.
    EXPECT_ANY_THROW(Run(pack.GetValue("Broken", "x")));
    EXPECT_EQ(pack.GetPackageNames().size(), 2u) << "a broken package is not cached";
}

// Covers the manager from before Init to normal lookups, and the conversion between languages and
// their codes.
TEST_F(LocalizationTest, TheManagerLooksUpTextsInTheCurrentLanguage) {
    EXPECT_EQ(Run(LocalizationManager::GetValue("System", "Okay")), "") << "no pack yet: the empty text";
    // With no language stored, Init settles on English and writes that choice to the preferences.
    LocalizationManager::Init();
    EXPECT_EQ(LocalizationManager::GetLanguage(), ELanguage::English);
    EXPECT_EQ(io::Prefs::GetString("LANGUAGE"), "English");
    EXPECT_EQ(LocalizationManager::GetLanguageCode(), "EN");
    WriteData("Localization/EN/System/System.json",
              R"({"name": "System", "entries": {"Okay": "Okay", "Cancel": "Cancel"}})");
    Run(LocalizationManager::LoadPackage("System"));
    EXPECT_EQ(Run(LocalizationManager::GetValue("System", "Okay")), "Okay");
    // A KeyValue carries its key along with the text, so a group of lookups can be awaited
    // together and each result then found by key, not by position.
    std::vector<Task<LocalizationManager::KeyValue>> batch;
    batch.push_back(LocalizationManager::GetKeyValue("System", "Cancel"));
    batch.push_back(LocalizationManager::GetKeyValue("System", "Missing"));
    auto results = Run(WhenAll(std::move(batch)));
    EXPECT_EQ(LocalizationManager::GetValue("Cancel", results), "Cancel");
    EXPECT_EQ(LocalizationManager::GetValue("Missing", results), "");
    // With a repeated key the first pair wins.
    EXPECT_EQ(LocalizationManager::GetValue("Other", {{"Other", "first"}, {"Other", "second"}}), "first");
    EXPECT_TRUE(Run(LocalizationManager::HasKey("System", "Okay")));
    EXPECT_FALSE(Run(LocalizationManager::HasKey("System", "Nope")));
    EXPECT_EQ(Logged("Missing"), 0) << "a missing key is blank and silent";

    // The two directions are not mirror images. An unknown language falls back to "EN", while an
    // unknown code, including lower-case "en", gives Unknown and not English.
    EXPECT_EQ(LocalizationUtilities::LanguageToCode(ELanguage::Unknown), "EN");
    EXPECT_EQ(LocalizationUtilities::LanguageToCode(ELanguage::ChineseTraditional), "ZHT");
    EXPECT_EQ(LocalizationUtilities::CodeToLanguage("EN"), ELanguage::English);
    EXPECT_EQ(LocalizationUtilities::CodeToLanguage("en"), ELanguage::Unknown);
    EXPECT_EQ(LocalizationUtilities::CodeToLanguage(std::nullopt), ELanguage::Unknown);
}

// Unlike a bare pack, the manager reports a package that cannot be parsed and carries on, so the
// other packages still load.
TEST_F(LocalizationTest, ABrokenPackageCostsOnlyItsOwnTexts) {
    LocalizationManager::Init();
    WriteData("Localization/EN/UI/UI.json", "{ broken");
    WriteData("Localization/EN/System/System.json", R"({"name": "System", "entries": {"Okay": "Okay"}})");
    Run(LocalizationManager::LoadPackage("UI"));
    Run(LocalizationManager::LoadPackage("System"));
    EXPECT_EQ(Logged("[LocalizationManager] [LoadPackage] UI (EN)"), 1);
    EXPECT_EQ(Run(LocalizationManager::GetValue("System", "Okay")), "Okay");
    // The file is mended here, but lookups stay blank: the manager remembers the failure and does
    // not read the file again until ReloadPackages. This keeps a text that is looked up often from
    // reading and logging at each call.
    WriteData("Localization/EN/UI/UI.json", R"({"name": "UI", "entries": {"Play": "Play"}})");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(LocalizationManager::GetValue("UI", "Play")), "");
    EXPECT_FALSE(Run(LocalizationManager::HasKey("UI", "Play")));
    EXPECT_EQ(Logged("UI (EN)"), 1) << "read and reported once, not at every lookup";
    Run(LocalizationManager::ReloadPackages());
    EXPECT_EQ(Run(LocalizationManager::GetValue("UI", "Play")), "Play") << "a reload reads the mended file";
}

TEST_F(LocalizationTest, AuthoringEntryPoints) {
    LocalizationManager::Init();
    WriteData("Localization/EN/UI/UI.json", R"({"name": "UI", "entries": {"Play": "Play"}})");
    Run(LocalizationManager::LoadPackage("UI"));
    // The file changes after loading, so the text returned shows whether the cached package or the
    // file was used.
    WriteData("Localization/EN/UI/UI.json", R"({"name": "UI", "entries": {"Play": "Start"}})");
    LocalizationManager::OnReloadScripts();
    EXPECT_EQ(Run(LocalizationManager::GetValue("UI", "Play")), "Play") << "reloaded code keeps the packs";
    LocalizationManager::OnSceneLoaded(SceneManager::ActiveScene());
    // OnSceneLoaded gives no task to wait for, so a few frames are run to let the reload finish.
    for (int i = 0; i < 10; ++i) Engine::Frame(1.0 / 30);
    EXPECT_EQ(Run(LocalizationManager::GetValue("UI", "Play")), "Start") << "a loaded scene reloads them";

    EXPECT_FALSE(Object::Create("Gui")->AddComponent<LocalizationGUI>()->AudioPopup("UI", "Play"))
        << "the game offers no clip choice";
    // The semaphore is shared by all packs through a static accessor. Its one slot must be free
    // again after the loads above, or a later waiter would be held up.
    EXPECT_EQ(LanguagePack::semaphoreSlim().CurrentCount(), 1) << "one slot, free";
    EXPECT_EQ(&LanguagePack::semaphoreSlim(), &LanguagePack::semaphoreSlim());
}

TEST_F(LocalizationTest, AStoredLanguageReadsItsOwnFolder) {
    // Must be stored before Init, which is where the language is taken from.
    io::Prefs::SetString("LANGUAGE", "French");
    WriteData("Localization/FR/UI/UI.json", R"({"name": "UI", "entries": {"Play": "Jouer"}})");
    WriteData("Localization/EN/UI/UI.json", R"({"name": "UI", "entries": {"Play": "Play"}})");
    LocalizationManager::Init();
    Run(LocalizationManager::LoadPackage("UI"));
    EXPECT_EQ(LocalizationManager::GetLanguageCode(), "FR");
    EXPECT_EQ(Run(LocalizationManager::GetValue("UI", "Play")), "Jouer");
    // French is the current language, yet the English pack has the package as well, so a load is
    // not limited to the language in use.
    EXPECT_EQ(LocalizationManager::PackOf(ELanguage::English)->GetPackageNames(), std::vector<std::string>{"UI"})
        << "start-up loads into the supported languages";
}

/// Every key that the code asks for with a literal package and key must be in the English packages:
/// a missing key shows blank and logs nothing, so only this check finds it.
TEST(LocalizationContent, EveryKeyTheCodeAsksForIsInThePackages) {
    namespace fs = std::filesystem;
    const fs::path source = HV_SOURCE_DIR;
    // Matches calls whose package and key are both string literals, even with a line break between
    // them: GetValue("System", "Okay") yields System and Okay. Keys built at run time do not match
    // and are outside this check.
    const std::regex call(R"re((?:GetValue|GetKeyValue)\(\s*"([A-Za-z]+)"\s*,\s*"([^"]+)"\s*\))re");
    std::vector<std::string> missing;
    std::map<std::string, Json> packages;
    // The clothes' texts are made with the clothes, into the data folder.
    const char* data = std::getenv("HV_DATA");
    for (auto& name : {"System", "UI", "HumanNames", "Products"}) {
        // Products comes from the folder named by HV_DATA if that is set; otherwise it is looked
        // for beside the other packages in the source tree.
        fs::path folder = std::string(name) == "Products" && data ? fs::path(data) / "Localization/EN"
                                                                  : source / "content/localization/EN";
        auto text = io::Path::ReadFile((folder / name / (std::string(name) + ".json")).string());
        // Stops the test at once, because the text is dereferenced just below and a scan without
        // its packages would report every key as absent.
        ASSERT_TRUE(text) << name << " package is missing";
        auto doc = io::ParseJson(*text);
        ASSERT_TRUE(doc && doc->contains("entries")) << name << " package is malformed";
        EXPECT_EQ((*doc)["name"], name);
        packages[name] = (*doc)["entries"];
    }
    int calls = 0;
    for (auto& entry : fs::recursive_directory_iterator(source / "src")) {
        if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        std::string text = *io::Path::ReadFile(entry.path().string());
        // A default-constructed iterator marks the end of the matches. The iterators refer to
        // text, which must stay alive through the loop.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            std::string package = (*it)[1], key = (*it)[2];
            if (!packages.count(package)) continue; // scene texts and other packages live elsewhere
            ++calls;
            // Absent keys are collected and reported together after the scan, each with its file,
            // so one run shows the whole list.
            if (!packages[package].contains(key))
                missing.push_back(fmt::format("{}: {}/{}", fs::relative(entry.path(), source).string(), package, key));
        }
    }
    EXPECT_TRUE(missing.empty()) << "keys asked for and absent:\n" << ::testing::PrintToString(missing);
    // Puts the number of checked calls in the test report, where a sudden drop would show that the
    // pattern no longer fits the code.
    RecordProperty("calls", calls);
}
