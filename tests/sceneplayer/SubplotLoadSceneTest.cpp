/*
 * Checks how a finished scene hands the story to the next one: the component on the end node
 * either moves the book's progress on and asks for the book player, or reports one failure and
 * leaves the progress alone. The fixture puts the story in SN0001 with the book at scene 1, builds
 * a one-node graph from JSON and records both outcomes through hooks. The first test lets the
 * graph reach the hand-over through frames, while the others call OnBookReady directly.
 */
#include "StageFixture.h"
#include "books/Book.h"
#include "books/BookManager.h"
#include "books/BooksTypes.h"
#include "engine/io/Json.h"
#include "sceneplayer/story/SubplotLoadSceneNodeComponent.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"

namespace {

class SubplotLoadSceneTest : public StageTest {
protected:
    Ref<SubplotGraph> graph;
    Ref<SubplotLoadSceneNodeComponent> handOver;
    std::shared_ptr<Book> book;
    std::vector<std::string> failures;
    std::vector<std::pair<std::string, std::string>> loads; // scene, loading picture
    int failHook = 0, loadHook = 0;

    // The base set-up has to run first, because it registers the node types, points the folders at
    // this test's own directory and loads the scene in which the graph's object is created.
    void SetUp() override {
        StageTest::SetUp();
        RegisterBooksTypes();
        // The current scene supplies the series, book and chapter, and the component only names
        // the scene. SN0002 therefore becomes SR0000/BK0000/CH0000/SN0002.
        CurrentScene::Set(Chapter(SceneInfo::FileLocation::LOCAL, "SN0001"));
        graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
        SubplotLoader::Build(*graph, Json::parse(R"({"Nodes": [{"Type": "SubplotEndSceneNode", "Name": "Bye",
            "isStartNode": true, "Components": [{"Type": "SubplotLoadSceneNodeComponent", "mySceneToLoad": "SN0002"}],
            "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}]}]})"));
        graph->PreLoad();
        // The JSON above holds a single node, so index 0 is the one that carries the component.
        handOver = graph->GetNodes()[0]->GetObject().GetComponent<SubplotLoadSceneNodeComponent>();
        book = std::make_shared<Book>();
        BookRecord record;
        // The id is the series id followed directly by the book id.
        record.Set("id", std::string("SR0000BK0000"));
        record.Set("series_id", std::string("SR0000"));
        record.Set("book_id", std::string("BK0000"));
        book->SetFromOnline(record);
        // Progress starts at 1 to match SN0001. A successful hand-over makes it 2, so a 1
        // afterwards means it was not touched.
        book->SetCurrentScene(1);
        failHook = SubplotLoadSceneNodeComponent::OnHandOverFailed().Add(
            [this](const std::string& why) { failures.push_back(why); });
        loadHook = BookManager::OnLoadBookPlayer().Add(
            [this](const SceneInfo& at, const std::string& picture) { loads.emplace_back(at.ToString(), picture); });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be removed before it is destroyed.
        SubplotLoadSceneNodeComponent::OnHandOverFailed().Remove(failHook);
        BookManager::OnLoadBookPlayer().Remove(loadHook);
        CurrentScene::Clear();
        StageTest::TearDown();
    }
};

TEST_F(SubplotLoadSceneTest, HandsTheStoryToTheNextSceneAndEndsTheGraph) {
    WriteFolder(Chapter(SceneInfo::FileLocation::LOCAL), {{"SN0002/Subset.json", R"({"SetName": "Moor"})"}});
    graph->StartGraph();
    // The hand-over may need several frames. The limit of ten makes a load that never comes fail
    // at the size check below instead of looping forever.
    for (int i = 0; i < 10 && loads.empty(); ++i) Engine::Frame(1.0 / 30);
    // The catalogue's book of the scene shares the progress with every Book of that id.
    EXPECT_EQ(book->GetCurrentScene(), 2);
    EXPECT_EQ(graph->GetRunState(), Flow::Graph::RunState::COMPLETE);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "SR0000/BK0000/CH0000/SN0002");
    EXPECT_TRUE(failures.empty());
}

TEST_F(SubplotLoadSceneTest, AMalformedNextSceneKeepsTheProgressAndGoesBackToTheMenu) {
    // In turn: too few digits, empty, letters for digits, another prefix, and one digit too many.
    for (const char* bad : {"SN1", "", "SNabcd", "CH0002", "SN00021"}) {
        SCOPED_TRACE(bad);
        failures.clear();
        handOver->mySceneToLoad = bad;
        Run(handOver->OnBookReady(book));
        EXPECT_EQ(book->GetCurrentScene(), 1);
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_TRUE(loads.empty());
    }
}

TEST_F(SubplotLoadSceneTest, ANextSceneThatTheChapterLacksKeepsTheProgressAndGoesBackToTheMenu) {
    // Missing, with no set file, or with one that names no set: none of them would load.
    const std::pair<const char*, Files> chapters[] = {
        {"no such scene", {{"SN0001/Subset.json", R"({"SetName": "Moor"})"}}},
        {"no set file", {{"SN0002/Subplot.json", "{}"}}},
        {"no set named", {{"SN0002/Subset.json", R"({"TimeOfDay": "Night"})"}}},
    };
    for (const auto& [what, files] : chapters) {
        SCOPED_TRACE(what);
        // WriteFolder only adds or overwrites files, so those of the previous row would otherwise
        // remain.
        std::filesystem::remove_all(Chapter(SceneInfo::FileLocation::LOCAL).GetChapterPath(true));
        WriteFolder(Chapter(SceneInfo::FileLocation::LOCAL), files);
        failures.clear();
        Run(handOver->OnBookReady(book));
        EXPECT_EQ(book->GetCurrentScene(), 1);
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_TRUE(loads.empty());
        EXPECT_NE(graph->GetRunState(), Flow::Graph::RunState::COMPLETE);
    }
    // A downloaded chapter is looked into through its archive.
    SceneInfo cached = Chapter(SceneInfo::FileLocation::CACHED, "SN0001");
    CurrentScene::Set(cached);
    WriteZip(cached, {{"SN0002/Subset.json", R"({"SetName": "Moor"})"}});
    failures.clear();
    Run(handOver->OnBookReady(book));
    // The folder written last has an SN0002 that names no set, so success here has to come from
    // the archive.
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(book->GetCurrentScene(), 2);
}

// Only the absence of a load and of a completed graph is checked, not whether a failure is
// reported. TearDown clears the current scene a second time, so clearing has to work when none is
// set.
TEST_F(SubplotLoadSceneTest, AHandOverAfterTheSceneWasClearedLoadsNothing) {
    CurrentScene::Clear();
    Run(handOver->OnBookReady(book));
    EXPECT_TRUE(loads.empty());
    EXPECT_NE(graph->GetRunState(), Flow::Graph::RunState::COMPLETE);
}

} // namespace
