// The set forge's sets: the objects, holders, marks and variants the set loader looks for, the
// triangle budget, the eight lightings in full, files the engine's glTF reader accepts, and
// builds that repeat byte for byte.

#include "SetFiles.h"
#include "Sets.h"

#include "engine/animation/GltfModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include <fstream>
#include <set>
#include <unistd.h>

using namespace setforge;
namespace fs = std::filesystem;

namespace {

// One row of the test table. The name must equal the name the built stage gives itself, which the
// first test asserts, and it also ends up in the test's name, so it may hold only letters, digits
// and underscores.
struct Case {
    const char* name;
    Stage (*build)();
};
// Every TEST_P below runs once for each row, so a new set gets all the checks by adding a line
// here.
const Case SETS[] = {{"ClothingBoutique", &BuildClothingBoutique},
                     {"MoorlandRoad", &BuildMoorlandRoad},
                     {"CornerCafe", &BuildCornerCafe},
                     {"CottageParlour", &BuildCottageParlour},
                     {"HarbourQuay", &BuildHarbourQuay}};

class SetForge : public ::testing::TestWithParam<Case> {
protected:
    // Gives a path under the temporary directory that is unique to this process and name. It only
    // clears the path and does not create it, so WriteSet gets a folder that is not there yet.
    static fs::path Folder(const std::string& name) {
        // One folder per run: several builds of the project may test at once on one machine.
        fs::path d = fs::temp_directory_path() / ("setforge_test_" + std::to_string(getpid()) + "_" + name);
        // Process ids are reused, so an earlier run may have left files here. Old files would
        // spoil the count and the write times in the rebuild test. Removing a path that does not
        // exist is no error.
        fs::remove_all(d);
        return d;
    }
    // Collects the direct children only, in node order. The callers rely on that order, because
    // child i is compared with entry i of the stage's sky and card lists.
    std::vector<int> Children(const Stage& s, const std::string& holder) {
        std::vector<int> c;
        int h = s.Find(holder);
        for (size_t i = 0; i < s.nodes.size(); ++i)
            if (s.nodes[i].parent == h) c.push_back(int(i));
        return c;
    }
};

/// The height of the highest upward-facing surface under (x, z) outside the furniture, or -100.
float GroundUnder(const Stage& s, vec3 at) {
    // Stays at -100 when no surface lies under the point, which is far enough from a mark's height
    // to fail the caller's tolerance.
    float best = -100;
    int dressing = s.Find("Dressing");
    for (size_t i = 0; i < s.nodes.size(); ++i) {
        bool furniture = false;
        // Walks from the node itself up to its root, so Dressing and everything nested below it at
        // any depth counts as furniture.
        for (int p = int(i); p >= 0; p = s.nodes[size_t(p)].parent) furniture = furniture || p == dressing;
        if (furniture || !s.Shown(int(i))) continue;
        mat4 w = s.World(int(i));
        for (const auto& [mat, piece] : s.nodes[i].pieces)
            for (size_t t = 0; t + 2 < piece.idx.size(); t += 3) {
                vec3 a = vec3(w * vec4(piece.pos[piece.idx[t]], 1)), b = vec3(w * vec4(piece.pos[piece.idx[t + 1]], 1)),
                     c = vec3(w * vec4(piece.pos[piece.idx[t + 2]], 1));
                // The length of the cross product is near zero for a collapsed triangle, and
                // normalizing that would give NaN, so the length is tested first. The y of the
                // unit normal is the cosine of the tilt, so 0.5 drops faces steeper than 60
                // degrees. The absolute value makes the winding irrelevant.
                vec3 n = glm::cross(b - a, c - a);
                if (glm::length(n) < 1e-9f || std::abs(glm::normalize(n).y) < 0.5f) continue;
                // Barycentric coordinates in the ground plane.
                vec2 p(at.x, at.z), A(a.x, a.z), B(b.x, b.z), C(c.x, c.z);
                // This is twice the signed area of the triangle seen from above. It cannot be zero
                // here, since collapsed and steep faces are already gone. With A(0,0), B(2,0),
                // C(0,2) and the point (0.5,0.5), d is 4, u is 0.5 and v is 0.25, leaving 0.25 for
                // C. A reversed winding flips the sign of d and of both numerators, so u and v
                // stay the same.
                float d = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
                float u = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / d;
                float v = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / d;
                // Points exactly on an edge count as inside, so a point on the seam between two
                // floor triangles is not missed by both.
                if (u < 0 || v < 0 || u + v > 1) continue;
                float y = u * a.y + v * b.y + (1 - u - v) * c.y;
                // Surfaces a full unit or more above the point are ignored, so a ceiling or an
                // upper floor is not taken for the ground. Of the rest the highest wins.
                if (y < at.y + 1.0f) best = std::max(best, y);
            }
    }
    return best;
}

} // namespace

