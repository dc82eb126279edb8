/*
 * Forges short book scripts and checks what comes out in three ways: the position and wording of
 * the first error, the nodes, components and links in the forged scene's JSON, and the node or
 * variable a story arrives at when its graph is really played. Forge() writes the scene below the
 * test's own output folder, and Graph() and PlayToFirstLine() read it back from there, so a
 * successful Forge() has to come before either. The expectations lean on the data folder's
 * catalogue and sets, so renaming an item, variant or state there can fail a test whose script did
 * not change.
 */
#include "ForgeFixture.h"

#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "foundation/scenes/SceneInfo.h"
#include "storygraph/components/StoryVariables.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"

#include <map>

namespace {

// The smallest opening these tests put before a body: six lines, one cast member and one set.
// Bodies depend on both. Bob is a mistake because only Ann is cast, and the variant messages list
// what ClothingBoutique offers.
const std::string HEAD = "book SR0009 BK0000 CH0000\nscene SN0000\nstage ClothingBoutique\nmusic Vesper\n"
                         "loadtext In the shop.\ncast Ann \"Ann Lee\" Female\n";
// Tied to the number of lines in HEAD: six newlines put the body's first line at 7. Adding a line
// to HEAD without raising this shifts each expected error position.
constexpr int FIRST_LINE = 7; // the first line after HEAD

// Reads the forged graph as plain JSON for structure, and loads it through the game's own loader
// for behaviour. The lookup helpers return pointers into the Json they are given, so that Json has
// to outlive them.
class MechanicsTest : public BookForgeTest {
protected:
    // Parses the file anew on each call and falls back to an empty Json when the story file is
    // absent or unreadable. Tests therefore assert that Forge() gave no errors first.
    Json Graph() { return ForgedScene().value_or(Json()); }
    // The first match in file order wins. Node names are a kind followed by a number, so "Choice"
    // finds the first choice, while "Customize2" picks a particular node. An empty prefix matches
    // the very first node, which matters when the prefix comes from After() and no link was found.
    static const Json* NodeNamed(const Json& graph, const std::string& prefix) {
        for (const Json& node : graph["Nodes"])
            if (node["Name"].get<std::string>().starts_with(prefix)) return &node;
        return nullptr;
    }
    // Compares the whole type name and gives null when the node has no such component, which lets
    // a test also prove that a component is absent.
    static const Json* ComponentOf(const Json& node, const std::string& type) {
        for (const Json& c : node["Components"])
            if (c["Type"] == type) return &c;
        return nullptr;
    }
    /// The name of the node the link from that node's out port leads to.
    static std::string After(const Json& graph, const std::string& node, int port) {
        // A link is identified by its source node's full name together with the port, since one
        // node has a port for each way out. With no such link the result is an empty name rather
        // than a failure.
        for (const Json& link : graph["Links"])
            if (link["outNode"] == node && link["outportIndex"] == port) return link["inNode"];
        return "";
    }

