#include "ForgeFixture.h"
#include "SetMarks.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "foundation/scenes/SceneInfo.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "storygraph/StageManager.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/StoryVariables.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

using namespace bookforge;

namespace {

const std::string HEAD = "book SR0009 BK0000 CH0000\nscene SN0000\nstage MoorlandRoad\nmusic Greyfen\n"
                         "loadtext On the road.\ncast Ann \"Ann Lee\" Female\n";

TEST_F(BookForgeTest, MistakesNameTheirFileAndLine) {
    struct Case {
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {"Ann: Hi.\n", "test.book:7: SN0000: the scene does not end"},
        {"Bob: Hi.\nend chapter\n", "test.book:7: SN0000: Bob speaks but is not in the scene's cast"},
        {"Ann: Hi.\nnext SN0004\n", "test.book:8: SN0000: there is no scene SN0004 in this chapter"},
        {"Ann: Hi.\nnext SN0000\n", "test.book:8: SN0000: Scene is linked <= current scene."},
        {"choice\n  - Yes\nend chapter\n", "test.book:7: a choice needs two options or more"},
        {"when route\n  - A\n  - B\n    end chapter\n", "test.book:7: SN0000: the scene does not end"},
        {"Ann: {He|She} waits.\nend chapter\n", "test.book:7: write pronoun variants as {male|female|nonbinary}"},
        {"Ann: Hi.\nend chapter\nAnn: Still here.\n", "test.book:9: SN0000: nothing comes here"},
        {"wait soon\nend chapter\n", "test.book:7: \"soon\" is not a positive number of seconds"},
        {"\tAnn: Hi.\nend chapter\n", "test.book:7: indent with spaces, not tabs"},
        {"choice\n  - Go\n    set way left\n  - Stay\n    set way back\nwhen way\n  - left\n  - right\nend chapter\n",
         "test.book:12: SN0000: way can be back, which no case names"},
        {"cast B \"B\" Male\ncast C \"C\" Male\ncast D \"D\" Male\ncast E \"E\" Male\ncast F \"F\" Male\n"
         "Ann: Hi.\nend chapter\n",
         "test.book:2: SN0000: the set MoorlandRoad has marks for 6 characters, not 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto errors = Forge(HEAD + c.body);
        bool found = false;
        for (auto& e : errors) found = found || e.starts_with(c.expected);
        EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
        EXPECT_FALSE(std::filesystem::exists(myOut / "SR0009")) << "nothing is written for a book with a mistake";
        std::filesystem::remove_all(myOut / "SR0009");
    }
    auto errors =
        Forge("book SR0009 BK0000 CH0000\nscene SN0000\nstage Nowhere\nmusic Silence\nAnn: Hi.\nend chapter\n");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"test.book:2: SN0000: there is no set Nowhere",
                                        "test.book:2: SN0000: there is no music Silence",
                                        "test.book:5: SN0000: Ann speaks but is not in the scene's cast",
                                        "test.book:2: SN0000: no \"loadtext\": the loading line of the scene"}));
}

/// The built-in book as the game reads it: its second scene branches on the first one's choice.
TEST_F(BookForgeTest, TheBuiltInChapterPlaysThroughTheRealReader) {
    auto text = io::Path::ReadFile(std::string(HV_SOURCE_DIR) + "/content/books/SR0000BK0000-CH0000.book");
    ASSERT_TRUE(text);
    ASSERT_EQ(Forge(*text), std::vector<std::string>{});
    std::string chapter = (myOut / "SR0000/BK0000/CH0000").string();

    auto texts = io::ParseJson(*io::Path::ReadFile(chapter + "/SN0000/EN/Subtext.json"));
    ASSERT_TRUE(texts);
    EXPECT_EQ((*texts)["entries"]["Choice13_Option2"]["Male"], "Let him go and follow Maud");
    EXPECT_EQ((*texts)["entries"]["Line8"]["Nonbinary"], "The county sent someone about the lamp, Tobin. Be civil.");
    EXPECT_TRUE((*texts)["entries"].contains("SubsetLoadText"));

    CurrentScene::Set(SceneInfo("SR0000", "BK0000", "CH0000", "SN0001", SceneInfo::FileLocation::LOCAL));
    StoryVariables::Set("route", "B");
    auto graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
    auto read = SubplotLoader::Load(graph, chapter, nullptr, "/SN0001/Subplot.json");
    ASSERT_TRUE(read.IsDone());
    ASSERT_TRUE(read.Result());
    graph->PreLoad();
    EXPECT_TRUE(graph->ErrorCheck().empty());
    StageManager::Instance()->RunGraph(graph);
    Engine::Frame(1.0 / 30);
    auto running = StageManager::Instance()->Stacks().front().back();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->CurrentNodeName(), "Line1") << "the first line waits for its tap";
    StageManager::Instance()->Skip();
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(running->CurrentNodeName(), "Line5") << "the compare took route B";
    CurrentScene::Clear();
}

