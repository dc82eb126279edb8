/*
 * Loads small chapters written to disk by each test and checks what the scene loader reports and
 * leaves behind. The fixture puts a room and a character rig into an in-memory store that stands
 * in for the asset source, and records each progress step. A test writes the chapter's files,
 * plays the scene to its end, then reads the callback's answer, the steps, the log and the stage
 * instances. The loader's state is static, so scenes and handlers have to be cleared between loads
 * and after each test.
 */
#include "StageFixture.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "books/BooksTypes.h"
#include "engine/render/Light.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "storygraph/StageManager.h"
#include "storygraph/flow/Graph.h"

#include <typeindex>

namespace {

using namespace stage_assets;


// The smallest story with a link: a start node whose single out port leads to the in port of a
// second node. Tests that count nodes expect these two.
const char* SUBPLOT = R"({"Nodes": [
    {"Type": "SubplotShotNode", "Name": "Start", "isStartNode": true, "Components": [], "InPorts": [],
     "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
    {"Type": "SubplotShotNode", "Name": "Next", "Components": [],
     "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}], "OutPorts": []}],
    "Links": [{"outNode": "Start", "outportIndex": 0, "inNode": "Next", "inportIndex": 0}]})";

class SceneLoaderTest : public StageTest {
protected:
    std::vector<std::pair<float, std::string>> myProgress;
    int myListener = 0;

    void SetUp() override {
        StageTest::SetUp();
        RegisterBooksTypes();
        // The address a caller asks for and the path it leads to may differ: "AdultRig" resolves
        // to "Rig", which is the key the store is filled under below.
        std::ofstream(myRoot / "data" / "AssetList.json") << R"({"Assets": [
            {"Address": "Room", "AssetPath": "Room"}, {"Address": "AdultRig", "AssetPath": "Rig"}]})";
        auto room = Object::Create("Room");
        auto sky = Object::Create("Skybox", room);
        // The skies are picked by position, one for each of the eight times of day, so the holder
        // needs all eight; a night scene shows child 5.
        for (int i = 0; i < 8; ++i) Object::Create("Sky" + std::to_string(i), sky);
        auto set = room->AddComponent<Set>();
        set->myCharacterMarks = {Object::Create("Mark", room)};
        auto lighting = room->AddComponent<SetLighting>();
        lighting->myEnvironmentLight = Object::Create("Sun", room)->AddComponent<gfx::Light>();
        lighting->mySkybox = sky;
        Store()["Room"] = Held(room);
        auto rig = Object::Create("Rig");
        rig->AddComponent<Human>();
        Store()["Rig"] = Held(rig);
        AssetLoader::SetResourceSource(&FromStore);
        myListener = SceneLoader::AddProgressCallback(
            [this](float progress, const std::string& what) { myProgress.emplace_back(progress, what); });
    }
    void TearDown() override {
        // The callback writes into this fixture's list, so it is taken off before the scene is
        // cleared and before the fixture goes away.
        SceneLoader::RemoveProgressCallback(myListener);
        SceneLoader::ClearScene();
        // These handlers are static and tests assign lambdas that refer to their own locals, so
        // one left in place would be called with dangling references by a later test.
        SceneLoader::OnSceneLoaded = {};
        SceneLoader::OnSceneCleared = {};
        AssetLoader::SetResourceSource({});
        Store().clear();
        StageTest::TearDown();
    }
    // The files of a complete chapter, keyed by their path inside the chapter. Only the set file
    // varies between tests; the cast, the story and the loading text are fixed, so a test that
    // needs another fault replaces or erases an entry in the result.
    static Files Chapter0(const std::string& subset) {
        return {{"SN0000/Subset.json", subset},
                {"SN0000/Subhuman.json", R"({"Humans": [{"Id": "Clerk", "Name": "Mrs Pell"}]})"},
                {"SN0000/Subplot.json", SUBPLOT},
                {"SN0000/EN/Subtext.json",
                 R"({"entries": {"SubsetLoadText": {"Male": "Into the shop", "Female": "", "Nonbinary": ""}}})"}};
    }
    /// Plays the scene and answers what the callback said (-1: not called).
    int Play(const SceneInfo& scene) {
        // Starting at -1 keeps "never answered" apart from a failed load (0) and a good one (1). A
        // second answer to the same load counts as a failure too.
        int said = -1, calls = 0;
        Run(SceneLoader::PlayScene(scene, [&](bool ok) {
            said = ok;
            ++calls;
        }));
        EXPECT_LE(calls, 1);
        return said;
    }
    std::vector<float> Steps() const {
        std::vector<float> out;
        for (auto& [p, what] : myProgress) out.push_back(p);
        return out;
    }
};

} // namespace

