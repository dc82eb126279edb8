// The forge's rig, meshes and files: names and rest pose the game relies on, sound glTF, weights
// that sum to one, the blend shapes each slot needs, and the triangle budget of a dressed character.

#include "Figure.h"
#include "GltfCheck.h"
#include "GltfOut.h"
#include "Hair.h"
#include "Head.h"
#include "Rig.h"
#include "Skin.h"
#include "Wardrobe.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

using namespace forge;

namespace {
// The cast matters: tolower is undefined for a negative char, which a byte above 127 is where char
// is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// The folder in HV_DATA wins over the one built in, so the same tests can check another set of
// files. The result ends in a slash, and callers append a file name directly.
std::string Data() {
    const char* d = std::getenv("HV_DATA");
    return std::string(d ? d : HV_FORGE_DATA) + "/characters/";
}
} // namespace

// Find gives a negative number for an unknown name. The uniqueness check goes over every bone in
// the rig, not just the named ones: inserting a lowered name that is already in the set returns
// false.
TEST(ForgeRig, HasTheFiftySevenNamedBonesUniqueIgnoringCase) {
    const Rig& rig = Rig::Adult();
    ASSERT_EQ(Rig::NamedBones().size(), 57u);
    for (const auto& n : Rig::NamedBones()) EXPECT_GE(rig.Find(n), 0) << n;
    std::set<std::string> lower;
    for (const Bone& b : rig.Bones()) EXPECT_TRUE(lower.insert(Lower(b.name)).second) << b.name;
    // The separators are part of the name: the underscore form exists and the hyphen form must not
    // be found.
    EXPECT_GE(rig.Find("EXT_Breast.L"), 0);
    EXPECT_LT(rig.Find("EXT-Breast.L"), 0);
}

// Reads the bones' world matrices by column: column 3 is the bone's position and columns 0 and 1
// are its own x and y axes. Lengths and heights are in metres.
TEST(ForgeRig, RestPoseHasPitchedHipsAndStraightMirroredLegs) {
    const Rig& rig = Rig::Adult();
    const Bone& hips = rig.Bones()[size_t(rig.Index("ORG-Hips"))];
    EXPECT_NEAR(hips.world[3].y, 0.89f, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::pitch(hips.localRotation)), 13.8f, 0.01f);
    for (const char* s : {".L", ".R"}) {
        std::string S = s;
        vec3 hip = rig.Head("ORG-UpLeg" + S), knee = rig.Head("ORG-Leg" + S),
             ankle = rig.Head("EXT-Foot_Dummy_Scale" + S);
        // Thigh and shin are measured between joints, so the lengths hold whatever way the leg
        // points. Both sides run through the same numbers, which also catches a leg that is
        // mirrored wrongly in size.
        EXPECT_NEAR(glm::length(knee - hip), 0.436f, 0.001f);
        EXPECT_NEAR(glm::length(ankle - knee), 0.408f, 0.001f);
        // The thigh points down along its own +y.
        const Bone& up = rig.Bones()[size_t(rig.Index("ORG-UpLeg" + S))];
        // The y part of a unit axis is the cosine of its angle to straight up, so less than -0.99
        // means within about 8 degrees of straight down.
        EXPECT_LT(up.world[1].y, -0.99f);
        EXPECT_GT(ankle.y, 0.05f);
    }
    EXPECT_NEAR(rig.Head("ORG-Leg.L").x, -rig.Head("ORG-Leg.R").x, 1e-5f);
    EXPECT_LT(rig.Head("ORG-Leg.L").x, 0); // the left side lies at -x
    const Bone& head = rig.Bones()[size_t(rig.Index("ORG-Head"))];
    // The head bone's axes must line up with the world's, unlike the pitched hips.
    EXPECT_NEAR(head.world[0].x, 1, 1e-4f);
    EXPECT_NEAR(head.world[1].y, 1, 1e-4f);
    EXPECT_NEAR(rig.Head("Eye.L").y, 1.68f, 0.03f);
}

