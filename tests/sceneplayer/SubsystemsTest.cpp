/*
 * Runs the parts that make up a played scene (its set, characters, story graph and texts) against
 * small chapters that the tests write to disk. The fixture lists a few assets and serves them from
 * templates built in code, so no forged data is needed. A subsystem reads its scene's files while
 * it is created, so tests that walk through a table rewrite the chapter, destroy the old
 * subsystems and create new ones for each row. Texts must be loaded before the subsystem that
 * hands them out is created or preloaded.
 */
#include "StageFixture.h"

#include "engine/render/Light.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/localization/LanguagePack.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "sceneplayer/Subtext.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/Node.h"

#include <typeindex>

namespace {

using namespace stage_assets;


// Builds a room template. The time of day picks one child of Skybox and one of Cards by index,
// hence the numbered children: the tests expect Noon to show Sky2 and Card0, and Night to show
// Sky5 and Card3. Without lit the room has a Set but no SetLighting, which makes loading it fail
// after it has been placed.
std::shared_ptr<TemplateAsset> SetRoot(bool lit) {
    auto root = Object::Create("Room");
    auto sky = Object::Create("Skybox", root);
    for (int i = 0; i < 8; ++i) Object::Create("Sky" + std::to_string(i), sky);
    auto cards = Object::Create("Cards", root);
    for (int i = 0; i < 4; ++i) Object::Create("Card" + std::to_string(i), cards);
    auto set = root->AddComponent<Set>();
    // Both kinds of room get a mark, so a test can use GetCharacterMarks to tell whether a room
    // was placed, even when LoadSet returned false.
    set->myCharacterMarks = {Object::Create("Mark", root)};
    if (lit) {
        auto lighting = root->AddComponent<SetLighting>();
        lighting->myEnvironmentLight = Object::Create("Sun", root)->AddComponent<gfx::Light>();
        lighting->mySkybox = sky;
        lighting->myBackgroundCard = cards;
    }
    return Held(root);
}

/// Shows scene text; counts what it was handed.
class Caption : public Component, public SubtextObject {
public:
    // Holds the very entry that was handed over, not a copy, so a test can also change the text
    // through it.
    std::shared_ptr<Entry> text;
    void SetSubtext(std::shared_ptr<Entry> variants) override { text = std::move(variants); }
    // Texts are looked up by object name: a caption on the object "Hello" asks for the entry
    // "Hello".
    std::string SubtextID() const override { return GetObject().Name(); }
};

class SubsystemTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The address is the name a set file or character asks for, and the path is the key into
        // Store. The two differ for the character template, where AdultRig leads to Rig.
        std::ofstream(myRoot / "data" / "AssetList.json") << R"({"Assets": [
            {"Address": "Room", "AssetPath": "Room"}, {"Address": "Bare", "AssetPath": "Bare"},
            {"Address": "Loose", "AssetPath": "Loose"},
            {"Address": "AdultRig", "AssetPath": "Rig"}]})";
        Store()["Room"] = SetRoot(true);
        Store()["Bare"] = SetRoot(false);
        // Loose has lighting but no Set component, so loading it fails with nothing placed.
        auto loose = Object::Create("Loose");
        loose->AddComponent<SetLighting>()->myEnvironmentLight =
            Object::Create("Sun", loose)->AddComponent<gfx::Light>();
        Store()["Loose"] = Held(loose);
        auto rig = Object::Create("Rig");
        // The Human sits on a child of the template, not on its root.
        Object::Create("Body", rig)->AddComponent<Human>();
        Store()["Rig"] = Held(rig);
        AssetLoader::SetResourceSource(&FromStore);
        // Runs last, when the asset list is on disk and the source is installed.
        Run(AssetLoader::MakeValid());
    }
    // The store is static and would outlive the test. Its templates hold scene objects, so they
    // are dropped before the base class shuts the engine down.
    void TearDown() override {
        AssetLoader::SetResourceSource({});
        Store().clear();
        StageTest::TearDown();
    }
    // The callers run no frame between this and the next Create. While the engine is playing, a
    // destroyed subsystem remains the instance until the frame ends, so a test in play mode has to
    // run a frame first. Loaded texts are not touched here; tests that need them call
    // Subtext::Load again.
    static void ClearSubsystems() {
        Subset::Destroy();
        Subhuman::Destroy();
        Subplot::Destroy();
    }
    // The name and time are pasted in unescaped, so they must not contain quotes or backslashes.
    static std::string SetFile(const std::string& name, const std::string& time = "Dawn") {
        return R"({"SetName": ")" + name + R"(", "TimeOfDay": ")" + time + R"("})";
    }
    // Takes the inside of the entries object, without its outer braces. An empty string gives a
    // file with no entries.
    static std::string Texts(const std::string& entries) {
        return R"({"name": "Subtext", "entries": {)" + entries + "}}";
    }
};

} // namespace