    /// Plays the forged scene until it waits for a tap; the name of that node.
    std::string PlayToFirstLine(const std::map<std::string, std::string>& variables) {
        // The same four ids as in the scripts' book and scene lines. The scene is made current
        // before variables are set and the graph is loaded, and cleared again at the end so that
        // nothing stays current for the next run.
        CurrentScene::Set(SceneInfo("SR0009", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL));
        for (auto& [key, value] : variables) StoryVariables::Set(key, value);
        auto graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
        auto read =
            SubplotLoader::Load(graph, (myOut / "SR0009/BK0000/CH0000").string(), nullptr, "/SN0000/Subplot.json");
        // No frame is run between starting the load and this check, so the load is expected to
        // have finished within the call itself.
        EXPECT_TRUE(read.IsDone() && read.Result());
        graph->PreLoad();
        // Order matters here: the graph is loaded, then preloaded, and only then started.
        graph->StartGraph();
        // Ten frames at a thirtieth of a second are a third of a second of play. That is enough
        // for nodes that pass straight through, such as conditions and number statements, but a
        // timed node longer than that would still be the current one when the loop ends.
        for (int frame = 0; frame < 10; ++frame) {
            Engine::Frame(1.0 / 30);
            graph->UpdateGraph();
        }
        // The graph stays on a line until somebody taps, and nobody taps here, so the node it
        // rests on tells which way the story went.
        std::string at = graph->CurrentNodeName();
        CurrentScene::Clear();
        return at;
    }
};

// Each body is a complete chapter between HEAD and the closing line, with its mistake in the first
// or second body line. Only the first error is compared, so later errors that follow from it do
// not matter.
TEST_F(MechanicsTest, MechanicMistakesNameTheirFileAndLine) {
    struct Case {
        std::string body, expected; // the first error, on the body's first line or (option) its second
        // Lines below the body's first. The closet case has 1, because "- maybe" is the second
        // body line: 7 + 1 gives "test.book:8:".
        int line = 0;
    };
    // Expected texts are fragments, so a message may say more around them. Those with "SN0000:"
    // also pin that the error names its scene; the ones without are mostly about how a statement
    // is written.
    const Case cases[] = {
        {"dress Ann top=Jeans01Blue\n", "SN0000: Jeans01Blue is not a top item"},
        {"give hat=Bowler99\n", "SN0000: there is no item Bowler99"},
        {"makeup Ann lipstick=Lipstick01/BlushColorPink1/0.5\n", "SN0000: BlushColorPink1 is not a lipstickcolor item"},
        {"makeup Ann lipstick=Lipstick01/LipstickColorRed01\n", "write lipstick=<item>/<colour>/<strength>"},
        {"style Ann CASUAL 2\n", "SN0000: there is no style CASUAL"},
        {"closet FORMAL 1\n  - maybe\n", "expected - continue or - cancel", 1},
        {"wears any color TEAL\n", "SN0000: no item is TEAL in COLORS"},
        {"wears any fabric SILK\n", "a property is style, color, pattern"},
        {"body Bob\n", "SN0000: Bob is not in the scene's cast"},
        {"variant Awning Up\n", "SN0000: the set ClothingBoutique has no variant Awning (FittingCurtain, Mannequin)"},
        {"variant Mannequin Hat\n", "SN0000: Mannequin has no state Hat (Gown, Coat)"},
        {"copy look Ann Ann\n", "a character copies from another"},
        {"customize Rowan from RowanA\n", "SN0000: Rowan is no love interest of the scene"},
        {"Ann: {Bob: he|she|they} left.\n", "SN0000: Bob is not in the scene's cast"},
        {"Ann: {Ann: he|she|they} saw {him|her|them}.\n", "one line follows one character's pronoun"},
        {"if trust >> 2\n  Ann: Hi.\n", "write: if"},
        {"if way = a and trust > 2\n  Ann: Hi.\n", "only numbers compare with >"},
        {"number trust / 0\n", "a division by 0"},
        {"choice\n  - Buy it [buy top=Jacket01Check]\n  - Or charm [mood BOLD 1]\n",
         "SN0000: a choice that costs gems or charms needs an option that costs nothing"},
        {"choice\n  - Free [if way=x]\n  - Paid [mood BOLD 1]\n", "a choice that costs gems or charms needs"},
        {"choice\n  - Buy [buy top=Jacket01Check as top=check]\n  - No\n    dress Ann top=Hoodie01Grey\n",
         ""}, // a free option and a priced one: no mistake
        {"choice\n  - Tell {him|her|them}\n  - No\n", "an option shows the same words to every player", 1},
        {"choice\n  - Charm [mood BOLD 1] [if a=b]\n  - No\n", "a mood or rating option is always offered", 1},
        {"choice\n  - Charm [mood SHY 1]\n  - No\n", "write [mood ROMANTIC|BOLD|EMPATHETIC|BRASH", 1},
        {"choice\n  - Rate [rating CASUAL]\n  - No\n", "SN0000: there is no style CASUAL", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto errors = Forge(HEAD + c.body + "end chapter\n");
        // An empty expectation turns the case round: the script has to forge with no error at all.
        // It guards the rule about priced options from rejecting a choice that does offer a free
        // one.
        if (c.expected.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>{});
            continue;
        }
        // Stops the test before front() is called on an empty vector.
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors.front().starts_with("test.book:" + std::to_string(FIRST_LINE + c.line) + ":") &&
                    errors.front().find(c.expected) != std::string::npos)
            << errors.front();
        std::filesystem::remove_all(myOut / "SR0009");
    }
}