// Binds every kind of piece that follows the body's rig, for both builds, and looks at each
// vertex. Four weights that do not sum to one would pull the vertex towards or away from the
// origin when the bones move it.
TEST(ForgeSkin, WeightsSumToOneAndAvoidCorrectiveBones) {
    const Rig& rig = Rig::Adult();
    for (float m : {0.f, 1.f}) {
        Look look;
        look.masculine = m;
        Figure fig(look);
        std::vector<Piece> pieces = {fig.Body(), HeadGeometry(Face{}), HairPiece("ShortHair01", m)};
        for (const GarmentRow& row : GarmentRows()) pieces.push_back(fig.Garment(row));
        for (Piece& p : pieces) {
            // The geometry comes without weights; Bind fills the skin list, one entry per vertex,
            // so nothing below may read it earlier.
            Bind(p);
            for (const Weights& w : p.skin) {
                float sum = w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3];
                // Asserted rather than expected, so that a bad piece stops at its first vertex
                // instead of failing once for each of them.
                ASSERT_NEAR(sum, 1, 1e-5f) << p.name;
                for (int k = 0; k < 4; ++k) {
                    // A slot with no weight moves nothing, so the bone it names does not matter
                    // and is not checked.
                    if (w.weight[size_t(k)] <= 0) continue;
                    const std::string& n = rig.Bones()[w.bone[size_t(k)]].name;
                    ASSERT_EQ(n.find("Correction"), std::string::npos) << p.name << " " << n;
                    ASSERT_EQ(n.find("MCH-"), std::string::npos) << p.name << " " << n;
                }
            }
        }
    }
}

TEST(ForgeFiles, EveryModelValidatesAndCarriesItsSlotsShapes) {
    struct Row {
        const char* file;
        std::vector<std::string> shapes;
    };
    // Each row lists shapes that must be there; a file may carry more without failing.
    const std::vector<Row> rows = {
        {"FemaleBody01.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"MaleBody01.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"FemaleBody02.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"MaleBody02.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"Head_F_EyeShape01.glb",
         {"FemaleHeadShape01", "Nose01", "Mouth01", "Teeth01", "FaceVolume", "BodyVolume+", "Neck_Male", "MouthClosed",
          "Smile_L", "Smile_R", "Blink_L"}},
        {"Head_M_EyeShape04.glb", {"MaleHeadShape03", "Nose04", "Mouth04", "Teeth03", "MouthClosed", "Blink_R"}},
        {"ShortHair01_F.glb", {"RimmedHat", "FullCoverage", "ExposedCrown"}},
        {"TShirt01_M.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"Jeans01_F.glb", {"BodyVolume+", "BodyVolume-", "LowTop", "HighTop", "Shin", "Knee"}},
        {"LowTopSneakers01_F.glb", {"BodyVolume+", "BodyVolume-"}},
        {"Dress01_M.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male", "Knee"}},
        {"FullBeard01_M.glb",
         {"MaleHeadShape02", "Nose03", "Mouth02", "MouthClosed", "FaceVolume", "BodyVolume+", "Neck_Male"}},
        {"Cap01_F.glb", {"FaceVolume"}},
        {"CoilyHair01_M.glb", {"RimmedHat", "FullCoverage", "ExposedCrown"}},
    };
    for (const Row& r : rows) {
        GlbSummary s = CheckGlb(Data() + r.file);
        EXPECT_TRUE(s.faults.empty()) << r.file << ": " << (s.faults.empty() ? "" : s.faults[0]);
        for (const auto& shape : r.shapes)
            EXPECT_NE(std::find(s.targetNames.begin(), s.targetNames.end(), shape), s.targetNames.end())
                << r.file << " " << shape;
        // The match is on the file name: ShortHair01 and CoilyHair01 take this branch. FullBeard01
        // does not, so the beard has to carry all the bones of the adult rig like a garment.
        if (std::string(r.file).find("Hair") != std::string::npos) {
            // Hair has its own skeleton in head-bone space: a root, then spring chains.
            ASSERT_FALSE(s.jointNames.empty()) << r.file;
            EXPECT_EQ(s.jointNames[0], "HairRoot") << r.file;
        } else EXPECT_EQ(s.jointNames.size(), Rig::Adult().Bones().size()) << r.file;
    }
    // Long hair is checked for its chain count: one root and two chains of three joints make 1 + 2
    // * 3 = 7.
    GlbSummary longHair = CheckGlb(Data() + "LongHair01_F.glb");
    EXPECT_TRUE(longHair.faults.empty());
    EXPECT_GE(longHair.jointNames.size(), 7u); // the root and at least two chains of three
    // Glasses are rigid: no skin at all.
    GlbSummary glasses = CheckGlb(Data() + "Glasses01_F.glb");
    EXPECT_TRUE(glasses.faults.empty());
    EXPECT_TRUE(glasses.jointNames.empty());
}

