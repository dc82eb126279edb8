/*
 * Forges small book scripts into chapter folders and checks either the mistakes reported or the
 * scene files written. A test hands a script to Forge, which returns the errors; on success it
 * reads the result back, mostly as the JSON graph from ForgedScene, and looks nodes up by name.
 * Names join a kind and a number that runs on through the whole scene, so adding a line to a
 * script renames the nodes after it. Camera checks rebuild the view from the stored numbers: At
 * and Facing place a character, and OnScreen projects a point near the head onto a phone screen.
 */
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
#include <set>
#include <unistd.h>

using namespace bookforge;

namespace {

/// Where a world point shows on a screen of that shape: x from the left, y from the top, both 0..1;
/// nullopt behind the camera.
std::optional<Vec2> OnScreen(const Json& camera, Vec3 point, float aspect) {
    // The JSON keeps a quaternion as x, y, z, w while the constructor takes w first, hence index 3
    // before 0, 1 and 2.
    Vec3 pos{camera["camPos"][0], camera["camPos"][1], camera["camPos"][2]};
    Quat rot(camera["camRot"][3].get<float>(), camera["camRot"][0].get<float>(), camera["camRot"][1].get<float>(),
             camera["camRot"][2].get<float>());
    // Into the camera's own space, where z runs forward and y up. The cut-off at 0.1 also keeps
    // the divisions below away from zero.
    Vec3 local = glm::inverse(rot) * (point - pos);
    if (local.z <= 0.1f) return std::nullopt;
    // The field of view is the vertical one: aspect scales x and leaves y alone. With 60 degrees t
    // is 0.577, so a point 2 m ahead and 0.5 m up lands at y = (1 - 0.5 / 1.155) / 2 = 0.28.
    // Points outside the picture are not clamped; they come back below 0 or above 1.
    float t = std::tan(glm::radians(camera["myFOV"].get<float>()) / 2);
    return Vec2((1 + local.x / (local.z * t * aspect)) / 2, (1 - local.y / (local.z * t)) / 2);
}

/// The named node's first component of a type (and, for a character's, of that character), or null.
Json ComponentOf(const Json& graph, const std::string& node, const std::string& type, const std::string& id = "") {
    // Returns a copy. The id is read with a default, so a component without one is passed over
    // when an id is asked for. Callers test the result with is_object or is_null where a missing
    // component is a possible outcome.
    for (const Json& n : graph["Nodes"])
        if (n["Name"] == node)
            for (const Json& c : n["Components"])
                if (c["Type"] == type && (id.empty() || c.value("mySelectedHumanId", "") == id)) return c;
    return Json();
}

// The point on the ground where a character stands; the tests add about 1.6 m to reach the face.
Vec3 At(const Json& human) { return {human["myPosition"][0], human["myPosition"][1], human["myPosition"][2]}; }

// A character looks along its own +z axis, so turning that axis by the stored rotation gives a
// unit vector to compare by dot product.
Vec3 Facing(const Json& human) {
    Quat q(human["myRotation"][3].get<float>(), human["myRotation"][0].get<float>(),
           human["myRotation"][1].get<float>(), human["myRotation"][2].get<float>());
    return q * Vec3(0, 0, 1);
}


const std::string HEAD = "book SR0009 BK0000 CH0000\nscene SN0000\nstage MoorlandRoad\nmusic Greyfen\n"
                         "loadtext On the road.\ncast Ann \"Ann Lee\" Female\n";

// A line's own time is read off its end; lines longer than a short string's room keep their text
// in a buffer of their own, which the time must be read from before the text is cut.
TEST(BookScriptLines, ATimedLineKeepsItsTextAndItsSeconds) {
    struct Case {
        std::string line, text;
        float seconds;
    };
    const std::string longText = "The wind drops, and for a moment the valley is so quiet that you hear the snow.";
    // Covers narration and speech, with and without a manner, and a text short enough to sit
    // inside the string object itself. The last case has no time and must give 0 seconds.
    const Case cases[] = {
        {"> " + longText + " [3s]", longText, 3},
        {"Ann (laughs): " + longText + " [2.5s]", longText, 2.5f},
        {"Ann: Short. [1s]", "Short.", 1},
        {"Ann: " + longText, longText, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> errors;
        BookScript book = ReadScript("test.book", HEAD + c.line + "\nend chapter\n", errors);
        ASSERT_EQ(errors, std::vector<std::string>{});
        ASSERT_EQ(book.scenes.size(), 1u);
        ASSERT_FALSE(book.scenes[0].statements.empty());
        const Statement& said = book.scenes[0].statements.front();
        EXPECT_EQ(said.text[0], c.text);
        EXPECT_EQ(said.seconds, c.seconds);
    }
}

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
        // Looks through the whole list, since one mistake may bring others with it and the
        // expected one need not come first.
        for (auto& e : errors) found = found || e.starts_with(c.expected);
        EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
        EXPECT_FALSE(std::filesystem::exists(myOut / "SR0009")) << "nothing is written for a book with a mistake";
        // Clears what a failed case may have written, so that it cannot fail the cases after it
        // too.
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

    // Stands in for having played the first scene: the reader is given SN0001 as the current
    // scene, and the variable holds what a choice there would have set. Both must be in place
    // before the graph runs, because its compare reads the route.
    CurrentScene::Set(SceneInfo("SR0000", "BK0000", "CH0000", "SN0001", SceneInfo::FileLocation::LOCAL));
    StoryVariables::Set("route", "B");
    auto graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
    auto read = SubplotLoader::Load(graph, chapter, nullptr, "/SN0001/Subplot.json");
    // The load has to be complete on return, as no frame is run here to finish it.
    ASSERT_TRUE(read.IsDone());
    ASSERT_TRUE(read.Result());
    graph->PreLoad();
    EXPECT_TRUE(graph->ErrorCheck().empty());
    StageManager::Instance()->RunGraph(graph);
    Engine::Frame(1.0 / 30);
    // The graph now playing is the last entry of the first stack. It is taken after a frame, and
    // the same graph is asked again after the skip.
    auto running = StageManager::Instance()->Stacks().front().back();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->CurrentNodeName(), "Line1") << "the first line waits for its tap";
    // Skipping ends the wait on Line1; the next frame then goes through the compare, which does
    // not wait, and stops at the first line of route B.
    StageManager::Instance()->Skip();
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(running->CurrentNodeName(), "Line5") << "the compare took route B";
    // The current scene is static state and would otherwise still be set for the next test.
    CurrentScene::Clear();
}