TEST_F(SceneLoaderTest, AChapterPlaysFromItsFolderAndFromItsArchiveAlike) {
    const std::string subset = R"({"SetName": "Room", "TimeOfDay": "Night", "PlayerOutfit": "SceneOutfit",
        "PlayerSceneOutfit": {"Id": "party", "Top": "Tee01"},
        "LoverSceneOutfit": [{"Type": "SubsetConfig+SceneOutfit", "Id": "Lover1", "OnePiece": "Gown01"}]})";
    for (SceneInfo::FileLocation location : {SceneInfo::FileLocation::LOCAL, SceneInfo::FileLocation::CACHED}) {
        SceneInfo scene = Chapter(location);
        if (location == SceneInfo::FileLocation::LOCAL) WriteFolder(scene, Chapter0(subset));
        else WriteZip(scene, Chapter0(subset));
        // Steps and log lines pile up across loads, so both are emptied to make the exact counts
        // below belong to this pass alone.
        myProgress.clear();
        myLog.clear();
        bool loadedEvent = false;
        SceneLoader::OnSceneLoaded = [&](bool ok) { loadedEvent = ok; };
        EXPECT_EQ(Play(scene), 1);
        EXPECT_TRUE(loadedEvent);
        EXPECT_EQ(Steps(), (std::vector<float>{0, 5, 10, 15, 20, 25, 30, 90}));
        EXPECT_EQ(myProgress.back().second, "Done");
        EXPECT_EQ(Logged("[StageManager] [StartGraphs] Starting graphs"), 1);
        EXPECT_EQ(SceneLoader::CurrentSceneInfo(), scene);
        EXPECT_EQ(SceneLoader::GetBookID(), "SR0000BK0000");
        EXPECT_EQ(Subset::Instance()->GetLoadingText(), "Into the shop");
        // "Night" in the set file is the sixth time of day, so the sixth sky, child 5, must be the
        // active one.
        EXPECT_TRUE(Subset::Instance()->GetSet()->GetObject().Find("Skybox")->Child(5).ActiveSelf());

        Ref<Subhuman> cast = Subhuman::Instance();
        // The player and the lover are not in the cast file; they are added after its entries, the
        // lover under the id from the set file.
        EXPECT_EQ(cast->GetHumanIds(), (std::vector<std::string>{"Clerk", "Player", "Lover1"}));
        Ref<Human> player = cast->GetPlayer();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->GetActiveConfigRef()->Top, "Tee01");
        // The scene outfit names only a top, and naming a top rules out a one-piece, so the empty
        // field becomes "OnePieceNone".
        EXPECT_EQ(player->GetActiveConfigRef()->OnePiece, "OnePieceNone");
        EXPECT_TRUE(player->GetOutfit(Human::CACHED_OUTFIT)); // the book's cached outfit stays at hand
        Ref<Human> lover = cast->GetHuman("Lover1");
        ASSERT_TRUE(lover);
        EXPECT_TRUE(lover->GetActiveConfigRef()->IsLover);
        EXPECT_EQ(lover->GetActiveConfigRef()->OnePiece, "Gown01");

        Ref<Flow::Graph> graph = Subplot::Instance()->Graph();
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->GetNodes().size(), 2u);
        int running = 0;
        // Empty slots may remain in the list, so only live graphs are counted, each adding 1.
        for (auto& g : StageManager::Instance()->GetRuntimeGraphs()) running += bool(g);
        EXPECT_EQ(running, 1);

        int cleared = 0;
        // Set only after the load, so the count covers this one call of ClearScene.
        SceneLoader::OnSceneCleared = [&] { ++cleared; };
        SceneLoader::ClearScene();
        EXPECT_EQ(cleared, 1);
        // Both handlers refer to locals of this loop pass and must be dropped before it ends.
        SceneLoader::OnSceneCleared = {};
        SceneLoader::OnSceneLoaded = {};
        EXPECT_TRUE(SceneLoader::CurrentSceneInfo().IsEmpty());
        // The location goes back to LOCAL even after the pass that played from the archive, so
        // nothing of the last scene remains in the info.
        EXPECT_EQ(SceneLoader::CurrentSceneInfo().location, SceneInfo::FileLocation::LOCAL);
        EXPECT_EQ(SceneLoader::GetBookID(), "");
        // The stage instances are looked for only after another frame, which gives destruction
        // that is put off to a frame its turn.
        Engine::Frame(1.0 / 30);
        EXPECT_FALSE(Subset::Instance());
        EXPECT_FALSE(Subhuman::Instance());
        EXPECT_FALSE(Subplot::Instance());
        // The running copy of the graph went with the scene's content.
        for (auto& g : StageManager::Instance()->GetRuntimeGraphs()) EXPECT_FALSE(g);
    }
}