// Checks the stage in memory, before anything is written. ASSERT guards each value that later
// lines use as an index or a loop bound, and EXPECT is used where the test can go on and report
// more.
TEST_P(SetForge, HasTheObjectsTheLoaderLooksFor) {
    Stage s = GetParam().build();
    ASSERT_EQ(s.name, GetParam().name);
    ASSERT_FALSE(s.nodes.empty());
    EXPECT_EQ(s.nodes[0].name, s.name);
    EXPECT_EQ(s.nodes[0].parent, -1);
    std::set<std::string> names;
    // Objects are looked up by name throughout, so a repeated name would make the lookup
    // ambiguous. The second member of the insert result is false for a repeat.
    for (const auto& n : s.nodes) EXPECT_TRUE(names.insert(n.name).second) << "two objects named " << n.name;

    int env = s.Find(s.environmentLight);
    ASSERT_GE(env, 0);
    // A node's light is an index into the stage's lights, and a negative value means it has none.
    // It has to be checked before it is used as an index on the next line.
    ASSERT_GE(s.nodes[size_t(env)].light, 0);
    EXPECT_EQ(s.lights[size_t(s.nodes[size_t(env)].light)].kind, Light::Directional);
    for (const auto& a : s.additionalLights) {
        int n = s.Find(a);
        ASSERT_GE(n, 0) << a;
        EXPECT_GE(s.nodes[size_t(n)].light, 0) << a;
    }
    // The holders: eight skies and four cards in the order the lighting table indexes them, each
    // with something to show.
    auto sky = Children(s, s.skyHolder), cards = Children(s, s.cardHolder);
    // The loops below run to fixed bounds of 8 and 4, so the sizes must hold before the children
    // are indexed.
    ASSERT_EQ(sky.size(), 8u);
    ASSERT_EQ(cards.size(), 4u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(s.nodes[size_t(sky[i])].name, s.skies[i]);
        EXPECT_FALSE(s.nodes[size_t(sky[i])].pieces.empty());
    }
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.nodes[size_t(cards[i])].name, s.cards[i]);
        EXPECT_FALSE(s.nodes[size_t(cards[i])].pieces.empty());
    }
    ASSERT_FALSE(s.marks.empty());
    for (const auto& m : s.marks) EXPECT_GE(s.Find(m), 0) << m;
    ASSERT_FALSE(s.variants.empty());
    for (const auto& v : s.variants) {
        ASSERT_GE(s.Find(v.object), 0) << v.object;
        // A variant needs two states or more, as with one there would be nothing to switch to.
        ASSERT_GE(v.states.size(), 2u) << v.name;
        // The first state is the one shown when the variant starts; the others start hidden.
        for (size_t i = 0; i < v.states.size(); ++i) {
            int n = s.Find(v.states[i].second);
            ASSERT_GE(n, 0) << v.states[i].second;
            EXPECT_EQ(s.nodes[size_t(n)].active, i == 0) << v.states[i].second;
        }
    }
    ASSERT_FALSE(s.scenery.empty());
    for (const auto& x : s.scenery) {
        EXPECT_GE(s.Find(x.object), 0) << x.object;
        EXPECT_FALSE(x.tags.empty()) << x.object;
    }
}