// Each garment has a mask for each build, such as Hide_TShirt01_F.png, whose red marks the skin it
// covers. An empty mask would hide nothing, and a full one would take away the whole body.
TEST(ForgeFiles, EveryGarmentHasAHideTextureThatIsNeverAllRed) {
    for (const GarmentRow& row : GarmentRows())
        for (const char* g : {"_F", "_M"}) {
            std::string file = Data() + "Hide_" + row.name + g + ".png";
            cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
            int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
                stride = cairo_image_surface_get_stride(s);
            const unsigned char* d = cairo_image_surface_get_data(s);
            // A pixel counts as red from 128 up, the same half-way mark the triangle budget test
            // uses on freshly painted masks.
            size_t red = 0;
            // Rows are stepped by the stride, which can be longer than four bytes times the width.
            // The pixel data belongs to the surface, so the counting has to end before the surface
            // is destroyed.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) red += d[y * stride + x * 4 + 2] >= 128; // BGRA
            cairo_surface_destroy(s);
            EXPECT_GT(red, 0u) << file;                    // it hides something
            EXPECT_LT(red, size_t(w) * size_t(h)) << file; // and never everything
        }
}

// The body is built and its hidden triangles are left out here, while the head, hair and garments
// are counted whole from their files. The outfit is a T-shirt, jeans and low sneakers.
TEST(ForgeFiles, DressedCharacterStaysWithinTheTriangleBudget) {
    // What is drawn: the body without the skin its garments hide, plus head, hair and garments.
    for (float m : {0.f, 1.f}) {
        std::string G = m > .5f ? "M" : "F";
        Look look;
        look.masculine = m;
        Figure fig(look);
        Piece body = fig.Body();
        // One mask per garment, as four bytes a pixel. They share one size, the last canvas's, so
        // all the masks must be painted at the same resolution for the lookup below to be right.
        std::vector<std::vector<uint8_t>> hides;
        int size = 0;
        for (const GarmentRow& row : GarmentRows())
            if (std::string(row.name) == "TShirt01" || std::string(row.name) == "Jeans01" ||
                std::string(row.name) == "LowTopSneakers01") {
                auto canvas = PaintHide(fig, body, row);
                size = canvas->Size();
                hides.push_back(canvas->Pixels());
            }
        size_t visible = 0;
        for (size_t t = 0; t + 2 < body.sub[0].size(); t += 3) {
            // A triangle is judged by a single point, the middle of its three texture coordinates,
            // so one that straddles the edge of a mask is either hidden or drawn whole.
            vec2 c = (body.v[body.sub[0][t]].uv + body.v[body.sub[0][t + 1]].uv + body.v[body.sub[0][t + 2]].uv) / 3.0f;
            // Texture v goes up while rows go down, hence 1 - c.y. The clamp is for the far edges:
            // with a size of 512, a u of 1 gives column 512, one past the last, and becomes 511.
            int x = std::clamp(int(c.x * float(size)), 0, size - 1),
                y = std::clamp(int((1 - c.y) * float(size)), 0, size - 1);
            bool hidden = false;
            // One mask is enough to hide the triangle. The byte read is the first of the pixel's
            // four, whereas the files read through cairo have red in the third.
            for (auto& h : hides) hidden |= h[(size_t(y) * size_t(size) + size_t(x)) * 4] >= 128;
            visible += !hidden;
        }
        size_t total = visible;
        // The names are put together from the build's letter, for example Head_F_EyeShape01 and
        // Jeans01_F.
        for (const std::string& f : {"Head_" + G + "_EyeShape01", "ShortHair01_" + G, "TShirt01_" + G, "Jeans01_" + G,
                                     "LowTopSneakers01_" + G})
            total += CheckGlb(Data() + f + ".glb").triangles;
        // The limits work from both sides: the upper one keeps the character cheap to draw, and
        // the lower one notices geometry that has gone missing.
        EXPECT_LT(total, 14000u) << G;
        EXPECT_GT(total, 5000u) << G;              // not capsules
        EXPECT_LT(visible, body.Triangles()) << G; // the clothes hide skin
    }
}

