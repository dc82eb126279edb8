/*
 * Forges scripts whose statements put things in front of the player or onto the set, and checks
 * the components and files that result. Unlike plain forging, these scripts may name pictures and
 * meshes of the chapter's own, so a test first writes those with ChapterFile() and then calls
 * ForgeWithFiles(), which tells the forge where to look. The forged graph is read back as JSON,
 * and the shipped files are compared byte for byte in the chapter folder. Scripts, chapter files
 * and output share the fixture's temporary folder, which is removed after each test.
 */
#include "ForgeFixture.h"

#include "engine/core/Curve.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"

#include <cmath>
#include <fstream>

namespace {

// Six lines, with the boutique as the set. The marks, scenery tags and variants named in the
// bodies below are those of this set.
const std::string HEAD = "book SR0009 BK0000 CH0000\nscene SN0000\nstage ClothingBoutique\nmusic Vesper\n"
                         "loadtext In the shop.\ncast Ann \"Ann Lee\" Female\n";
// Follows the line count of HEAD; the two have to change together.
constexpr int FIRST_LINE = 7; // the first line after HEAD

class StagingTest : public BookForgeTest {
protected:
    // Inside the output folder but beside the forged book, so the fixture's clean-up takes it
    // along and source files do not mix with shipped ones.
    std::filesystem::path Scripts() { return myOut / "scripts"; }
    std::filesystem::path Chapter() { return myOut / "SR0009/BK0000/CH0000"; }

    /// A file of the chapter's own, beside its script.
    void ChapterFile(const std::string& name, const std::string& bytes) {
        // The folder is named after the book and chapter ids in HEAD, which is where the forge
        // looks for a chapter's files. The same name appears in the expected "has no file"
        // message.
        std::filesystem::create_directories(Scripts() / "SR0009BK0000-CH0000");
        // Binary mode keeps the bytes exactly as given, so they can be compared after the forge
        // has copied them.
        std::ofstream(Scripts() / "SR0009BK0000-CH0000" / name, std::ios::binary) << bytes;
    }
    // The script is passed as text and has no folder of its own, so the scripts folder is set by
    // hand before forging. As with plain forging, a script that cannot be read is not forged.
    std::vector<std::string> ForgeWithFiles(const std::string& text) {
        std::vector<std::string> errors;
        bookforge::BookScript book = bookforge::ReadScript("test.book", text, errors);
        bookforge::ChapterForge forge(HV_DATA_DIR);
        forge.SetScriptsFolder(Scripts().string());
        if (errors.empty()) forge.Forge(book, myOut.string(), errors);
        return errors;
    }
    Json Graph() {
        auto text = io::Path::ReadFile((Chapter() / "SN0000/Subplot.json").string());
        return text ? io::ParseJson(*text).value_or(Json()) : Json();
    }
    /// The component of that type on the first node whose name starts with the prefix.
    static Json Component(const Json& graph, const std::string& prefix, const std::string& type) {
        // A node with the prefix but without the component does not end the search; the next
        // matching node is tried. The result is a copy, and an empty Json when nothing fits, which
        // is why tests check is_object() before reading fields.
        for (const Json& node : graph["Nodes"])
            if (node["Name"].get<std::string>().starts_with(prefix))
                for (const Json& c : node["Components"])
                    if (c["Type"] == type) return c;
        return Json();
    }
};

TEST_F(StagingTest, StagingMistakesNameTheirFileAndLine) {
    // Needed for the case with scale 0: the picture has to exist so that the scale is the first
    // thing wrong.
    ChapterFile("letter.png", "not checked here");
    // Each mistake sits on the body's first line, so unlike the mechanics cases these need no line
    // offset.
    const std::pair<std::string, std::string> cases[] = {
        {"overlay white 2 over 1\n", "an overlay's opacity runs above 0 up to 1"},
        {"overlay white 0.5 blink 1\n", "write: overlay white|black|<picture>"},
        {"overlay white 0.5 over 30\n", "an overlay lasts more than 0 and at most 10 seconds"},
        {"overlay Sparkle99 0.5 over 1\n", "SN0000: there is no picture Sparkle99 in the catalogue"},
        {"widget Checkmark\n", "SN0000: there is no widget Checkmark in the catalogue"},
        {"widget CheckmarkUIWidget soon\n", "write: widget <widget> [<seconds>]"},
        {"scenery statue at Centre\n", "SN0000: the set has no scenery tagged statue (clothes, counter"},
        {"scenery mannequin at Attic\n", "SN0000: the set has no mark Attic (it has Centre, Left"},
        {"scenery mannequin at Mirror Mannequin Hat\n", "the variant Mannequin has no state Hat"},
        {"scenery mirror at Mirror Mannequin Coat\n", "the scenery mirror has no variant Mannequin"},
        {"scenery mannequin Mirror\n", "write: scenery <tag> [at <mark>]"},
        {"scenery mannequin\n", "a scenery statement moves the piece or switches a variant of it"},
        {"spawn PropKettle at Counter\n", "SN0000: there is no object PropKettle in the catalogue"},
        {"spawn Music/Vesper at Counter\n", "write: spawn <object> at <mark>"},
        {"picture letter.jpg at Counter\n", "a chapter file is named with letters, digits, _ and -, ending in .png"},
        {"picture ../letter.png at Counter\n", "a chapter file is named with letters"},
        {"picture note.png at Counter\n", "SN0000: the chapter has no file note.png (put it in SR0009BK0000-CH0000/"},
        {"picture letter.png at Counter scale 0\n", "a scale is above 0"},
        {"model ticket.mesh texture letter.jpg at Counter\n", "a texture is a chapter file"},
        {"model ticket.mesh at Counter\n", "SN0000: the chapter has no file ticket.mesh"},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        auto errors = ForgeWithFiles(HEAD + body + "end chapter\n");
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors.front().starts_with("test.book:" + std::to_string(FIRST_LINE) + ":") &&
                    errors.front().find(expected) != std::string::npos)
            << errors.front();
    }
    // Some of the cases name this existing picture, so its absence shows that copying waits until
    // the whole book is free of mistakes.
    EXPECT_FALSE(std::filesystem::exists(Chapter() / "letter.png")) << "nothing is shipped for a book with mistakes";
}