TEST_P(SetForge, StaysUnderTheTriangleBudgetAndKeepsItsMarksClear) {
    Stage s = GetParam().build();
    // The upper bound is exclusive, so a set of exactly 15000 triangles fails. The written file is
    // held to the same limit in the next test.
    EXPECT_LT(s.Triangles(), 15000u);
    EXPECT_GT(s.Triangles(), 3000u) << "a furnished set, not a box";
    // Where a character stands, nothing of the furniture reaches into a body-sized column.
    int dressing = s.Find("Dressing");
    for (const auto& m : s.marks) {
        // The fourth column of the world matrix is its translation, which gives the mark's
        // position with all its parents applied.
        vec3 at = vec3(s.World(s.Find(m))[3]);
        // GroundUnder leaves out the furniture, so a mark is measured against the floor itself and
        // not against something placed on it.
        EXPECT_NEAR(at.y, GroundUnder(s, at), 0.06f) << m << " floats or sinks";
        std::set<std::string> crowding;
        for (size_t i = 0; i < s.nodes.size(); ++i) {
            bool furniture = false;
            for (int p = int(i); p >= 0; p = s.nodes[size_t(p)].parent) furniture = furniture || p == dressing;
            // Hidden furniture cannot crowd a mark, so variant states that start switched off are
            // not tested. The rug is exempt by its name.
            if (!furniture || !s.Shown(int(i)) || s.nodes[i].name == "Rug") continue;
            mat4 w = s.World(int(i));
            for (const auto& [mat, piece] : s.nodes[i].pieces)
                for (vec3 p : piece.pos) {
                    vec3 q = vec3(w * vec4(p, 1));
                    // The column has a radius of 0.25 around the mark and runs from 0.05 to 1.7 in
                    // world height. A vertex 0.2 away in both x and z is about 0.28 from the axis
                    // and so outside it. The set of names reports each object once, however many
                    // of its vertices are inside.
                    if (glm::length(vec2(q.x - at.x, q.z - at.z)) < 0.25f && q.y > 0.05f && q.y < 1.7f)
                        crowding.insert(s.nodes[i].name);
                }
        }
        // The streamed message is evaluated only when the check fails, so begin() is not read from
        // an empty set.
        EXPECT_TRUE(crowding.empty()) << m << " is crowded by " << *crowding.begin();
    }
}