/// Every node stages the whole cast on the set's marks: the speaker talks through its line or thinks
/// its thought while the others listen, and narration leaves everyone standing by.
TEST_F(BookForgeTest, AForgedSceneStagesItsCastOnTheSetsMarks) {
    ASSERT_EQ(Forge(HEAD + "Ann: Hi.\n> The wind drops.\nAnn (thinks): Odd.\nend chapter\n"),
              std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    std::string error;
    std::vector<SetMark> marks = ReadSetMarks(HV_DATA_DIR, "MoorlandRoad", error);
    ASSERT_EQ(error, "");
    // Marks 0 and 1 are indexed below, for the player and Ann.
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0].name, "Mark_Centre");
    EXPECT_NEAR(marks[0].position.z, 2.0f, 0.01f) << "the centre mark stands two metres out";
    EXPECT_LT((marks[0].rotation * Vec3(0, 0, 1)).z, -0.99f) << "and faces the camera";

    using Clips = std::map<std::string, std::string>;
    // The clip for each character on each node. The two idle clips differ between the characters,
    // and Line2, the narration, has nobody talking or listening. The end node is staged too, so
    // the cast keeps standing after the last line.
    const std::map<std::string, Clips> clips{{"Line1", {{"Ann", "StandingTalk01"}, {"Player", "StandingListen01"}}},
                                             {"Line2", {{"Ann", "StandingIdle02"}, {"Player", "StandingIdle01"}}},
                                             {"Line3", {{"Ann", "StandingThink01"}, {"Player", "StandingListen01"}}},
                                             {"End4", {{"Ann", "StandingIdle02"}, {"Player", "StandingIdle01"}}}};
    for (const Json& node : (*graph)["Nodes"]) {
        std::string name = node["Name"];
        SCOPED_TRACE(name);
        // Fails on a node the table does not know, so an extra node in the graph cannot slip
        // through unchecked.
        ASSERT_TRUE(clips.contains(name));
        std::map<std::string, Json> staged;
        for (const Json& c : node["Components"])
            if (c["Type"] == "SubplotHumanNodeComponent") staged[c["mySelectedHumanId"]] = c;
        // Exactly the player and Ann: the map is keyed by id, so a character missing from a node
        // shows up as a smaller size.
        ASSERT_EQ(staged.size(), 2u);
        // The player takes the first mark and the cast follows in script order, which puts Ann on
        // the second.
        for (auto [id, mark] : {std::pair{"Player", 0}, std::pair{"Ann", 1}}) {
            const Json& c = staged[id];
            const Vec3 at = marks[mark].position;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(c["myPosition"][k].get<float>(), at[k], 1e-5f) << id << " " << k;
            EXPECT_NEAR(Facing(c).y, 0, 1e-5f) << id << " stands upright";
            EXPECT_EQ(c["myAnimAddress"], clips.at(name).at(id)) << id;
            EXPECT_EQ(c["myAnimEnd"], "LOOP");
        }
        // Player and Ann face each other, each turned a little towards the audience.
        Vec3 across = glm::normalize(At(staged["Ann"]) - At(staged["Player"]));
        // A dot product of 0.8 allows a turn of about 37 degrees away from the straight line
        // between them, which leaves room for the turn to the audience.
        EXPECT_GT(glm::dot(Facing(staged["Player"]), across), 0.8f);
        EXPECT_LT(glm::dot(Facing(staged["Ann"]), across), -0.8f);
    }
}