TEST_F(SubsystemTest, InstanceFindsAPlacedSubsystemAndDestroyWaitsForTheFrameEnd) {
    EXPECT_FALSE(Subset::Instance());
    Subset::Destroy(); // nothing to destroy
    // A subsystem added to an object by hand is found as the instance too, without going through
    // Create.
    auto placed = Object::Create("Placed")->AddComponent<Subset>();
    EXPECT_EQ(Subset::Instance(), placed);
    // The delay until the frame's end is checked in play mode, which is switched off again below.
    Engine::SetPlaying(true);
    Subset::Destroy();
    EXPECT_EQ(Subset::Instance(), placed);
    Engine::Frame(1.0 / 30);
    EXPECT_FALSE(Subset::Instance());
    Engine::SetPlaying(false);

    auto made = Run(Subsystem<Subhuman>::Create());
    ASSERT_TRUE(made);
    // Create makes an object of its own and names it after the subsystem.
    EXPECT_EQ(made->GetObject().Name(), "Subhuman");
    EXPECT_EQ(Subhuman::Instance(), made);
}

TEST_F(SubsystemTest, ArchivesAreReadOnlyForDownloadedChaptersThatHaveOne) {
    struct Row {
        SceneInfo::FileLocation location;
        bool zip, corrupt;
        const char* expected;
    } rows[] = {
        {SceneInfo::FileLocation::LOCAL, true, false, "FromFolder"},
        {SceneInfo::FileLocation::CACHED, true, false, "FromZip"},
        {SceneInfo::FileLocation::CACHED, true, true, "FromFolder"},
        {SceneInfo::FileLocation::CACHED, false, false, "FromFolder"},
        {SceneInfo::FileLocation::NONE, true, false, "FromZip"},
    };
    // The folder and the archive name different sets, so the name that arrives tells which one was
    // read. A LOCAL chapter ignores the archive beside it, CACHED and NONE prefer it, and a
    // missing or unreadable archive falls back to the folder.
    for (const Row& r : rows) {
        SceneInfo scene = Chapter(r.location);
        // Clears the previous row's archive as well as its folder; a leftover archive would spoil
        // the row that expects none.
        std::filesystem::remove_all(scene.GetBookPath(true));
        WriteFolder(scene, {{"SN0000/Subset.json", SetFile("FromFolder")}});
        // Tested before zip, because the corrupt row has both flags set.
        if (r.corrupt) {
            std::ofstream(scene.GetChapterPath(true) + ".zip") << "not a zip";
        } else if (r.zip) {
            WriteZip(scene, {{"SN0000/Subset.json", SetFile("FromZip")}});
        }
        ClearSubsystems();
        auto subset = Run(Subsystem<Subset>::Create(scene));
        ASSERT_TRUE(subset);
        EXPECT_EQ(subset->GetName(), r.expected) << int(r.location) << r.zip << r.corrupt;
    }
    // Only the corrupt archive is logged. The CACHED row without an archive falls back silently.
    EXPECT_EQ(Logged("[Utils] [OpenZip]"), 1);
}