/// Each statement becomes the component that shows it, placed by the set's marks, and the chapter's own
/// files go into the chapter folder beside its scenes (and so into its archive).
TEST_F(StagingTest, StagingStatementsBecomeTheirComponents) {
    // The contents are plain words, not real pictures or meshes: what is tested is that files are
    // found and copied.
    ChapterFile("letter.png", "PNG-ish");
    ChapterFile("ticket.mesh", "mesh bytes");
    ChapterFile("ticket.png", "its texture");
    ChapterFile("unused.png", "never named");
    // Nodes are numbered in script order across kinds: the first overlay is Overlay1, the line is
    // the second node, and the next overlay is Overlay3. Inserting a statement near the top would
    // change the names looked up below.
    ASSERT_EQ(ForgeWithFiles(HEAD + "overlay white 0.6 over 1\n"
                                    "Ann: A flash.\n"
                                    "overlay white 1 in 2\n"
                                    "widget CheckmarkUIWidget 2\n"
                                    "scenery mannequin Mannequin Coat\n"
                                    "scenery seat at Counter\n"
                                    "spawn PropBook at Counter\n"
                                    "picture letter.png at Counter scale 0.5\n"
                                    "model ticket.mesh at Centre\n"
                                    "end chapter\n"),
              std::vector<std::string>{});
    Json graph = Graph();

    // The flash rises to its peak early and is gone by the end of its node, which runs by itself.
    Json flash = Component(graph, "Overlay1", "SubplotOverlayNodeComponent");
    ASSERT_TRUE(flash.is_object());
    // White is a colour, not a picture from the catalogue, so there is no picture id.
    EXPECT_EQ(flash["myOverlayId"], "");
    Curve read;
    // The keys are put back into the engine's own Curve, so the checks are about the opacity a
    // player would see and not about how many keys were written.
    for (const Json& k : flash["myCurve"]) read.AddKey({k[0], k[1], k[2], k[3]});
    EXPECT_NEAR(read.Evaluate(0), 0, 1e-4);
    EXPECT_NEAR(read.Evaluate(0.2f), 0.6f, 1e-4);
    EXPECT_NEAR(read.Evaluate(1), 0, 1e-4);
    // The timer sits on the overlay's own node and takes its length from "over 1", which is what
    // lets the story go on without a tap.
    Json timer = Component(graph, "Overlay1", "SubplotWaitForTimeNodeComponent");
    EXPECT_FLOAT_EQ(timer["duration"].get<float>(), 1);
    EXPECT_EQ(timer["myTimeType"], "Normal");
    Json fade = Component(graph, "Overlay3", "SubplotOverlayNodeComponent");
    ASSERT_TRUE(fade.is_object());
    Curve rising;
    for (const Json& k : fade["myCurve"]) rising.AddKey({k[0], k[1], k[2], k[3]});
    // Read from 0 to 1 although the statement says "in 2": halfway along the curve the white is at
    // half its opacity, and at the end it is full and stays so.
    EXPECT_NEAR(rising.Evaluate(0.5f), 0.5f, 1e-3);
    EXPECT_NEAR(rising.Evaluate(1), 1, 1e-4);

    Json widget = Component(graph, "Widget", "SubplotUIWidgetNodeComponent");
    EXPECT_EQ(widget["myPrefabId"], "CheckmarkUIWidget");
    EXPECT_FLOAT_EQ(Component(graph, "Widget", "SubplotWaitForTimeNodeComponent")["duration"].get<float>(), 2);

    // Placed things stand where the set's marks are: the counter's mark of the boutique.
    // A piece switched in place keeps its place in the set; one moved and a spawned object stand on
    // their mark (the boutique's counter mark).
    Json scenery = Component(graph, "Scenery", "SubplotSceneryNodeComponent");
    EXPECT_EQ(scenery["myTag"], "mannequin");
    EXPECT_EQ(scenery["myVariant"], "Mannequin");
    EXPECT_EQ(scenery["myState"], "Coat");
    // This statement names no mark, so the component has to carry the piece's own place in the
    // set. Adding the sizes of x and z catches a position left at zero whichever axis the piece
    // stands along.
    EXPECT_GT(std::abs(scenery["myPosition"][0].get<float>()) + std::abs(scenery["myPosition"][2].get<float>()), 0.5f)
        << "not moved to the origin";
    std::string moved;
    // Found by tag, because Component() would return the mannequin, the first scenery node of the
    // script.
    for (const Json& node : graph["Nodes"])
        for (const Json& c : node["Components"])
            if (c["Type"] == "SubplotSceneryNodeComponent" && c["myTag"] == "seat") moved = c.dump();
    Json pouffe = io::ParseJson(moved).value_or(Json());
    Json spawn = Component(graph, "Spawn", "SubplotObjectNodeComponent");
    EXPECT_EQ(spawn["myObjectId"], "PropBook");
    EXPECT_NEAR(spawn["myPosition"][0].get<float>(), 2.92f, 1e-3);
    EXPECT_NEAR(spawn["myPosition"][2].get<float>(), 1.5f, 1e-3);
    // Both were sent to Counter by different statements, so all three coordinates have to agree,
    // the height included.
    EXPECT_EQ(pouffe["myPosition"], spawn["myPosition"]);
    EXPECT_EQ(pouffe["myVariant"], "");

    Json picture = Component(graph, "Picture", "SubplotStreamedImageNodeComponent");
    EXPECT_EQ(picture["myAssetName"], "letter.png");
    EXPECT_FLOAT_EQ(picture["myScale"].get<float>(), 0.5f);
    EXPECT_GT(picture["myPosition"][1].get<float>(), 1) << "a picture is shown at eye level, not on the floor";
    // A picture reads from its -Z side, which looks out the way the counter's mark faces: out of the set.
    Quat turn(picture["myRotation"][3].get<float>(), picture["myRotation"][0].get<float>(),
              picture["myRotation"][1].get<float>(), picture["myRotation"][2].get<float>());
    // The rotation is stored as x, y, z, w, while the quaternion's constructor takes w first, so
    // index 3 leads above. Turning the picture's front, -Z, has to leave it pointing towards
    // negative z.
    EXPECT_LT((turn * Vec3(0, 0, -1)).z, -0.2f) << "the picture is not seen from behind, mirrored";
    Json model = Component(graph, "Model", "SubplotStreamedMeshNodeComponent");
    // The picture above keeps its ".png", but the mesh name drops its ending.
    EXPECT_EQ(model["myAssetName"], "ticket") << "the mesh component adds the ending itself";
    // The script gave no texture, so the picture with the mesh's own name, ticket.png, is taken.
    EXPECT_EQ(model["myImageName"], "ticket");

    EXPECT_EQ(io::Path::ReadFile((Chapter() / "letter.png").string()), "PNG-ish");
    EXPECT_EQ(io::Path::ReadFile((Chapter() / "ticket.mesh").string()), "mesh bytes");
    EXPECT_EQ(io::Path::ReadFile((Chapter() / "ticket.png").string()), "its texture") << "a model's own picture";
    EXPECT_FALSE(std::filesystem::exists(Chapter() / "unused.png")) << "only what the scenes show is shipped";
}

} // namespace