TEST_F(SceneLoaderTest, ASceneWithoutASetFileReturnsFalseAndStartsNoStory) {
    Engine::SetPlaying(true);
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    Files files = Chapter0("");
    // Erased rather than left empty, so the case is a missing file and not an unreadable one.
    files.erase("SN0000/Subset.json");
    WriteFolder(scene, files);
    EXPECT_EQ(Play(scene), 0);
    EXPECT_EQ(Logged("No set name specified."), 1);
    // The load stops after step 5, and the callback is still called, with false.
    EXPECT_EQ(Steps(), (std::vector<float>{0, 5}));
    EXPECT_FALSE(Subplot::Instance());
    // The scene is still the current one until the shell clears it.
    EXPECT_EQ(SceneLoader::CurrentSceneInfo(), scene);
    Engine::SetPlaying(false);
}

TEST_F(SceneLoaderTest, RecoverableFaultsReportAnErrorAndTheLoadGoesOn) {
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    // An unknown set and a player outfit option past the three.
    WriteFolder(scene, Chapter0(R"({"SetName": "Nowhere", "PlayerOutfit": 3})"));
    EXPECT_EQ(Play(scene), 1);
    EXPECT_EQ(Logged("invalid InitialPlayerOutfit option"), 1);
    // This load reports 100 between 15 and 20, which a faultless load does not. A listener must
    // therefore neither expect rising numbers nor take 100 for the end; the last step is still 90.
    EXPECT_EQ(Steps(), (std::vector<float>{0, 5, 10, 15, 100, 20, 25, 30, 90}));
    // A set counts as loaded even when its name is unknown, so this flag does not promise that
    // there are character marks to stand on.
    EXPECT_TRUE(Subset::Instance()->IsSetLoaded());
    EXPECT_FALSE(Subset::Instance()->GetCharacterMarks());
}

TEST_F(SceneLoaderTest, BrokenChaptersFailTheLoadWithoutACrash) {
    // A row's files are laid over a good chapter, so each row breaks one thing. A row with a scene
    // of its own writes no files and is played as it is.
    struct Row {
        const char* what;
        Files files;
        SceneInfo scene;
    } rows[] = {
        {"a story file that is not JSON", {{"SN0000/Subplot.json", "{\"Nodes\": [oops"}}, {}},
        {"a node class that is no node",
         {{"SN0000/Subplot.json", R"({"Nodes": [{"Type": "Subset", "Name": "x"}]})"}},
         {}},
        {"an unreadable set file", {{"SN0000/Subset.json", "[1, 2"}}, {}},
        {"a lover the loader cannot build",
         {{"SN0000/Subset.json", R"({"SetName": "Room", "LoverSceneOutfit": [
            {"Type": "SubsetConfig+SceneOutfit", "Id": "None"}]})"}},
         {}},
        {"identifiers that climb out of the cache",
         {},
         SceneInfo("SR0000", "..", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED)},
    };
    for (Row& r : rows) {
        SceneLoader::ClearScene();
        Engine::Frame(1.0 / 30);
        SceneInfo scene = r.scene.IsEmpty() ? Chapter(SceneInfo::FileLocation::LOCAL) : r.scene;
        if (r.scene.IsEmpty()) {
            // The book's folder is removed first, so no file of an earlier row can affect this
            // one.
            std::filesystem::remove_all(scene.GetBookPath(true));
            Files files = Chapter0(R"({"SetName": "Room"})");
            for (auto& [path, text] : r.files) files[path] = text;
            WriteFolder(scene, files);
        }
        myProgress.clear();
        myLog.clear();
        // 0 and not -1: the caller must be told of the failure. How far a broken load gets differs
        // by fault, so the checks ask only that it never reaches 90 and never starts a graph.
        EXPECT_EQ(Play(scene), 0) << r.what;
        std::vector<float> steps = Steps();
        EXPECT_TRUE(std::find(steps.begin(), steps.end(), 90.f) == steps.end()) << r.what;
        EXPECT_EQ(Logged("[StageManager] [StartGraphs]"), 0) << r.what;
    }
}