namespace {
/// What a ray from straight ahead meets first on a head posed by `weights` (shape name to 0..1) with the
/// jaw dropped by `jaw` degrees: the skin and lips, a tooth, or the dark inside of the mouth; told apart
/// by where the atlas paints them.
enum class Hit { Nothing, Skin, Tooth, Mouth };
// Poses a copy of the vertices, first by shapes and then by the jaw, and casts one ray through all
// the triangles to find the nearest. The origin is in millimetres in head space. The head must
// have been through Bind if the jaw is dropped, since its skin weights are read then.
Hit Meets(const Piece& head, const std::map<std::string, float>& weights, vec3 fromMm, float jaw = 0) {
    std::vector<vec3> p;
    for (const Vertex& v : head.v) p.push_back(v.p);
    for (const Shape& s : head.shapes)
        if (auto w = weights.find(s.name); w != weights.end())
            for (size_t i = 0; i < p.size(); ++i) p[i] += s.dp[i] * w->second;
    // The jaw (and the lip bone it carries) turns about its joint; the skin follows by its weights.
    const Rig& rig = Rig::Adult();
    const vec3 pivot = rig.Head("Jaw"), chin = rig.Head("EXT-Mouth_Bottom") - pivot;
    glm::quat turn = glm::angleAxis(glm::radians(jaw), vec3(1, 0, 0));
    // The sign of the turn is found by trying it: if it lifts the chin, the inverse is used. A
    // positive angle therefore always opens the mouth, whichever way the rig's axes run.
    if ((turn * chin).y > chin.y) turn = glm::inverse(turn);
    // The lip bone turns with the jaw, so its weight counts as the jaw's. Leaving it out would
    // make the lower lip stay behind.
    const std::set<int> carried = {rig.Index("Jaw"), rig.Index("EXT-Mouth_Bottom")};
    // With the jaw at 0 the loop is skipped and the shaped positions stand.
    for (size_t i = 0; i < p.size() && jaw != 0; ++i) {
        float w = 0;
        for (int k = 0; k < 4; ++k)
            w += carried.count(head.skin[i].bone[size_t(k)]) ? head.skin[i].weight[size_t(k)] : 0;
        // Moves the vertex along a straight line between its still and its fully turned place.
        // With a jaw weight of 0.5 it goes half the way, as linear skinning would have it.
        p[i] = glm::mix(p[i], pivot + turn * (p[i] - pivot), w);
    }
    // The ray runs along -z, from in front of the face towards the back of the head.
    const vec3 o = HeadToWorld(fromMm), d(0, 0, -1);
    float best = 1e9f;
    Hit hit = Hit::Nothing;
    for (const auto& ix : head.sub)
        for (size_t t = 0; t + 2 < ix.size(); t += 3) {
            // The Möller-Trumbore test: u and v place the hit within the triangle and dist is how
            // far along the ray it lies. The sign of det is not used to reject, so triangles
            // facing away are hit as well, and the inside of the mouth can be seen.
            vec3 a = p[ix[t]], e1 = p[ix[t + 1]] - a, e2 = p[ix[t + 2]] - a, pv = glm::cross(d, e2);
            float det = glm::dot(e1, pv);
            // The ray lies almost in the triangle's plane, and dividing by det would give no
            // usable numbers.
            if (std::abs(det) < 1e-12f) continue;
            vec3 tv = o - a, qv = glm::cross(tv, e1);
            float u = glm::dot(tv, pv) / det, v = glm::dot(d, qv) / det, dist = glm::dot(e2, qv) / det;
            // Hits outside the triangle, behind the origin or beyond the nearest so far are
            // dropped, so the order of the triangles makes no difference.
            if (u < 0 || v < 0 || u + v > 1 || dist <= 0 || dist >= best) continue;
            best = dist;
            // Turns texture coordinates from 0..1 into -128..128, the scale of the limits on the
            // next line. There, -112.5 is a v of about 0.06 and -15 a u of about 0.44: teeth and
            // mouth share the lowest strip, teeth to the left.
            vec2 uv = (head.v[ix[t]].uv + head.v[ix[t + 1]].uv + head.v[ix[t + 2]].uv) / 3.0f * 256.0f - 128.0f;
            hit = uv.y > -112.5f ? Hit::Skin : uv.x < -15 ? Hit::Tooth : Hit::Mouth;
        }
    return hit;
}
} // namespace