TEST_F(BookForgeTest, ForgingAgainChangesNothing) {
    auto text = io::Path::ReadFile(std::string(HV_SOURCE_DIR) + "/content/books/SR0001BK0000-CH0000.book");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    BookScript book = ReadScript("lead.book", *text, errors);
    ChapterForge forge(HV_DATA_DIR);
    forge.SetScriptsFolder(std::string(HV_SOURCE_DIR) + "/content/books");
    ASSERT_TRUE(forge.Forge(book, myOut.string(), errors)) << errors.front();
    // Gives the 0 below its meaning: a forge that wrote nothing at all would report 0 on the
    // second run as well. The same object forges twice, so Changed has to count the latest run
    // alone and not a running total.
    EXPECT_GT(forge.Changed(), 0);
    ASSERT_TRUE(forge.Forge(book, myOut.string(), errors));
    EXPECT_EQ(forge.Changed(), 0);
}

} // namespace


TEST_F(BookForgeTest, DirectionMistakesNameTheirLine) {
    struct Case {
        std::string body, expected;
    };
    const Case cases[] = {
        {"cast Bo \"Bo\" Male\n  hair Mohawk01\nAnn: Hi.\nend chapter\n",
         "test.book:8: SN0000: the catalogue has no hair Mohawk01"},
        {"cast Bo \"Bo\" Male\n  top Jeans01Blue\nAnn: Hi.\nend chapter\n",
         "test.book:8: SN0000: the catalogue has no top Jeans01Blue"},
        {"cast Bo \"Bo\" Male\n  tattoo Anchor01\nAnn: Hi.\nend chapter\n",
         "test.book:8: SN0000: \"tattoo\" is not a look word"},
        {"cast Bo \"Bo\" Male\n  age old\nAnn: Hi.\nend chapter\n", "test.book:8: SN0000: the age is a number"},
        {"shot close Bob\nAnn: Hi.\nend chapter\n", "test.book:7: SN0000: Bob is not in the scene's cast"},
        {"shot sideways\nAnn: Hi.\nend chapter\n", "test.book:7: write: shot wide"},
        {"move around\nAnn: Hi.\nend chapter\n", "test.book:7: write: move in|out"},
        {"light Teatime\nAnn: Hi.\nend chapter\n", "test.book:7: write: light Dawn"},
        {"sound Trumpet\nAnn: Hi.\nend chapter\n", "test.book:7: SN0000: there is no sound Trumpet"},
        {"Ann goes to Moon\nAnn: Hi.\nend chapter\n", "test.book:7: SN0000: the set has no mark Moon"},
        {"Ann hugs\nAnn: Hi.\nend chapter\n", "test.book:7: write: A hugs B"},
        {"Ann (giggles): Hi.\nend chapter\n", "test.book:7: \"giggles\" is not a manner"},
        {"Ann holds Teapot\nAnn: Hi.\nend chapter\n", "test.book:7: SN0000: the catalogue has no prop Teapot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto errors = Forge(HEAD + c.body);
        bool found = false;
        for (auto& e : errors) found = found || e.starts_with(c.expected);
        EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
        std::filesystem::remove_all(myOut / "SR0009");
    }
}

/// A look written under a cast line lands in the character's record, and a later scene of the chapter
/// that casts the same character dresses it the same way.
TEST_F(BookForgeTest, ACastLookDressesTheCharacterInEveryScene) {
    // A script of its own instead of HEAD, so that Bo is the one cast member and comes first in
    // the record. The second scene casts him without any look words; what it shows of them must
    // have been carried over from the first.
    const std::string script = "book SR0009 BK0000 CH0000\nscene SN0000\nstage MoorlandRoad\nmusic Greyfen\n"
                               "loadtext On the road.\ncast Bo \"Bo Hale\" Male MaleBody02\n"
                               "  skin SkintoneDeep hair CoilyHair01 haircolor HairColorAuburn age 0.5\n"
                               "  top Shirt01Check bottom Trousers01Navy shoes AnkleBoots01Brown\n"
                               "Bo: Hi.\nnext SN0001\nscene SN0001\nstage CornerCafe\nmusic Greyfen\n"
                               "loadtext In town.\ncast Bo \"Bo Hale\" Male MaleBody02\nBo: Again.\nend chapter\n";
    ASSERT_EQ(Forge(script), std::vector<std::string>{});
    for (const char* scene : {"SN0000", "SN0001"}) {
        SCOPED_TRACE(scene);
        auto cast =
            io::ParseJson(*io::Path::ReadFile((myOut / "SR0009/BK0000/CH0000" / scene / "Subhuman.json").string()));
        ASSERT_TRUE(cast);
        const Json& bo = (*cast)["Humans"][0];
        EXPECT_EQ(bo["SkinTone"], "SkintoneDeep");
        EXPECT_EQ(bo["Hair"], "CoilyHair01");
        EXPECT_EQ(bo["HairColor"], "HairColorAuburn");
        EXPECT_EQ(bo["Top"], "Shirt01Check");
        EXPECT_EQ(bo["Bottom"], "Trousers01Navy");
        EXPECT_EQ(bo["Shoes"], "AnkleBoots01Brown");
        EXPECT_EQ(bo["HeadShape"], "MaleHeadShape01") << "a male body keeps a male head";
        // The script's age of 0.5 arrives as the strength of the wrinkles.
        EXPECT_FLOAT_EQ(bo["WrinklesForehead"].get<float>(), 0.5f);
    }
}

/// Left to itself the direction opens on a wide shot that moves in, shows each speaker's face in the
/// upper part of a tall screen of any shape with the listeners turned to listen, puts narration wide
/// and shows the player's face on a choice.
TEST_F(BookForgeTest, AScenePlaysAsDirectedShots) {
    const std::string body = "cast Bo \"Bo\" Male MaleBody01\n"
                             "> The wind drops.\nAnn: Hi.\nPlayer: Hello.\nBo: Evening, both.\nAnn: Cold tonight.\n"
                             "choice\n  - Stay\n    Ann: Good.\n  - Go\n    Ann: Pity.\nend chapter\n";
    ASSERT_EQ(Forge(HEAD + body), std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    std::map<std::string, std::string> speaker{{"Line2", "Ann"},     {"Line3", "Player"}, {"Line4", "Bo"},
                                               {"Line5", "Ann"},     {"Line7", "Ann"},    {"Line8", "Ann"},
                                               {"Choice6", "Player"}};
    int checked = 0;
    for (const Json& node : (*graph)["Nodes"]) {
        std::string name = node["Name"];
        SCOPED_TRACE(name);
        std::vector<Json> cameras;
        std::map<std::string, Json> staged;
        for (const Json& c : node["Components"]) {
            std::string type = c["Type"];
            // Matches on part of the type name, so that still and moving cameras are counted
            // together and a node with one of each fails the check for a single camera.
            if (type.find("Camera") != std::string::npos) cameras.push_back(c);
            if (type == "SubplotHumanNodeComponent") staged[c["mySelectedHumanId"]] = c;
        }
        if (name == "End9") continue;
        ASSERT_EQ(cameras.size(), 1u) << "one camera on every shot";
        ASSERT_EQ(staged.size(), 3u);
        auto eyes = [&](const std::string& id) { return At(staged[id]) + Vec3(0, 1.62f, 0); };
        if (name == "Line1") {
            // The opening: a move from further out onto a wide shot that holds everyone's face.
            ASSERT_EQ(cameras[0]["Type"], "SubplotCameraInterpNodeComponent");
            ASSERT_EQ(cameras[0]["myPoints"].size(), 2u);
            // OnScreen reads camPos and camRot, so the end point of the move is copied over them.
            // The field of view stays that of the component.
            Json last = cameras[0];
            last["camPos"] = cameras[0]["myPoints"][1]["pos"];
            last["camRot"] = cameras[0]["myPoints"][1]["rot"];
            for (auto& [id, human] : staged) {
                auto at = OnScreen(last, eyes(id), 1080.f / 2340);
                ASSERT_TRUE(at) << id;
                EXPECT_GT(at->x, 0.05f) << id;
                EXPECT_LT(at->x, 0.95f) << id;
                EXPECT_LT(at->y, 0.5f) << id << " above the text";
            }
            ++checked;
            continue;
        }
        ASSERT_TRUE(speaker.contains(name));
        // Ann's line, the fourth of the exchange, cuts to Bo listening to her.
        const std::string who = name == "Line5" ? "Bo" : speaker[name];
        // A wider and a narrower phone, 0.5625 and about 0.46. In OnScreen the shape moves x
        // alone: the narrower the screen, the further from the middle a face lands, while y comes
        // out the same for both.
        for (float aspect : {540.f / 960, 1080.f / 2340}) {
            auto at = OnScreen(cameras[0], eyes(who), aspect);
            ASSERT_TRUE(at) << who;
            EXPECT_GT(at->x, 0.2f) << who;
            EXPECT_LT(at->x, 0.8f) << who;
            EXPECT_GT(at->y, 0.12f) << who << " below the top bar";
            EXPECT_LT(at->y, 0.42f) << who << " clear of the bubble";
        }
        if (name.starts_with("Line")) {
            // Taken from the table and not from who: on Line5 the camera is on Bo, yet Ann is
            // still the one talking and the others turn to her.
            const std::string& talker = speaker[name];
            EXPECT_EQ(staged[talker]["myAnimAddress"], "StandingTalk01");
            for (auto& [id, human] : staged) {
                if (id == talker) continue;
                EXPECT_EQ(human["myAnimAddress"], "StandingListen01") << id << " listens";
                Vec3 to = At(staged[talker]) - At(human);
                // Flattened, so that a difference in ground height between two marks does not
                // count as turning away.
                to.y = 0;
                EXPECT_GT(glm::dot(Facing(human), glm::normalize(to)), std::cos(glm::radians(40.f)))
                    << id << " turns to the speaker";
            }
        }
        ++checked;
    }
    // Nodes 1 to 8, with End9 left out. Without the count, a graph with fewer nodes would pass
    // unnoticed.
    EXPECT_EQ(checked, 8);
}

/// A choice right after the player's own line is shot from the side of whom the player spoke to.
TEST_F(BookForgeTest, AChoiceAfterThePlayersOwnLineShowsTheirFace) {
    ASSERT_EQ(Forge(HEAD + "Ann: Hi.\nPlayer: Hello.\nchoice\n  - Stay\n  - Go\nend chapter\n"),
              std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    // The two lines take numbers 1 and 2, which makes the choice Choice3.
    Json camera = ComponentOf(*graph, "Choice3", "SubplotCameraNodeComponent");
    Json player = ComponentOf(*graph, "Choice3", "SubplotHumanNodeComponent", "Player");
    ASSERT_TRUE(camera.is_object() && player.is_object()) << "Choice3 has a shot and stages the player";
    auto at = OnScreen(camera, At(player) + Vec3(0, 1.62f, 0), 540.f / 960);
    ASSERT_TRUE(at) << "the player's face is in front of the camera";
    EXPECT_GT(at->x, 0.2f);
    EXPECT_LT(at->x, 0.8f);
}

/// The script's own direction: an explicit shot, acting on a line and as a beat, a paired clip, and
/// light, music and sound on the node that follows them.
TEST_F(BookForgeTest, DirectionStatementsReachTheirNodes) {
    // The shot, light, music and sound statements make no node of their own; they wait for the
    // next one. So the laugh is Line2, Bo's shrug Act3 and the hug Act4, which collects the light,
    // the music and the sound written before it.
    const std::string body = "cast Bo \"Bo\" Male MaleBody01\n"
                             "Ann: Hi.\nshot two Ann Bo\nAnn (laughs, to Bo): You came!\nBo shrugs\n"
                             "light Romantic\nmusic Vesper\nsound Rain\nAnn hugs Bo\nBo: Well then.\nend chapter\n";
    ASSERT_EQ(Forge(HEAD + body), std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    Json laugh = ComponentOf(*graph, "Line2", "SubplotHumanNodeComponent", "Ann");
    EXPECT_EQ(laugh["myAnimAddress"], "StandingLaugh01");
    EXPECT_EQ(laugh["myIdleAddress"], "StandingTalk01") << "and talks on after the laugh";
    EXPECT_EQ(laugh["myAnimEnd"], "BLEND");
    // Bo's place minus Ann's; the check below drops the height and asks for a facing within about
    // 37 degrees of him.
    Vec3 annToBo = At(ComponentOf(*graph, "Line2", "SubplotHumanNodeComponent", "Bo")) - At(laugh);
    EXPECT_GT(glm::dot(Facing(laugh), glm::normalize(Vec3(annToBo.x, 0, annToBo.z))), 0.8f) << "said to Bo";
    // The two-shot holds both faces.
    Json two = ComponentOf(*graph, "Line2", "SubplotCameraNodeComponent");
    // Aspect 0.46 is the narrow phone, where two people side by side are the hardest to fit.
    for (const char* id : {"Ann", "Bo"}) {
        auto at =
            OnScreen(two, At(ComponentOf(*graph, "Line2", "SubplotHumanNodeComponent", id)) + Vec3(0, 1.62f, 0), 0.46f);
        ASSERT_TRUE(at) << id;
        EXPECT_GT(at->x, 0.05f) << id;
        EXPECT_LT(at->x, 0.95f) << id;
    }
    EXPECT_EQ(ComponentOf(*graph, "Act3", "SubplotHumanNodeComponent", "Bo")["myAnimAddress"], "StandingShrug01");
    // The paired component moves both partners, so a separate human component for Bo on this node
    // would give him a second clip and place.
    Json hug = ComponentOf(*graph, "Act4", "SubplotPairedAnimNodeComponent");
    ASSERT_TRUE(hug.is_object());
    EXPECT_EQ(hug["myHuman_A"]["animAddress"], "PairedHug01A");
    EXPECT_EQ(hug["myHuman_B"]["id"], "Bo");
    EXPECT_TRUE(ComponentOf(*graph, "Act4", "SubplotHumanNodeComponent", "Bo").is_null()) << "the pair stages Bo";
    EXPECT_EQ(ComponentOf(*graph, "Act4", "SubplotSetLightingNodeComponent")["myTime"], "Romantic");
    // Both sounds sit on one node as components of the same type, and ComponentOf would return
    // just the first, so the components are walked here. For other nodes the inner loop runs over
    // an empty array.
    bool music = false, rain = false;
    for (const Json& node : (*graph)["Nodes"])
        for (const Json& c : node["Name"] == "Act4" ? node["Components"] : Json::array())
            if (c["Type"] == "SubplotAudioNodeComponent") {
                music = music || (c["myClipName"] == "Music/Vesper" && c["myChannelType"] == "MUSIC");
                rain = rain || (c["myClipName"] == "Ambient/Rain" && c["myChannelType"] == "AMBIENT");
            }
    EXPECT_TRUE(music);
    EXPECT_TRUE(rain);
}

/// After the branches of a choice join, the scene stages what the branch played left on the set: Bo,
/// who enters in one branch only, stays for the lines after the join on that route and on no other,
/// while the two branches that leave the set alike go on along the same nodes.
TEST_F(BookForgeTest, AfterAJoinTheCastIsWhatThePlayedBranchLeft) {
    // Bo leaves before the choice, so he is off the set unless the first option calls him back.
    // The other two options differ in their words and leave the same cast behind.
    const std::string body = "cast Bo \"Bo\" Male MaleBody01\nBo leaves\nAnn: Hi.\n"
                             "choice\n  - Call Bo\n    Bo enters\n    Bo: Here.\n  - Let him be\n    Ann: Fine.\n"
                             "  - Wave\n    Ann: Fine too.\nAnn: Well then.\n> The wind drops.\nend chapter\n";
    ASSERT_EQ(Forge(HEAD + body), std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    std::map<std::string, Json> nodes;
    std::string choice;
    for (const Json& node : (*graph)["Nodes"]) {
        nodes[node["Name"]] = node;
        // The choice is found by the start of its name, so the test does not depend on how many
        // nodes come before it.
        if (std::string(node["Name"]).starts_with("Choice")) choice = node["Name"];
    }
    ASSERT_FALSE(choice.empty());
    // The node a port leads to, or an empty string when nothing is linked there; the walks below
    // end on that.
    auto next = [&](const std::string& from, int port) {
        for (const Json& link : (*graph)["Links"])
            if (link["outNode"] == from && link["outportIndex"] == port) return std::string(link["inNode"]);
        return std::string();
    };
    auto text = [&](const std::string& name) {
        for (const Json& c : nodes[name]["Components"])
            if (c["Type"] == "SubplotDialogNodeComponent") return std::string(c["myText"]);
        return std::string();
    };
    auto staged = [&](const std::string& name) {
        std::set<std::string> ids;
        for (const Json& c : nodes[name]["Components"])
            if (c["Type"] == "SubplotHumanNodeComponent") ids.insert(c["mySelectedHumanId"]);
        return ids;
    };
    std::vector<std::string> after; // the first node after the join on each option's route
    for (int option = 0; option < 3; ++option) {
        std::string at = next(choice, option);
        // Steps through the branch until the joined line. Ten steps are far more than a branch has
        // and keep a loop in the links from hanging the test; a walk that runs out fails on the
        // text below.
        for (int k = 0; k < 10 && !at.empty() && text(at) != "Well then."; ++k) at = next(at, 0);
        ASSERT_EQ(text(at), "Well then.") << "option " << option + 1;
        after.push_back(at);
        // On to the end, the narration included, with the same cast.
        for (std::string on = at; !on.empty() && nodes[on]["OutPorts"].size() > 0; on = next(on, 0))
            EXPECT_EQ(staged(on).contains("Bo"), option == 0) << "option " << option + 1 << " at " << on;
    }
    EXPECT_NE(after[0], after[1]) << "Bo's route has lines of its own after the join";
    EXPECT_EQ(after[1], after[2]) << "routes that leave the set alike join";
}

/// A widget lies over the middle of the screen: its shot holds the face of whom the story was on above
/// it, on any phone shape; and a sitter's feet stand forward of the seat on their mark.
TEST_F(BookForgeTest, AWidgetClearsTheFaceAndASitterSitsOnTheMark) {
    // The widget is a node and takes number 2. Sitting down makes none here: it changes how Ann is
    // staged from her next line on, which is Line3.
    ASSERT_EQ(Forge(HEAD + "Ann: Look at this.\nwidget CheckmarkUIWidget\nAnn sits\nAnn: Better.\nend chapter\n"),
              std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    Json camera = ComponentOf(*graph, "Widget2", "SubplotCameraNodeComponent");
    ASSERT_TRUE(camera.is_object()) << "the widget has a shot of its own";
    // The band is tighter than for a spoken line, whose face may reach down to 0.42: here it must
    // end at 0.24 to stay above the widget.
    for (float aspect : {540.f / 960, 1080.f / 2340}) {
        auto at = OnScreen(
            camera, At(ComponentOf(*graph, "Widget2", "SubplotHumanNodeComponent", "Ann")) + Vec3(0, 1.62f, 0), aspect);
        ASSERT_TRUE(at);
        EXPECT_GT(at->x, 0.2f);
        EXPECT_LT(at->x, 0.8f);
        EXPECT_GT(at->y, 0.08f) << "below the top bar";
        EXPECT_LT(at->y, 0.24f) << "above the check mark in the middle of the screen";
    }

    std::string error;
    // Ann's mark, the second one. It is copied by value because the vector it comes from is a
    // temporary that ends with this statement.
    const SetMark mark = ReadSetMarks(HV_DATA_DIR, "MoorlandRoad", error)[1];
    Json sitter = ComponentOf(*graph, "Line3", "SubplotHumanNodeComponent", "Ann");
    EXPECT_EQ(sitter["myIdlePose"], "SITTING");
    EXPECT_EQ(sitter["myAnimAddress"], "SittingTalk01");
    // From the mark to where she is placed: 0.44 m, in the direction she faces, which the last
    // check holds to within about 8 degrees.
    Vec3 forward = At(sitter) - mark.position;
    EXPECT_NEAR(glm::length(forward), 0.44f, 0.01f) << "the hips drop back onto the seat on the mark";
    EXPECT_GT(glm::dot(glm::normalize(forward), Facing(sitter)), 0.99f);
}

/// A wide shot holds everyone on the set across the narrowest screen, shoulders and all, when someone
/// has gone far up the road and those nearer the camera spread wider than the middle of the shot.
TEST_F(BookForgeTest, AWideShotHoldsEveryoneWhenOneStandsFarOff) {
    // The two narrations are Line2 and Line3, and both are checked because the first may be a
    // moving shot and the second a still one.
    const std::string body = "cast Bo \"Bo\" Male MaleBody01\ncast Cy \"Cy\" Female\nBo goes to Far\n"
                             "Ann: Look.\n> The wind drops.\n> It rises again.\nend chapter\n";
    ASSERT_EQ(Forge(HEAD + body), std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    int wide = 0;
    for (const Json& node : (*graph)["Nodes"]) {
        if (node["Name"] != "Line2" && node["Name"] != "Line3") continue;
        // Points into the graph, which outlives the loop, and stays null when the node has no
        // camera.
        const Json* camera = nullptr;
        std::vector<Json> humans;
        for (const Json& c : node["Components"]) {
            if (std::string(c["Type"]).find("Camera") != std::string::npos) camera = &c;
            if (c["Type"] == "SubplotHumanNodeComponent") humans.push_back(c);
        }
        ASSERT_TRUE(camera);
        // A drifting shot: where it ends.
        Json last = *camera;
        if (camera->contains("myPoints")) {
            last["camPos"] = (*camera)["myPoints"][1]["pos"];
            last["camRot"] = (*camera)["myPoints"][1]["rot"];
        }
        // The player, Ann, Bo and Cy.
        ASSERT_EQ(humans.size(), 4u);
        for (const Json& h : humans) {
            // Up crossed with the facing gives the level sideways direction, so the two points
            // checked lie 25 cm to either side of the character however they are turned.
            Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), Facing(h)));
            for (float side : {-0.25f, 0.25f}) {
                auto at = OnScreen(last, At(h) + Vec3(0, 1.6f, 0) + across * side, 1080.f / 2340);
                ASSERT_TRUE(at) << h["mySelectedHumanId"];
                EXPECT_GT(at->x, 0.02f) << node["Name"] << " " << h["mySelectedHumanId"];
                EXPECT_LT(at->x, 0.98f) << node["Name"] << " " << h["mySelectedHumanId"];
            }
        }
        ++wide;
    }
    // Counts the nodes looked at, since the loop skips other names and would pass without checking
    // anything if neither were there.
    EXPECT_EQ(wide, 2);
}

/// The reaction shot of a long exchange is left out when the listener's face cannot be seen: on an
/// open road the player, turned up the road to Ann by the lantern, shows the camera only their back.
TEST_F(BookForgeTest, NoReactionShotOfSomeoneTurnedAway) {
    // The narration is Line1, so Ann's fourth line is Line5, the place where a long exchange
    // otherwise cuts to the listener.
    ASSERT_EQ(Forge(HEAD + "Ann goes to Lantern\n> The wind drops.\nAnn: One.\nAnn: Two.\nAnn: Three.\nAnn: Four.\n"
                           "end chapter\n"),
              std::vector<std::string>{});
    auto graph = ForgedScene();
    ASSERT_TRUE(graph);
    // Asks for the still camera type by its exact name, so a moving shot on this node would come
    // back null and fail the check below.
    Json camera = ComponentOf(*graph, "Line5", "SubplotCameraNodeComponent");
    Json ann = ComponentOf(*graph, "Line5", "SubplotHumanNodeComponent", "Ann");
    ASSERT_TRUE(camera.is_object() && ann.is_object()) << "Line5 has a shot and stages Ann";
    Vec3 eyes = At(ann) + Vec3(0, 1.62f, 0);
    Vec3 from{camera["camPos"][0], camera["camPos"][1], camera["camPos"][2]};
    // Distance tells a close shot from a wide one; being near the middle of the picture, checked
    // last, tells that the shot is aimed at Ann.
    EXPECT_LT(glm::length(eyes - from), 2.6f) << "a close shot of Ann, the speaker";
    auto at = OnScreen(camera, eyes, 540.f / 960);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 0.5f, 0.1f);
}