/// Every node stages the whole cast on the set's marks: the speaker talks through its line, the rest
/// stand idle, and narration leaves everyone idle.
TEST_F(BookForgeTest, AForgedSceneStagesItsCastOnTheSetsMarks) {
    ASSERT_EQ(Forge(HEAD + "Ann: Hi.\n> The wind drops.\nAnn (thinks): Odd.\nend chapter\n"),
              std::vector<std::string>{});
    auto graph = io::ParseJson(*io::Path::ReadFile((myOut / "SR0009/BK0000/CH0000/SN0000/Subplot.json").string()));
    ASSERT_TRUE(graph);
    std::string error;
    std::vector<SetMark> marks = ReadSetMarks(HV_DATA_DIR, "MoorlandRoad", error);
    ASSERT_EQ(error, "");
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0].name, "Mark_Centre");
    EXPECT_NEAR(marks[0].position.z, 2.0f, 0.01f) << "the centre mark stands two metres out";
    EXPECT_LT((marks[0].rotation * Vec3(0, 0, 1)).z, -0.99f) << "and faces the camera";

    const std::map<std::string, std::string> talker{{"Line1", "Ann"}, {"Line2", ""}, {"Line3", ""}, {"End4", ""}};
    for (const Json& node : (*graph)["Nodes"]) {
        std::string name = node["Name"];
        SCOPED_TRACE(name);
        ASSERT_TRUE(talker.contains(name));
        std::map<std::string, Json> staged;
        for (const Json& c : node["Components"])
            if (c["Type"] == "SubplotHumanNodeComponent") staged[c["mySelectedHumanId"]] = c;
        ASSERT_EQ(staged.size(), 2u);
        for (auto [id, mark] : {std::pair{"Player", 0}, std::pair{"Ann", 1}}) {
            const Json& c = staged[id];
            const Vec3 at = marks[mark].position;
            const Quat q = marks[mark].rotation;
            const float want[7] = {at.x, at.y, at.z, q.x, q.y, q.z, q.w};
            for (int k = 0; k < 7; ++k)
                EXPECT_NEAR(k < 3 ? c["myPosition"][k].get<float>() : c["myRotation"][k - 3].get<float>(), want[k],
                            1e-5f)
                    << id << " " << k;
            EXPECT_EQ(c["myIdleAddress"], "StandingIdle01");
            EXPECT_EQ(c["myAnimAddress"], talker.at(name) == id ? "StandingTalk01" : "StandingIdle01") << id;
            EXPECT_EQ(c["myAnimEnd"], "LOOP");
        }
    }
}

TEST_F(BookForgeTest, ForgingAgainChangesNothing) {
    auto text = io::Path::ReadFile(std::string(HV_SOURCE_DIR) + "/content/books/SR0001BK0000-CH0000.book");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    BookScript book = ReadScript("lead.book", *text, errors);
    ChapterForge forge(HV_DATA_DIR);
    ASSERT_TRUE(forge.Forge(book, myOut.string(), errors)) << errors.front();
    EXPECT_GT(forge.Changed(), 0);
    ASSERT_TRUE(forge.Forge(book, myOut.string(), errors));
    EXPECT_EQ(forge.Changed(), 0);
}

} // namespace