TEST(ForgeHead, TheLipsPartOverTeethOfThreeKinds) {
    // The lips meet 60 mm (feminine) or 65 mm (masculine) under the eyes; MouthClosed and both smiles at
    // full are the resting face.
    const std::map<std::string, float> REST = {{"MouthClosed", 1}, {"Smile_L", 1}, {"Smile_R", 1}},
                                       PARTED = {{"Smile_L", 1}, {"Smile_R", 1}};
    struct Case {
        const char* teeth;
        bool parted;
        float x, y; // mm across and over the lip line
        Hit hit;
    };
    const Case CASES[] = {
        {"Teeth01", false, 0, -1.5f, Hit::Skin},     // closed lips hide everything
        {"Teeth01", false, 8, -1.5f, Hit::Skin},     //
        {"Teeth01", true, 3, -1.5f, Hit::Tooth},     // an upper front tooth between parted lips
        {"Teeth01", true, .8f, -1.5f, Hit::Tooth},   // the front teeth nearly touch
        {"Teeth02", true, .8f, -1.5f, Hit::Mouth},   // a gap between them
        {"Teeth01", true, 11.4f, -1.5f, Hit::Tooth}, // the incisor beside them
        {"Teeth03", true, 11.4f, -1.5f, Hit::Mouth}, // crowded back and short
        {"Teeth01", true, 0, 6, Hit::Skin},          // the upper lip
    };
    // Closed lips part as the jaw drops: the upper teeth show under the upper lip, which stays.
    struct JawCase {
        float jaw, x, y;
        Hit hit;
    };
    // The same point 2.4 mm under the lip line is skin with the jaw shut and a tooth at 10
    // degrees. The point 6 mm above it must stay skin, which shows that the upper lip does not
    // follow the jaw.
    const JawCase JAW[] = {{0, 3, -2.4f, Hit::Skin}, {10, 3, -2.4f, Hit::Tooth}, {10, 0, 6, Hit::Skin}};
    for (float m : {0.f, 1.f}) {
        Piece head = HeadPiece(m, 0);
        Bind(head);
        // Measured from the eyes, so it is negative. A case at -1.5 looks at -61.5 on the feminine
        // head and at -66.5 on the masculine one.
        const float lips = m > .5f ? -65 : -60;
        for (const JawCase& c : JAW)
            EXPECT_EQ(Meets(head, REST, vec3(c.x, lips + c.y, 200), c.jaw), c.hit)
                << (m > .5f ? "masculine" : "feminine") << " jaw at " << c.jaw << " seen at " << c.x << ", " << c.y;
        for (const Case& c : CASES) {
            // A copy, because the kind of teeth is added to it and must not stay for the next
            // case.
            auto weights = c.parted ? PARTED : REST;
            weights[c.teeth] = 1;
            EXPECT_EQ(Meets(head, weights, vec3(c.x, lips + c.y, 200)), c.hit)
                << (m > .5f ? "masculine " : "feminine ") << c.teeth << (c.parted ? " parted" : " closed") << " at "
                << c.x << ", " << c.y;
        }
    }
}

// Tests the checker itself: a file with one known fault has to be reported, or an empty fault list
// in the tests above would prove nothing.
TEST(ForgeCheck, CatchesWeightsThatDoNotSumToOne) {
    Piece p;
    p.name = "Card";
    // One square in the z = 0 plane facing +z, the smallest grid with a vertex to spoil.
    p.Grid(
        1, 1,
        [](int i, int j) {
            Vertex v;
            v.p = vec3(float(i), float(j), 0);
            v.n = vec3(0, 0, 1);
            return v;
        },
        nullptr, 1);
    Bind(p);
    // Done after Bind, which would otherwise write over it. The one weight left is 0.5, so this
    // vertex sums to half of what it should.
    p.skin[2].weight = {0.5f, 0, 0, 0};
    // The process number keeps test runs at the same time from writing over each other's file.
    std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_forge_bad.glb")).string();
    WriteGlb(path, p, {{"Main", ""}});
    GlbSummary s = CheckGlb(path);
    ASSERT_FALSE(s.faults.empty());
    // Any fault would make the list non-empty, so the message has to mention the sum to show that
    // the right one was caught.
    EXPECT_NE(s.faults[0].find("sum"), std::string::npos);
    std::filesystem::remove(path);
}