/// Each statement becomes the node and component that do it in play, linked by the ways it names.
TEST_F(MechanicsTest, StoryMechanicsBecomeTheirNodeComponents) {
    // One script uses each mechanic once, and the checks below follow its statements. It writes
    // its own opening instead of using HEAD, because the lover and look lines belong with the
    // cast.
    ASSERT_EQ(Forge("book SR0009 BK0000 CH0000\nscene SN0000\nstage ClothingBoutique\nmusic Vesper\n"
                    "loadtext In the shop.\ncast Ann \"Ann Lee\" Female\nlover Rowan top=Shirt01Blue\n"
                    "look RowanA \"Rowan\" Male MaleBody01\nlook RowanB \"Rowan\" Female\n"
                    "customize Player\n"
                    "customize Rowan from RowanA RowanB in order\n"
                    "choice\n"
                    "  - Red [buy onepiece=Dress01Red shoes=HighHeels01Red as gala=red]\n"
                    "    Ann: Bold.\n"
                    "  - Mine [closet]\n"
                    "  - Rate me [rating FORMAL last]\n"
                    "  - Charm [mood BRASH 2]\n"
                    "style Player FORMAL 2\n"
                    "  - fail\n"
                    "    closet FORMAL 2\n"
                    "      - cancel\n"
                    "        Ann: Never mind.\n"
                    "dress Ann top=Jacket01Navy\n"
                    "makeup Ann blush=Blush01/BlushColorPeach/0.25\n"
                    "variant FittingCurtain Open\n"
                    "body Rowan\n"
                    "  - male\n"
                    "    Rowan: Suit, then.\n"
                    "Ann: {Rowan: He|She|They} chose well.\n"
                    "end chapter\n"),
              std::vector<std::string>{});
    Json graph = Graph();

    // The number in a node's name counts nodes, so the script's two customize statements are
    // Customize1 for the player and Customize2 for Rowan. Putting a statement before them would
    // change these names.
    const Json* ils = NodeNamed(graph, "Customize2");
    ASSERT_TRUE(ils);
    EXPECT_EQ((*ils)["Type"], "SubplotIlsNode");
    // The order is compared too: the looks have to arrive as the script lists them.
    EXPECT_EQ((*ComponentOf(*ils, "SubplotIlsNodeComponent"))["myTemplateIds"], Json::array({"RowanA", "RowanB"}));
    // The words "in order" in the script are what turns shuffling off.
    EXPECT_EQ((*ComponentOf(*ils, "SubplotIlsNodeComponent"))["myShuffleTemplates"], false);
    EXPECT_TRUE(ComponentOf(*NodeNamed(graph, "Customize1"), "SubplotIbsNodeComponent"));

    // The options' kinds and values, in the record order the decision widget reads.
    const Json* choice = NodeNamed(graph, "Choice");
    ASSERT_TRUE(choice);
    const Json& options = (*ComponentOf(*choice, "SubplotDecisionNodeComponent"))["myDecisionHandler"]["myOptionData"];
    // An assertion, because the loops below index four options and would run past a shorter list.
    ASSERT_EQ(options.size(), 4u);
    // One row per option in script order. For the bought outfit the shoes land in value3 and the
    // one piece in value4, whatever order the script names them in, and "as gala=red" fills the
    // stored pair. Numbers are kept as text, so a mood of 2 is "2".
    const std::vector<std::vector<std::string>> want = {
        // type, value1 ... value5, storedKey, storedValue
        {"CLOTHING", "", "", "HighHeels01Red", "Dress01Red", "", "gala", "red"},
        {"CLOSET", "", "", "", "", "", "", ""},
        {"STYLERATING", "FORMAL", "LAST_OUTFIT", "", "", "", "", ""},
        {"MOOD", "BRASH", "2", "", "", "", "", ""},
    };
    // These names have to stay in the same order as the columns of the table above, since both are
    // indexed by f.
    const char* fields[] = {"type", "value1", "value2", "value3", "value4", "value5", "storedKey", "storedValue"};
    for (size_t k = 0; k < 4; ++k)
        for (size_t f = 0; f < 8; ++f) EXPECT_EQ(options[k][fields[f]], want[k][f]) << k << " " << fields[f];

    // A bought outfit is put on at once: the clothing option's port leads to an outfit node.
    std::string bought = After(graph, (*choice)["Name"], 0);
    // Port k belongs to option k, so port 0 is the "Red" option, the only one of the four that
    // buys clothes.
    const Json* dress = NodeNamed(graph, bought);
    ASSERT_TRUE(dress) << bought;
    const Json* outfit = ComponentOf(*dress, "SubplotOutfitNodeComponent");
    ASSERT_TRUE(outfit);
    // The script names nobody for the purchase; what is bought in a choice goes on the player.
    EXPECT_EQ((*outfit)["myHumanId"], "Player");
    EXPECT_EQ((*outfit)["myOnePieceId"], "Dress01Red");
    EXPECT_EQ((*outfit)["myTopId"], "") << "a slot it does not name keeps what is worn";

    // A failed style test opens the closet; backing out of it goes on after the test.
    const Json* style = NodeNamed(graph, "Style");
    ASSERT_TRUE(style);
    EXPECT_EQ((*style)["Type"], "SubplotStyleNode");
    // The 2 of "style Player FORMAL 2" is a number here, unlike the mood amount in the options
    // above, which is text.
    EXPECT_EQ((*ComponentOf(*style, "SubplotStyleNodeComponent"))["myRating"], 2);
    // The style node does its own comparison. A compare component beside it would be a second
    // judge of the same test.
    EXPECT_EQ(ComponentOf(*style, "SubplotCompareValueNodeComponent"), nullptr);
    // A style node leaves by port 0 on a pass and by port 1 on a fail, so the indented "fail"
    // block hangs on port 1.
    std::string closet = After(graph, (*style)["Name"], 1);
    EXPECT_TRUE(closet.starts_with("Closet"));
    std::string dressAnn = After(graph, (*style)["Name"], 0);
    EXPECT_TRUE(dressAnn.starts_with("Dress")) << "a pass goes straight on";
    EXPECT_EQ(After(graph, closet, 0), dressAnn) << "so does the closet's continue";
    // An empty id keeps what is worn, whereas OnePieceNone takes the piece off. Without it Ann
    // would wear the jacket together with a dress she had on.
    EXPECT_EQ((*ComponentOf(*NodeNamed(graph, dressAnn), "SubplotOutfitNodeComponent"))["myOnePieceId"], "OnePieceNone")
        << "a top is worn instead of a one piece";

    const Json* variant = ComponentOf(*NodeNamed(graph, "Variant"), "SubplotSetVariantNodeComponent");
    ASSERT_TRUE(variant);
    EXPECT_EQ((*variant)["myVariant"], "FittingCurtain");
    EXPECT_EQ((*variant)["myState"], "Open");
    const Json* makeup = ComponentOf(*NodeNamed(graph, "Makeup"), "SubplotMakeupNodeComponent");
    ASSERT_TRUE(makeup);
    // Makeup is written item/colour/strength, so "Blush01/BlushColorPeach/0.25" puts its middle
    // part here and its last part in the strength.
    EXPECT_EQ((*makeup)["myBlushColor"], "BlushColorPeach");
    EXPECT_FLOAT_EQ((*makeup)["myBlushStrength"].get<float>(), 0.25f);
    EXPECT_EQ((*makeup)["myLipstickId"], "LipstickNoChange") << "a kind it does not name is kept";

    // A line about the love interest follows the love interest's pronoun.
    const Json* about = NodeNamed(graph, "Line");
    // The search goes by text because several nodes start with "Line". The first one is only a
    // fallback that keeps the pointer valid; if no node has the text, the subject check below is
    // made on that line instead.
    for (const Json& node : graph["Nodes"])
        if (auto* dialog = ComponentOf(node, "SubplotDialogNodeComponent"))
            if ((*dialog)["myText"] == "He chose well.") about = &node;
    // The text holds one form, "He", so the subject's id has to travel with the line for the right
    // pronoun to be chosen.
    EXPECT_EQ((*ComponentOf(*about, "SubplotDialogNodeComponent"))["mySubjectId"], "Rowan");

    // The lover comes with the scene and is staged; the looks are records only.
    std::string folder = (myOut / "SR0009/BK0000/CH0000/SN0000").string();
    auto subset = io::ParseJson(*io::Path::ReadFile(folder + "/Subset.json"));
    ASSERT_TRUE(subset);
    EXPECT_EQ((*subset)["LoverSceneOutfit"][0]["Id"], "Rowan");
    EXPECT_EQ((*subset)["LoverSceneOutfit"][0]["Top"], "Shirt01Blue");
    // A slot the lover line leaves out gets a "no change" id, not an empty one.
    EXPECT_EQ((*subset)["LoverSceneOutfit"][0]["Hat"], "HatNoChange");
    auto humans = io::ParseJson(*io::Path::ReadFile(folder + "/Subhuman.json"));
    ASSERT_TRUE(humans);
    EXPECT_EQ((*humans)["Humans"].size(), 3u);
    // A set, so a person staged by more than one component counts once and the order of components
    // does not matter.
    std::set<std::string> staged;
    for (const Json& c : (*NodeNamed(graph, "Line"))["Components"])
        if (c["Type"] == "SubplotHumanNodeComponent") staged.insert(c["mySelectedHumanId"]);
    // RowanA and RowanB must not appear: they are looks to choose from, not people on the set.
    EXPECT_EQ(staged, (std::set<std::string>{"Player", "Ann", "Rowan"}));
}