TEST_F(SubsystemTest, SetsLoadLightAndRefuse) {
    // The result and the placing are separate outcomes. An unknown set returns true with nothing
    // placed, while Bare returns false although its room is in the scene.
    struct Row {
        const char* file; // none: no Subset.json
        bool result, placed;
        const char* log;
    } rows[] = {
        {nullptr, false, false, "No set name specified."},
        {R"({"TimeOfDay": "Noon"})", false, false, "No set name specified."},
        {R"({"SetName": "Unknown"})", true, false, "Unknown is not found in asset list!"},
        {R"({"SetName": "Bare"})", false, true, "The set 'Bare' is missing or could not be loaded."},
        {R"({"SetName": "Loose"})", false, false, "The set 'Loose' is missing or could not be loaded."},
        {R"({"SetName": "Room", "TimeOfDay": "night"})", true, true, "Loading set 'Room'"},
    };
    for (const Row& r : rows) {
        SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
        std::filesystem::remove_all(scene.GetBookPath(true));
        if (r.file) WriteFolder(scene, {{"SN0000/Subset.json", r.file}});
        ClearSubsystems();
        // Rows share messages, such as the first two, so the log has to start empty for the count
        // of one to hold.
        myLog.clear();
        auto subset = Run(Subsystem<Subset>::Create(scene));
        // A config exists even when the scene has no Subset.json.
        ASSERT_TRUE(subset->Config());
        EXPECT_EQ(Run(subset->LoadSet()), r.result) << (r.file ? r.file : "none");
        EXPECT_EQ(subset->IsSetLoaded(), r.result);
        EXPECT_EQ(Logged(r.log), 1) << r.log;
        EXPECT_EQ(subset->GetCharacterMarks() != nullptr, r.placed);
        // Only the Room row goes further, since the checks below need a set that is both loaded
        // and placed.
        if (!r.result || !r.placed) continue;
        const Object& room = subset->GetSet()->GetObject();
        EXPECT_EQ(room.Parent(), &subset->GetObject());
        EXPECT_TRUE(room.Find("Skybox")->Child(5).ActiveSelf());
        EXPECT_FALSE(room.Find("Skybox")->Child(0).ActiveSelf());
        EXPECT_TRUE(room.Find("Cards")->Child(3).ActiveSelf());
        // The file says "night" in lower case, and the time still reads back as "Night".
        EXPECT_EQ(subset->GetTimeOfDay(), "Night");
        // Another time, then back to the configured one.
        subset->SetTime(ETimeOfDay::Noon, false);
        EXPECT_TRUE(room.Find("Skybox")->Child(2).ActiveSelf());
        EXPECT_TRUE(room.Find("Cards")->Child(0).ActiveSelf());
        // SetTime(Noon, false) left the configured time as it was, so reapplying brings back Night
        // and its Sky5.
        subset->ReapplyTime();
        EXPECT_TRUE(room.Find("Skybox")->Child(5).ActiveSelf());
        // A second set replaces the first.
        Run(subset->LoadSet());
        // One child means the first room is gone; a room left behind would make it two.
        EXPECT_EQ(subset->GetObject().ChildCount(), 1u);
    }
}

TEST_F(SubsystemTest, TheLoadingLineComesFromTheSceneTexts) {
    struct Row {
        const char* texts; // none: no file
        const char* line;
    } rows[] = {
        {R"("SubsetLoadText": {"Male": "Off we go", "Female": "Off she goes", "Nonbinary": "Off they go"})",
         "Off we go"},
        {R"("SubsetLoadText": {"Male": "Off we go", "Female": "Off she goes"})", ""},
        {nullptr, ""},
    };
    // The first row yields its Male text. The second lacks the Nonbinary variant and gives an
    // empty line although its Male text is there, just as a missing file does.
    for (const Row& r : rows) {
        SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
        std::filesystem::remove_all(scene.GetBookPath(true));
        Files files{{"SN0000/Subset.json", SetFile("Room")}};
        if (r.texts) files["SN0000/EN/Subtext.json"] = Texts(r.texts);
        WriteFolder(scene, files);
        ClearSubsystems();
        // Has to come before the Subset is created, because the loading line is fetched during
        // that creation.
        Run(Subtext::Load(scene));
        auto subset = Run(Subsystem<Subset>::Create(scene));
        EXPECT_EQ(subset->GetLoadingText(), r.line); // handed out within the creation
        ASSERT_TRUE(subset->Config()->LoadingText);
        // The entry has three variants in every row, even when the scene has no text for it.
        EXPECT_EQ(subset->Config()->LoadingText->Count(), 3u);
    }
}