// Goes through the catalogue once, gathering addresses, tiers and styles, and then checks the
// totals. Every item must have an address of its own; only those with a product id are held to the
// rules for sale.
TEST(ForgeCatalogue, HoldsTheDefaultsAndAHundredSellableItemsWhoseFilesExist) {
    std::ifstream in(Data() + "Catalogue.json");
    ASSERT_TRUE(in);
    nlohmann::json cat = nlohmann::json::parse(in);
    std::set<std::string> addresses;
    size_t sellable = 0;
    std::set<int> tiers;
    std::set<std::string> styles;
    for (const auto& item : cat["Items"]) {
        std::string a = item["Address"];
        EXPECT_TRUE(addresses.insert(a).second) << a << " repeats";
        // An address with None in it is kept for the empty choices, so an item that shows
        // something must not use it.
        if (!item.value("IsNone", false)) EXPECT_EQ(a.find("None"), std::string::npos) << a;
        // Items without a product id are not sold, so they need no price, tier, texts or files
        // here.
        if (!item.contains("ProductId")) continue;
        ++sellable;
        tiers.insert(item["Tier"].get<int>());
        styles.insert(item["Style"].get<std::string>());
        EXPECT_GT(item["Price"].get<int>(), 0) << a;
        // The shop texts are found by address, with _Name and _Desc added; both have to be there.
        EXPECT_TRUE(cat["Products"].contains(a + "_Name") && cat["Products"].contains(a + "_Desc")) << a;
        for (const auto& t : item["Templates"])
            EXPECT_TRUE(std::filesystem::exists(Data() + t.get<std::string>())) << t;
        EXPECT_TRUE(std::filesystem::exists(Data() + item["BaseMap"].get<std::string>())) << a;
    }
    EXPECT_GE(sellable, 100u);
    // Sets drop repeats, so these count the different tiers and styles in use among sellable
    // items. Both are exact: a new tier or style has to be entered here too.
    EXPECT_EQ(tiers.size(), 5u);
    EXPECT_EQ(styles.size(), 6u);
    for (const char* d : {"FemaleBody01",
                          "SkintoneMedium",
                          "FemaleHeadShape01",
                          "EyeShape01",
                          "Nose01",
                          "Mouth01",
                          "Teeth01",
                          "Eyebrows01",
                          "Eyelashes01",
                          "FrecklesNone",
                          "BlushNone",
                          "EyelinerNone",
                          "EyeshadowNone",
                          "LipstickNone",
                          "EyelashColorBlack",
                          "BlushColorPink6",
                          "EyelinerColorBlack",
                          "LipstickColorRed03",
                          "EyeColorBlue",
                          "EyebrowColorBrown",
                          "EyeshadowColor01",
                          "HairColorBrown",
                          "ShortHair01",
                          "FacialHairNone",
                          "FacialHairColorBrown",
                          "TShirt01Black",
                          "Jeans01Blue",
                          "OnePieceNone",
                          "LowTopSneakers01Black",
                          "HatNone",
                          "GlassesNone",
                          "ShoesNone",
                          "HairNone",
                          "HighHeels01",
                          "MaleBody01",
                          "MaleHeadShape01"})
        EXPECT_TRUE(addresses.count(d)) << d;
}

// Tops, bottoms and shoes must each name one detail, under a key that depends on the type. Other
// types and the empty choices are passed over.
TEST(ForgeCatalogue, EveryPieceCarriesTheDetailsAStoryCanAskFor) {
    // The item list lies one folder above the characters.
    std::ifstream in(Data() + "../ItemList.json");
    ASSERT_TRUE(in);
    nlohmann::json list = nlohmann::json::parse(in);
    const std::map<std::string, std::string> detailOf = {
        {"TopItem", "Sleeves"}, {"BottomItem", "PantLength"}, {"ShoesItem", "Heel"}};
    std::map<std::string, std::string> seen; // address -> its detail
    for (const auto& item : list["Items"]) {
        auto detail = detailOf.find(item["Type"].get<std::string>());
        if (detail == detailOf.end() || item.value("IsNone", false)) continue;
        std::string a = item["Address"];
        // This has to stop the test: the item is const, and reading a missing key from a const
        // JSON object is undefined.
        ASSERT_TRUE(item.contains(detail->second)) << a << " has no " << detail->second;
        seen[a] = item[detail->second];
    }
    const std::pair<const char*, const char*> expected[] = {
        {"TankTop01Black", "NONE"},        {"TShirt01Black", "SHORT"},       {"Jacket01Black", "LONG"},
        {"Shorts01Navy", "SHORT"},         {"PencilSkirt01Black", "MEDIUM"}, {"Trousers01Black", "LONG"},
        {"LowTopSneakers01Black", "FLAT"}, {"AnkleBoots01Black", "MID"},     {"HighHeels01Black", "HIGH"}};
    // An address the list does not hold gives an empty string here, which matches none of the
    // expected values, so a missing piece fails like a wrong one.
    for (auto [address, value] : expected) EXPECT_EQ(seen[address], value) << address;
}