TEST_F(SceneLoaderTest, ThePlayerStartsInTheOutfitTheSceneAsksFor) {
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    auto book = Run(BookManager::GetBook(scene));
    ASSERT_TRUE(book);
    // Each source gets a top of its own, so the top the player wears tells which outfit was used.
    book->GetPlayerCachedOutfit()->SetTop("TopCached");
    book->GetPlayerLastSceneOutfit()->SetTop("TopLastScene");
    struct Row {
        const char* option;
        const char *top, *active;
    } rows[] = {{"CachedOutfit", "TopCached", "cachedoutfit"},
                {"LastSceneOutfit", "TopLastScene", "lastsceneoutfit"},
                {"SceneOutfit", "TopOfTheScene", "party"}};
    for (const Row& r : rows) {
        SceneLoader::ClearScene();
        Engine::Frame(1.0 / 30);
        // The scene outfit is in the file for every option, so the first two rows also show that
        // it is ignored unless asked for. The option is spliced in as a JSON string.
        WriteFolder(scene, Chapter0(std::string(R"({"SetName": "Room", "PlayerOutfit": ")") + r.option +
                                    R"(", "PlayerSceneOutfit": {"Id": "party", "Top": "TopOfTheScene"}})"));
        ASSERT_EQ(Play(scene), 1) << r.option;
        Ref<Human> player = Subhuman::Instance()->GetPlayer();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->GetActiveConfigRef()->Top, r.top) << r.option;
        ASSERT_TRUE(player->ActiveOutfit());
        EXPECT_EQ(player->ActiveOutfit()->ArchiveId(), r.active) << r.option;
        EXPECT_TRUE(player->GetOutfit(Human::CACHED_OUTFIT)) << r.option;
    }
}

TEST_F(SceneLoaderTest, ACastEntryNamedLikeThePlayerOrALoverNeverTakesTheirPlace) {
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    auto book = Run(BookManager::GetBook(scene));
    ASSERT_TRUE(book);
    book->GetPlayerHumanConfig()->Name = "Ada";
    Files files = Chapter0(R"({"SetName": "Room",
        "LoverSceneOutfit": [{"Type": "SubsetConfig+SceneOutfit", "Id": "Lover1"}]})");
    // No flags: only their ids say whose place they would take.
    files["SN0000/Subhuman.json"] = R"({"Humans": [{"Id": "Clerk", "Name": "Mrs Pell"},
        {"Id": "Player", "Name": "Impostor", "Top": "Tee01"}, {"Id": "Lover1", "Name": "Double"}]})";
    WriteFolder(scene, files);
    ASSERT_EQ(Play(scene), 1);
    Ref<Subhuman> cast = Subhuman::Instance();
    // Each id appears once: the two clashing entries of the cast file are dropped, and the real
    // player and lover follow the clerk.
    EXPECT_EQ(cast->GetHumanIds(), (std::vector<std::string>{"Clerk", "Player", "Lover1"}));
    EXPECT_EQ(cast->GetPlayerName(), "Ada");
    // The configuration is the book's own object, not a copy with equal values.
    EXPECT_EQ(cast->GetCachedHumanConfig("Player"), book->GetPlayerHumanConfig());
    ASSERT_TRUE(cast->GetHuman("Lover1"));
    EXPECT_TRUE(cast->GetHuman("Lover1")->GetActiveConfigRef()->IsLover);
    EXPECT_NE(cast->GetHuman("Lover1")->GetActiveConfigRef()->Name, "Double");
    // One line for each refused entry. The zero below shows that they were turned away before
    // being added, not found to be duplicates later.
    EXPECT_EQ(Logged("of the player or a lover in subhuman.json"), 2);
    EXPECT_EQ(Logged("has already been added"), 0);
}