TEST_P(SetForge, WritesFilesTheEngineReadsWithEightFullLightings) {
    Stage s = GetParam().build();
    fs::path dir = Folder(s.name);
    WriteSet(s, dir.string());

    anim::GltfModel model = anim::LoadGltf((dir / (s.name + ".glb")).string());
    // The writer must keep one glTF node for each stage node, including holders and marks that
    // have no geometry.
    ASSERT_EQ(model.nodes.size(), s.nodes.size());
    auto ChildrenOf = [&](const std::string& holder) {
        int h = model.FindNode(holder);
        size_t n = 0;
        for (const auto& node : model.nodes) n += node.parent == h;
        return n;
    };
    ASSERT_GE(model.FindNode(s.name), 0);
    EXPECT_EQ(model.nodes[size_t(model.FindNode(s.name))].parent, -1);
    EXPECT_EQ(ChildrenOf(s.skyHolder), 8u);
    EXPECT_EQ(ChildrenOf(s.cardHolder), 4u);
    for (const auto& m : s.marks) EXPECT_GE(model.FindNode(m), 0) << m;
    size_t triangles = 0;
    for (const auto& mesh : model.meshes) triangles += mesh->indices.size() / 3;
    // Comparing with the stage's own count catches triangles lost or doubled on the way through
    // the file.
    EXPECT_EQ(triangles, s.Triangles());
    EXPECT_LT(triangles, 15000u);
    // The mirror into glTF and back restores the placement.
    int mark = model.FindNode(s.marks[0]);
    // Both sides are positions relative to the parent, so no world transform is needed.
    vec3 p = s.nodes[size_t(s.Find(s.marks[0]))].position;
    EXPECT_NEAR(model.nodes[size_t(mark)].position.x, p.x, 1e-5f);
    EXPECT_NEAR(model.nodes[size_t(mark)].position.z, p.z, 1e-5f);
    for (const auto& m : s.materials)
        if (!m.texture.empty()) EXPECT_TRUE(fs::exists(dir / m.texture)) << m.texture;

    std::ifstream in(dir / (s.name + ".json"));
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["Root"]["Components"], nlohmann::json({"Set", "SetLighting"}));
    const auto& lighting = j["SetLighting"];
    EXPECT_EQ(lighting["myAdditionalLights"].size(), s.additionalLights.size());
    const std::vector<std::string> COLOURS = {"lightColor",
                                              "ambientColor",
                                              "environmentShadowA",
                                              "environmentShadowB",
                                              "environmentPointLightInner",
                                              "environmentPointLightOuter",
                                              "characterLightA",
                                              "characterLightB",
                                              "characterShadowA",
                                              "characterShadowB",
                                              "windowColorOff",
                                              "windowColorOn"};
    for (const char* t : TIMES) {
        const auto& l = lighting[std::string("my") + t + "Settings"];
        ASSERT_TRUE(l.is_object()) << t;
        // The 20 fields are the 12 colours, lightRotation, 4 numbers, 2 booleans and
        // additionalLightIntensity. The exact size also catches a field that none of the checks
        // below names, so a new field needs this number raised.
        EXPECT_EQ(l.size(), 20u) << t;
        for (const auto& c : COLOURS) EXPECT_TRUE(l[c].is_array() && l[c].size() == 4) << t << " " << c;
        EXPECT_EQ(l["lightRotation"].size(), 3u);
        for (const char* f : {"lightIntensity", "contrast", "desaturate", "windowRandomSeed"})
            EXPECT_TRUE(l[f].is_number()) << t << " " << f;
        for (const char* f : {"isWindowOn", "isWindowRandom"}) EXPECT_TRUE(l[f].is_boolean()) << t << " " << f;
        // One intensity for each additional light, matching the length of myAdditionalLights.
        EXPECT_EQ(l["additionalLightIntensity"].size(), s.additionalLights.size()) << t;
    }
    // Night shows sky child 5 and card 3; noon 2 and 0.
    ASSERT_EQ(j["TimesOfDay"].size(), 8u);
    EXPECT_EQ(j["TimesOfDay"][5]["Sky"], s.skyHolder + "/" + s.skies[5]);
    EXPECT_EQ(j["TimesOfDay"][5]["Card"], s.cardHolder + "/" + s.cards[3]);
    EXPECT_EQ(j["TimesOfDay"][2]["Card"], s.cardHolder + "/" + s.cards[0]);
    // A state's asset is a path, and its last component must be the name of a node in the written
    // model.
    for (const auto& v : j["Variants"])
        for (const auto& st : v["myVariantStates"])
            EXPECT_GE(model.FindNode(fs::path(st["asset"].get<std::string>()).filename().string()), 0);
    fs::remove_all(dir);
}

TEST_P(SetForge, RebuildsByteForByteAndLeavesUnchangedFilesAlone) {
    // The suffix keeps this folder apart from the one the previous test uses for the same set in
    // the same process.
    fs::path dir = Folder(std::string(GetParam().name) + "_again");
    WriteSet(GetParam().build(), dir.string());
    std::map<std::string, fs::file_time_type> times;
    // The write times after the first build are the reference. A second write that touched a file
    // would change its time, even if the bytes were equal.
    for (const auto& e : fs::directory_iterator(dir)) times[e.path().filename().string()] = e.last_write_time();
    Stage again = GetParam().build();
    // Compares two fresh builds, so anything that varies from one build to the next, such as
    // unseeded randomness, shows up here if it reaches the description.
    EXPECT_EQ(DescribeSet(again), DescribeSet(GetParam().build()));
    WriteSet(again, dir.string());
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++files;
        // A file that only the second build wrote has no entry, so the lookup adds a default time
        // and the comparison fails. A file that went missing shows up in the count after the loop.
        EXPECT_EQ(e.last_write_time(), times[e.path().filename().string()]) << e.path().filename();
    }
    EXPECT_EQ(files, times.size());
    fs::remove_all(dir);
}

// The lambda names each instance after its set, so a failure reads as HarbourQuay and not as an
// index. GoogleTest requires these names to be unique.
INSTANTIATE_TEST_SUITE_P(Sets, SetForge, ::testing::ValuesIn(SETS),
                         [](const auto& info) { return std::string(info.param.name); });