TEST_F(SubsystemTest, SceneTextsReachTheGraphFromAFolderOrAnArchive) {
    const std::string texts = Texts(R"("Hello": {"Male": "Hi, sir", "Female": "Hi, madam", "Nonbinary": "Hi"})");
    struct Row {
        SceneInfo::FileLocation location;
        bool zip;
        const char* expected;
    } rows[] = {{SceneInfo::FileLocation::CACHED, true, "Hi from the zip"},
                {SceneInfo::FileLocation::CACHED, false, "Hi, sir"},
                {SceneInfo::FileLocation::LOCAL, true, "Hi, sir"}};
    // The folder always holds "Hi, sir", so only a row that really reads the archive can show "Hi
    // from the zip". The last row has an archive too, but a LOCAL chapter does not use it.
    for (const Row& r : rows) {
        SceneInfo scene = Chapter(r.location);
        std::filesystem::remove_all(scene.GetBookPath(true));
        WriteFolder(scene, {{"SN0000/EN/Subtext.json", texts}});
        if (r.zip)
            WriteZip(scene, {{"SN0000/EN/Subtext.json",
                              Texts(R"("Hello": {"Male": "Hi from the zip", "Female": "", "Nonbinary": ""})")}});
        ClearSubsystems();
        Run(Subtext::Load(scene));
        auto subplot = Run(Subsystem<Subplot>::Create(scene));
        Ref<Flow::Graph> graph = subplot->Graph();
        ASSERT_TRUE(graph);
        auto hello = Object::Create("Hello", graph->ObjectRef());
        graph->AddNode(hello->AddComponent<Flow::Node>());
        // This caption sits on a child of the node's object, which checks that texts also reach
        // objects below a node. Its name has no entry in the file.
        auto inside = Object::Create("Unwritten", hello)->AddComponent<Caption>();
        auto line = hello->AddComponent<Caption>();
        // The captions must be in the graph by now, since this call hands out the texts.
        subplot->PreLoad(scene);
        ASSERT_TRUE(line->text);
        EXPECT_EQ(*line->text->Find("Male"), r.expected);
        // A text the file lacks is an empty entry, kept in the package from then on.
        ASSERT_TRUE(inside->text);
        EXPECT_EQ(inside->text->Count(), 3u);
        EXPECT_EQ(*inside->text->Find("Female"), "");
        // The lookup for "Unwritten" added the key to the English package, although the file never
        // had it.
        EXPECT_TRUE(Run(Subtext::PackOf(ELanguage::English)->HasKey(Subtext::PACKAGE_NAME, "Unwritten")));
    }
}

