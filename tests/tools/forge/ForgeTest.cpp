// The forge's rig, meshes and files: names and rest pose the game relies on, sound glTF, weights
// that sum to one, the blend shapes each slot needs, and the triangle budget of a dressed character.

#include "Figure.h"
#include "GltfCheck.h"
#include "GltfOut.h"
#include "Hair.h"
#include "Head.h"
#include "Rig.h"
#include "Skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace forge;

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Data() {
    const char* d = std::getenv("HV_DATA");
    return std::string(d ? d : HV_FORGE_DATA) + "/characters/";
}
} // namespace

TEST(ForgeRig, HasTheFiftySevenNamedBonesUniqueIgnoringCase) {
    const Rig& rig = Rig::Adult();
    ASSERT_EQ(Rig::NamedBones().size(), 57u);
    for (const auto& n : Rig::NamedBones()) EXPECT_GE(rig.Find(n), 0) << n;
    std::set<std::string> lower;
    for (const Bone& b : rig.Bones()) EXPECT_TRUE(lower.insert(Lower(b.name)).second) << b.name;
    EXPECT_GE(rig.Find("EXT_Breast.L"), 0);
    EXPECT_LT(rig.Find("EXT-Breast.L"), 0);
}

TEST(ForgeRig, RestPoseHasPitchedHipsAndStraightMirroredLegs) {
    const Rig& rig = Rig::Adult();
    const Bone& hips = rig.Bones()[size_t(rig.Index("ORG-Hips"))];
    EXPECT_NEAR(hips.world[3].y, 0.89f, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::pitch(hips.localRotation)), 13.8f, 0.01f);
    for (const char* s : {".L", ".R"}) {
        std::string S = s;
        vec3 hip = rig.Head("ORG-UpLeg" + S), knee = rig.Head("ORG-Leg" + S),
             ankle = rig.Head("EXT-Foot_Dummy_Scale" + S);
        EXPECT_NEAR(glm::length(knee - hip), 0.436f, 0.001f);
        EXPECT_NEAR(glm::length(ankle - knee), 0.408f, 0.001f);
        // The thigh points down along its own +y.
        const Bone& up = rig.Bones()[size_t(rig.Index("ORG-UpLeg" + S))];
        EXPECT_LT(up.world[1].y, -0.99f);
        EXPECT_GT(ankle.y, 0.05f);
    }
    EXPECT_NEAR(rig.Head("ORG-Leg.L").x, -rig.Head("ORG-Leg.R").x, 1e-5f);
    EXPECT_LT(rig.Head("ORG-Leg.L").x, 0); // the left side lies at -x
    const Bone& head = rig.Bones()[size_t(rig.Index("ORG-Head"))];
    EXPECT_NEAR(head.world[0].x, 1, 1e-4f);
    EXPECT_NEAR(head.world[1].y, 1, 1e-4f);
    EXPECT_NEAR(rig.Head("Eye.L").y, 1.68f, 0.03f);
}

TEST(ForgeSkin, WeightsSumToOneAndAvoidCorrectiveBones) {
    const Rig& rig = Rig::Adult();
    for (float m : {0.f, 1.f}) {
        Look look;
        look.masculine = m;
        Figure fig(look);
        std::vector<Piece> pieces = {fig.Body(), HeadGeometry(Face{}), HairPiece("ShortHair01", m)};
        for (const GarmentRow& row : GarmentRows()) pieces.push_back(fig.Garment(row));
        for (Piece& p : pieces) {
            Bind(p);
            for (const Weights& w : p.skin) {
                float sum = w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3];
                ASSERT_NEAR(sum, 1, 1e-5f) << p.name;
                for (int k = 0; k < 4; ++k) {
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
    const std::vector<Row> rows = {
        {"FemaleBody01.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"MaleBody01.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"Head_F_EyeShape01.glb",
         {"FemaleHeadShape01", "Nose01", "Mouth01", "Teeth01", "FaceVolume", "BodyVolume+", "Neck_Male", "MouthClosed",
          "Smile_L", "Smile_R", "Blink_L"}},
        {"Head_M_EyeShape04.glb", {"MaleHeadShape03", "Nose04", "Mouth04", "Teeth03", "MouthClosed", "Blink_R"}},
        {"ShortHair01_F.glb", {"RimmedHat", "FullCoverage", "ExposedCrown"}},
        {"TShirt01_M.glb", {"BodyVolume+", "BodyVolume-", "Neck_Male"}},
        {"Jeans01_F.glb", {"BodyVolume+", "BodyVolume-", "LowTop", "HighTop", "Shin", "Knee"}},
        {"LowTopSneakers01_F.glb", {"BodyVolume+", "BodyVolume-"}},
    };
    for (const Row& r : rows) {
        GlbSummary s = CheckGlb(Data() + r.file);
        EXPECT_TRUE(s.faults.empty()) << r.file << ": " << (s.faults.empty() ? "" : s.faults[0]);
        for (const auto& shape : r.shapes)
            EXPECT_NE(std::find(s.targetNames.begin(), s.targetNames.end(), shape), s.targetNames.end())
                << r.file << " " << shape;
        EXPECT_EQ(s.jointNames.size(), Rig::Adult().Bones().size()) << r.file;
    }
}

TEST(ForgeFiles, DressedCharacterStaysWithinTheTriangleBudget) {
    for (const char* g : {"F", "M"}) {
        std::string G = g;
        size_t total = 0;
        for (const std::string& f : {std::string(G == "F" ? "FemaleBody01" : "MaleBody01"), "Head_" + G + "_EyeShape01",
                                     "ShortHair01_" + G, "TShirt01_" + G, "Jeans01_" + G, "LowTopSneakers01_" + G})
            total += CheckGlb(Data() + f + ".glb").triangles;
        EXPECT_LT(total, 14000u) << g;
        EXPECT_GT(total, 5000u) << g; // not capsules
    }
}

TEST(ForgeCheck, CatchesWeightsThatDoNotSumToOne) {
    Piece p;
    p.name = "Card";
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
    p.skin[2].weight = {0.5f, 0, 0, 0};
    std::string path = (std::filesystem::temp_directory_path() / "forge_bad.glb").string();
    WriteGlb(path, p, {{"Main", ""}});
    GlbSummary s = CheckGlb(path);
    ASSERT_FALSE(s.faults.empty());
    EXPECT_NE(s.faults[0].find("sum"), std::string::npos);
    std::filesystem::remove(path);
}