/// Tests on story variables take the way the variables say, in the real graph.
TEST_F(MechanicsTest, ConditionsTakeTheirWayInPlay) {
    // Two nested conditions give three possible lines. With trust 3, way "key" and met "no", the
    // outer test holds, the inner one fails on its second half, and the story stops at "Trusted."
    ASSERT_EQ(Forge(HEAD + "if trust >= 2\n"
                           "  if way = key and met = yes\n"
                           "    Ann: Key.\n"
                           "  else\n"
                           "    Ann: Trusted.\n"
                           "else\n"
                           "  Ann: Not yet.\n"
                           "end chapter\n"),
              std::vector<std::string>{});
    // The variables set before play and the words of the line the story should then reach.
    struct Case {
        std::map<std::string, std::string> variables;
        std::string text;
    };
    const Case cases[] = {
        {{}, "Not yet."}, // absent reads as 0
        {{{"trust", "1.5"}}, "Not yet."},
        {{{"trust", "2"}}, "Trusted."},
        {{{"trust", "3"}, {"way", "key"}, {"met", "yes"}}, "Key."},
        {{{"trust", "3"}, {"way", "key"}, {"met", "no"}}, "Trusted."},
        {{{"trust", "lots"}}, "Not yet."}, // a text that is no number fails the test instead of holding
    };
    Json graph = Graph();
    std::map<std::string, std::string> textOf;
    // Play reports a node's name, so this map turns names into the words the cases are written in.
    // Node numbers can change without touching the cases.
    for (const Json& node : graph["Nodes"])
        if (auto* dialog = ComponentOf(node, "SubplotDialogNodeComponent")) textOf[node["Name"]] = (*dialog)["myText"];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const char* key : {"trust", "way", "met"}) StoryVariables::Set(key, "");
        // Indexing with a node that has no dialog yields an empty text, so stopping in the wrong
        // kind of node fails the comparison instead of the lookup.
        EXPECT_EQ(textOf[PlayToFirstLine(c.variables)], c.text);
    }
}

// The five statements run in a row: 4, then 6, 18, 15 and finally 15 / 6 = 2.5. Ending on a
// fraction shows that the division is not a whole-number one.
TEST_F(MechanicsTest, NumberStatementsDoTheirArithmetic) {
    ASSERT_EQ(Forge(HEAD + "number n = 4\nnumber n + 2\nnumber n * 3\nnumber n - 3\nnumber n / 6\nAnn: Done.\n"
                           "end chapter\n"),
              std::vector<std::string>{});
    // Reaching the line proves that the number nodes before it passed on by themselves.
    EXPECT_TRUE(PlayToFirstLine({}).starts_with("Line"));
    // PlayToFirstLine() cleared the current scene on its way out, so it is set again before the
    // variable is read.
    CurrentScene::Set(SceneInfo("SR0009", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL));
    // Variables are text, so the form counts as well as the value: "2.50" would fail.
    EXPECT_EQ(StoryVariables::Get("n"), "2.5");
    CurrentScene::Clear();
}

} // namespace