TEST_F(SubsystemTest, SavingTheStoryLeavesTheSceneTextsAlone) {
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    std::filesystem::remove_all(scene.GetBookPath(true));
    const std::string texts = Texts(R"("Hello": {"Male": "Hi", "Female": "Hi", "Nonbinary": "Hi"})");
    WriteFolder(scene, {{"SN0000/EN/Subtext.json", texts}});
    ClearSubsystems();
    Run(Subtext::Load(scene));
    auto subplot = Run(Subsystem<Subplot>::Create(scene));
    Ref<Flow::Graph> graph = subplot->Graph();
    auto hello = Object::Create("Hello", graph->ObjectRef());
    graph->AddNode(hello->AddComponent<Flow::Node>());
    auto line = hello->AddComponent<Caption>();
    subplot->PreLoad(scene);
    // Changes the entry in memory only. If saving the story also wrote the texts, this change
    // would show up in the file compared at the end.
    line->text->Set("Male", "Changed on stage");

    const std::string folder = scene.GetScenePath(true);
    // The story file goes into the scene folder, one level above the EN folder with the texts.
    subplot->Save(folder + "/Subplot.json");
    std::ifstream saved(folder + "/Subplot.json");
    std::string story((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(story.find("\"Hello\""), std::string::npos);
    std::ifstream kept(folder + "/EN/Subtext.json");
    // Compares the whole file as text, so even a rewrite with the same entries but other spacing
    // would fail.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), texts);
}

TEST_F(SubsystemTest, CharacterFilesGiveTheSupportingCast) {
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    WriteFolder(scene, {{"SN0000/Subhuman.json", R"({"Humans": [
        {"Id": "Shopkeeper", "Name": "Mrs Pell"},
        {"Id": "Player", "Name": "Sneak", "IsPlayer": true},
        {"Id": "Lover1", "Name": "Sneak", "IsLover": true},
        {"Id": "Shopkeeper", "Name": "Twin"},
        {"Id": "Porter", "Name": "Jem"}]})"}});
    auto subhuman = Run(Subsystem<Subhuman>::Create(scene));
    // Five records leave two characters. Those flagged as player or lover are skipped with a log
    // line, and of the two Shopkeepers the first stays, so "Twin" is dropped.
    EXPECT_EQ(subhuman->GetHumanIds(), (std::vector<std::string>{"Shopkeeper", "Porter"}));
    EXPECT_EQ(subhuman->GetHumanNames(), (std::vector<std::string>{"Mrs Pell", "Jem"}));
    EXPECT_EQ(Logged("IsPlayer set to true"), 1);
    EXPECT_EQ(Logged("IsLover set to true"), 1);
    EXPECT_EQ(Logged("A HumanConfig with the same Id (Shopkeeper) has already been added!"), 1);
    // The skipped record's name "Sneak" does not become the player's name.
    EXPECT_EQ(subhuman->GetPlayerName(), "Player");
    auto same = subhuman->GetCachedHumanConfig("Porter");
    // Adding the same record again gives a different message from adding another record with a
    // used Id.
    subhuman->AddHumanConfig(same);
    EXPECT_EQ(Logged("HumanConfig has already been added!"), 1);

    ClearSubsystems();
    // No files were written for SN0001. A missing character file gives an empty cast and one log
    // line, whereas the malformed file below makes Create throw.
    auto none = Run(Subsystem<Subhuman>::Create(Chapter(SceneInfo::FileLocation::LOCAL, "SN0001")));
    EXPECT_TRUE(none->GetHumanIds().empty());
    EXPECT_EQ(Logged("Failed to find subhuman file in zipArchive for scene SR0000/BK0000/CH0000/SN0001"), 1);

    ClearSubsystems();
    WriteFolder(scene, {{"SN0000/Subhuman.json", "{\"Humans\": [oops"}});
    EXPECT_ANY_THROW(Run(Subsystem<Subhuman>::Create(scene)));
}

TEST_F(SubsystemTest, CharactersAreBuiltHiddenAndCheckedOutAndIn) {
    // Created without a scene, so the cast consists only of the configs added here.
    auto subhuman = Run(Subsystem<Subhuman>::Create());
    for (const char* id : {"Player", "Lover1"}) {
        auto c = std::make_shared<HumanConfig>();
        c->Init(id);
        c->PropName(std::string(id) + " Name");
        c->PropIsLover(std::string(id) == "Lover1");
        subhuman->AddHumanConfig(c);
    }
    Run(subhuman->InstantiateHumans());
    EXPECT_EQ(Logged("Finished instantiating humans"), 1);
    Ref<Human> player = subhuman->GetPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetObject().Name(), "Player Name");
    // The template keeps its Human one level below the root, yet the built character's object
    // hangs directly under the subsystem.
    EXPECT_EQ(player->GetObject().Parent(), &subhuman->GetObject());
    // Characters stay inactive after being built.
    EXPECT_FALSE(player->GetObject().ActiveSelf());
    EXPECT_EQ(player->GetActiveConfigRef(), subhuman->GetCachedHumanConfig("Player")); // one shared record
    EXPECT_EQ(subhuman->GetLoverIds(), (std::vector<std::string>{"Lover1"}));
    EXPECT_EQ(subhuman->GetHumanConfigs().size(), 2u);

    EXPECT_EQ(subhuman->CheckoutHuman("Lover1"), subhuman->GetHuman("Lover1"));
    EXPECT_TRUE(subhuman->IsHumanCheckedOut("Lover1"));
    subhuman->CheckinHuman("Lover1");
    EXPECT_FALSE(subhuman->IsHumanCheckedOut("Lover1"));

    // Emptied so that the next check proves that asking for an unknown or empty id logs nothing.
    myLog.clear();
    EXPECT_FALSE(subhuman->GetHuman("None"));
    EXPECT_FALSE(subhuman->GetHuman(""));
    EXPECT_TRUE(myLog.empty());
    // Building a character twice is refused: the call yields no character and logs the reason.
    EXPECT_FALSE(Run(subhuman->InstantiateHuman("Player")));
    EXPECT_EQ(Logged("[InstantiateHumanCor] human Player was already instantiated!"), 1);
    EXPECT_FALSE(Run(subhuman->InstantiateHuman("None")));
    EXPECT_FALSE(subhuman->CheckoutHuman("Ghost"));
    EXPECT_EQ(Logged("human 'Ghost' was never instantiated!"), 1);
    subhuman->CheckinHuman("");
    EXPECT_EQ(Logged("[CheckinHuman] '' is invalid"), 1);
    EXPECT_FALSE(subhuman->IsHumanCheckedOut("Ghost"));

    // Removes the built characters but keeps both configs, so InstantiateHumans can be called
    // again below.
    subhuman->ClearHumans();
    EXPECT_EQ(subhuman->GetHumanIds().size(), 2u);
    EXPECT_FALSE(subhuman->HumanInstanceExists("Player"));

    // Without a template every build fails, and the group still finishes.
    Store().erase("Rig");
    myLog.clear();
    // Run returns even though neither character can be built, and the failure is logged once for
    // the group, not once per character.
    Run(subhuman->InstantiateHumans());
    EXPECT_EQ(Logged("Failed to instantiate humans"), 1);
    EXPECT_FALSE(subhuman->HumanInstanceExists("Player"));
}
