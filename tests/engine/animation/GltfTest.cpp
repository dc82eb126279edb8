/*
 * Checks that a model survives being written as glTF and read back, that glTF space is converted
 * to the engine's, and that damaged input ends in a FormatError. Models built in memory feed the
 * round trips, through a file or a byte vector. Triangle supplies a small JSON document with an
 * embedded buffer, which the conversion test reads as it stands and the malformed cases alter.
 * Those cases edit exact pieces of its text through Replace, so the document and the edits must
 * change together. The closing tests damage a written GLB pseudo-randomly and cover both index
 * widths.
 */
#include "AnimFixture.h"

#include "engine/animation/GltfModel.h"
#include "engine/core/Errors.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace anim;

namespace {

// Packs three bytes into 24 bits and writes them as four characters. Bytes past the end count as
// zero and their characters become '='. The usual 68 bytes make 22 full groups and a last one of
// two bytes, so the text ends in a single '='.
std::string Base64(const std::vector<uint8_t>& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = uint32_t(in[i]) << 16 | (i + 1 < in.size() ? uint32_t(in[i + 1]) << 8 : 0) |
                     (i + 2 < in.size() ? in[i + 2] : 0);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < in.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? table[v & 63] : '=';
    }
    return out;
}

/// One triangle as glTF JSON with its buffer embedded; `index` is its third index.
std::string Triangle(uint16_t index = 2, size_t bufferBytes = 68) {
    // Positions take bytes 0 to 35 and indices 36 to 41. Two bytes of padding then put the texture
    // coordinates at 44, a multiple of four as glTF requires for floats. The offsets in the
    // bufferViews below repeat this layout.
    std::vector<uint8_t> bytes(68, 0);
    float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    uint16_t idx[3] = {0, 1, index};
    float uv[6] = {0, 0.25f, 1, 0.25f, 0, 1};
    std::memcpy(bytes.data(), pos, 36);
    std::memcpy(bytes.data() + 36, idx, 6);
    std::memcpy(bytes.data() + 44, uv, 24);
    // Cut or grown only after filling. The declared byteLength follows the new size while the
    // views keep their offsets, so a size of 20 leaves them pointing past the data.
    bytes.resize(bufferBytes);
    // The rotation is in x, y, z, w order. Its y and w are the sine and cosine of 22.5 degrees,
    // which makes a turn of 45 degrees about +y.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Tri","mesh":0,"translation":[1,2,3],"rotation":[0,0.38268343,0,0.92387953],"children":[]}],
      "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0,"TEXCOORD_0":2},"indices":1}]}],
      "buffers":[{"byteLength":)" +
           std::to_string(bufferBytes) + R"(,"uri":"data:application/octet-stream;base64,)" + Base64(bytes) + R"("}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6},
                     {"buffer":0,"byteOffset":44,"byteLength":24}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},
                   {"bufferView":2,"componentType":5126,"count":3,"type":"VEC2"}]})";
}

// A view, not a copy: the string must outlive it. A temporary such as Bytes(Triangle()) lasts
// until the end of the call it is passed to.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Swaps the first match only. If the text is not found the test fails, so a changed Triangle
// cannot quietly turn a malformed case into a valid document.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

void ExpectNear(Vec3 a, Vec3 b) { EXPECT_LT(glm::distance(a, b), 1e-5f) << a.x << "," << a.y << "," << a.z; }

} // namespace

TEST_F(AnimTest, GltfWriteThenReadGivesTheSameSkinnedShapedMeshAndClip) {
    auto mesh = std::make_shared<gfx::Mesh>("Body");
    mesh->positions = {{0, 0, 0}, {0.5f, 0, 0.1f}, {0, 1.5f, -0.2f}, {0.5f, 1.5f, 0}};
    mesh->normals = {{0, 0, -1}, {0, 0.6f, -0.8f}, {0, 0, -1}, {0.6f, 0, -0.8f}};
    mesh->tangents = {{1, 0, 0, 1}, {1, 0, 0, -1}, {1, 0, 0, 1}, {0.8f, 0, 0.6f, 1}};
    mesh->uv0 = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->boneWeights.resize(4);
    // Vertex 2 is shared between bones 1 and 2, and the other three hang on their first slot with
    // weight 1. The values 0.75 and 0.25 are exact in binary, so they can be compared for equality
    // after the round trip.
    mesh->boneWeights[2].bone = {1, 2, 0, 0};
    mesh->boneWeights[2].weight = {0.75f, 0.25f, 0, 0};
    for (int i : {0, 1, 3}) mesh->boneWeights[size_t(i)].weight[0] = 1;
    mesh->indices = {0, 2, 1, 1, 2, 3};
    mesh->subMeshes = {{0, 3, gfx::Topology::Triangles, 0}, {3, 3, gfx::Topology::Triangles, 0}};
    mesh->blendShapes.push_back(
        {"Smile", {{0, 0.1f, 0}, {0, 0, 0}, {0.2f, 0, 0}, {0, 0, 0.3f}}, {{0, 0.5f, 0}, {}, {}, {}}, {}});
    mesh->blendShapes.push_back({"Blink_L", {{0, 0, 0}, {0, -0.1f, 0}, {0, 0, 0}, {0, 0, 0}}, {{}, {}, {}, {}}, {}});
    auto meshObject = Object::Create("BodyMesh", rig);

    GltfModel model;
    // The hierarchy is added after BodyMesh was created under the rig and before the first NodeOf,
    // which looks up the nodes made here.
    model.AddHierarchy(*rig);
    std::vector<int> joints = {model.NodeOf(*hips), model.NodeOf(*arm), model.NodeOf(*hand)};
    // One inverse bind matrix for each joint, in the same order as the joints list. Swapping
    // either list alone would tie vertices to the wrong bones.
    mesh->bindPoses = {glm::inverse(hips->LocalToWorld()), glm::inverse(arm->LocalToWorld()),
                       glm::inverse(hand->LocalToWorld())};
    model.AddMesh(mesh, model.NodeOf(*meshObject), joints, model.NodeOf(*hips));
    model.meshWeights[0] = {25, 0};
    model.materials = {{"Skin", Color(1, 0.8f, 0.7f, 1), "FemaleBody01_Skin.png", false},
                       {"Cloth", Color(0.2f, 0.3f, 0.4f, 1), "", true}};
    // Deliberately crossed: submesh 0 uses Cloth and submesh 1 uses Skin, so a reader that simply
    // numbered materials in order would be caught.
    model.meshMaterials[0] = {1, 0};
    auto clip = std::make_shared<Clip>("Idle");
    clip->AddRotation("Arm", {0, 0.5f, 1}, {Quat(1, 0, 0, 0), math::Euler(10, 20, 30), math::Euler(0, 90, 0)});
    clip->AddTranslation("Hips", {0, 1}, {Vec3(0, 1, 0), Vec3(0.1f, 1.05f, -0.2f)});
    // Three keys of two weights each: Smile goes 0, 100, 0 while Blink_L goes 0, 37, 0.
    clip->AddWeights("BodyMesh", {0, 0.5f, 1}, {0, 0, 100, 37, 0, 0}, 2);
    clip->AddEvent(0.25f, "Footstep");
    clip->SetLooping(false); // a saved flag wins over the name
    model.clips.push_back(clip);
    auto wave = std::make_shared<Clip>("Wave");
    // Four floats to a key in x, y, z, w order: identity at 0 s, then 90 degrees about y at 0.3 s.
    // The Step mode has to survive the file as well.
    Track step{"Hand", Property::Rotation, Interpolation::Step, {0, 0.3f}, {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f},
               4};
    wave->AddTrack(step);
    model.clips.push_back(wave);

    // The process id in the name keeps test programs running at the same time from overwriting
    // each other's file.
    auto path = (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_hv_roundtrip.glb")).string();
    SaveGltf(model, path);
    GltfModel back = LoadGltf(path);
    // Removed before the assertions, so a failing check leaves no file behind.
    std::filesystem::remove(path);

    ASSERT_EQ(back.nodes.size(), model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        EXPECT_EQ(back.nodes[i].name, model.nodes[i].name);
        // Parents are indices, so comparing them directly also demands that the nodes come back in
        // the order they were written.
        EXPECT_EQ(back.nodes[i].parent, model.nodes[i].parent);
        ExpectNear(back.nodes[i].position, model.nodes[i].position);
        EXPECT_LT(math::Angle(back.nodes[i].rotation, model.nodes[i].rotation), 1e-3f);
    }
    ASSERT_EQ(back.meshes.size(), 1u);
    const gfx::Mesh& m = *back.meshes[0];
    EXPECT_EQ(m.Name(), "Body");
    ASSERT_EQ(m.VertexCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(m.positions[i], mesh->positions[i]);
        ExpectNear(m.normals[i], mesh->normals[i]);
        EXPECT_LT(glm::distance(m.tangents[i], mesh->tangents[i]), 1e-5f);
        EXPECT_LT(glm::distance(m.uv0[i], mesh->uv0[i]), 1e-6f);
        EXPECT_EQ(m.boneWeights[i].bone, mesh->boneWeights[i].bone);
        EXPECT_EQ(m.boneWeights[i].weight, mesh->boneWeights[i].weight);
    }
    // glTF winds triangles the other way round from the engine, so writing and reading each have
    // to reverse them. Equal indices show that the two reversals cancel.
    EXPECT_EQ(m.indices, mesh->indices);
    ASSERT_EQ(m.subMeshes.size(), 2u);
    EXPECT_EQ(m.subMeshes[1].indexStart, 3u);
    ASSERT_EQ(m.BlendShapeCount(), 2);
    EXPECT_EQ(m.BlendShapeName(0), "Smile");
    EXPECT_EQ(m.BlendShapeName(1), "Blink_L");
    ExpectNear(m.blendShapes[0].deltaPositions[3], Vec3(0, 0, 0.3f));
    ExpectNear(m.blendShapes[0].deltaNormals[0], Vec3(0, 0.5f, 0));
    ASSERT_EQ(m.bindPoses.size(), 3u);
    for (size_t j = 0; j < 3; ++j)
        for (int c = 0; c < 4; ++c) EXPECT_LT(glm::distance(m.bindPoses[j][c], mesh->bindPoses[j][c]), 1e-5f);
    ASSERT_EQ(back.skins.size(), 1u);
    EXPECT_EQ(back.skins[0].joints, joints);
    EXPECT_EQ(back.skins[0].root, model.NodeOf(*hips));
    ASSERT_EQ(back.meshWeights[0].size(), 2u);
    EXPECT_NEAR(back.meshWeights[0][0], 25, 1e-4);

    ASSERT_EQ(back.materials.size(), 2u);
    EXPECT_EQ(back.materials[0].texture, "FemaleBody01_Skin.png");
    EXPECT_EQ(back.materials[1].name, "Cloth");
    EXPECT_TRUE(back.materials[1].doubleSided);
    EXPECT_FLOAT_EQ(back.materials[1].color.b, 0.4f);
    EXPECT_EQ(back.meshMaterials[0], (std::vector<int>{1, 0}));

    ASSERT_EQ(back.clips.size(), 2u);
    const Clip& c = *back.clips[0];
    EXPECT_EQ(c.Name(), "Idle");
    EXPECT_FALSE(c.IsLooping());
    EXPECT_FLOAT_EQ(c.Length(), 1);
    ASSERT_EQ(c.Tracks().size(), clip->Tracks().size());
    for (size_t t = 0; t < c.Tracks().size(); ++t) {
        const Track& a = clip->Tracks()[t];
        const Track& b = c.Tracks()[t];
        EXPECT_EQ(b.bone, a.bone);
        EXPECT_EQ(b.property, a.property);
        EXPECT_EQ(b.times, a.times);
        ASSERT_EQ(b.values.size(), a.values.size());
        for (size_t k = 0; k < a.values.size(); ++k) EXPECT_NEAR(b.values[k], a.values[k], 1e-5) << a.bone << " " << k;
    }
    ASSERT_EQ(c.Events().size(), 1u);
    EXPECT_EQ(c.Events()[0].name, "Footstep");
    EXPECT_FLOAT_EQ(c.Events()[0].time, 0.25f);
    EXPECT_EQ(back.clips[1]->Tracks()[0].interpolation, Interpolation::Step);

    // The model builds an object tree that an animator can play the clip on.
    auto objects = back.Instantiate();
    // Instantiate returns its objects in node order, so an index from FindNode also picks the
    // object.
    auto root = objects[size_t(back.FindNode("Rig"))];
    auto skinned = objects[size_t(back.FindNode("BodyMesh"))]->GetComponent<gfx::SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    EXPECT_EQ(skinned->SharedMesh(), back.meshes[0]);
    ASSERT_EQ(skinned->Bones().size(), 3u);
    EXPECT_EQ(skinned->Bones()[1]->Name(), "Arm");
    EXPECT_EQ(skinned->RootBone()->Name(), "Hips");
    EXPECT_NEAR(skinned->GetBlendShapeWeight(0), 25, 1e-4);
    auto animator = root->AddComponent<Animator>();
    // Starts at 0.5 s, and the one frame adds 1/30 s. The pose is therefore compared with the
    // source clip sampled at about 0.533 s.
    animator->Play(back.clips[0], 0.5f);
    Frames(1);
    EXPECT_LT(math::Angle(root->FindDeep("Arm")->LocalRotation(), clip->SampleRotation("Arm", 0.5f + 1 / 30.f, {})),
              0.01f);
}

TEST_F(AnimTest, GltfSpaceIsMirroredOnXIntoTheEngine) {
    GltfModel m = ReadGltf(Bytes(Triangle()));
    ASSERT_EQ(m.nodes.size(), 1u);
    ExpectNear(m.nodes[0].position, {-1, 2, 3});
    // 45 degrees about +y in glTF's right-handed space is -45 degrees in the engine's.
    EXPECT_LT(math::Angle(m.nodes[0].rotation, math::AngleAxis(-45, {0, 1, 0})), 0.01f);
    ASSERT_EQ(m.meshes[0]->VertexCount(), 3u);
    // Vertex 1 is at (1, 0, 0) in the document. Only x changes sign.
    ExpectNear(m.meshes[0]->positions[1], {-1, 0, 0});
    // Mirrored, the triangle that glTF winds counter-clockwise is wound clockwise.
    EXPECT_EQ(m.meshes[0]->indices, (std::vector<uint32_t>{0, 2, 1}));
    // v runs down the image in glTF and up in the engine.
    EXPECT_EQ(m.meshes[0]->uv0[0], Vec2(0, 0.75f));
    // The engine's v is 1 minus the one in the file, so 0.25 becomes 0.75 above and 1 becomes 0
    // here.
    EXPECT_EQ(m.meshes[0]->uv0[2], Vec2(0, 0));
    // A point carried by the node lands where mirroring the glTF world position puts it.
    Vec3 gltfWorld = Vec3(1, 2, 3) + glm::angleAxis(math::PI / 4, Vec3(0, 1, 0)) * Vec3(1, 0, 0);
    auto objects = m.Instantiate();
    // In glTF the vertex turns to about (0.707, 0, -0.707) and, moved by (1, 2, 3), lands at
    // (1.707, 2, 2.293). Mirrored, that is (-1.707, 2, 2.293). Node position, node rotation and
    // vertex must all be converted consistently for the two sides to meet.
    ExpectNear(objects[0]->TransformPoint(m.meshes[0]->positions[1]), gltf_space::Convert(gltfWorld));
}

TEST_F(AnimTest, MalformedGltfIsAClearError) {
    std::string good = Triangle();
    // The unedited document has to load first, so that an error further down can be put down to
    // the edit made for that case.
    ASSERT_NO_THROW(ReadGltf(Bytes(good)));
    std::string deep = good;
    // Inserted just before the closing brace, so the document stays well-formed JSON and only its
    // depth of 200 arrays is out of the ordinary.
    deep.insert(deep.size() - 1, R"(,"extras":)" + std::string(200, '[') + std::string(200, ']'));
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Each case breaks one thing. The stretched view runs from byte 36 to 636 of a 68-byte buffer,
    // index 7 refers to a mesh of three vertices, and 300 two-byte indices need 600 bytes from a
    // view of 6. The GLB header claims 65535 bytes where 52 are present, and its length of 12 is
    // passed explicitly because the text contains zero bytes.
    std::vector<Case> cases = {
        {"truncated buffer", Triangle(2, 20), ""},
        {"view past its buffer",
         Replace(good, R"("byteOffset":36,"byteLength":6)", R"("byteOffset":36,"byteLength":600)"), "past the end"},
        {"index out of range", Triangle(7), "index 7"},
        {"absurd count", Replace(good, R"("count":3,"type":"VEC3")", R"("count":4000000000,"type":"VEC3")"), ""},
        {"count past the view", Replace(good, R"("count":3,"type":"SCALAR")", R"("count":300,"type":"SCALAR")"),
         "past the end"},
        {"missing accessor", Replace(good, R"({"POSITION":0,)", R"({"POSITION":9,)"), "accessor 9"},
        {"child cycle", Replace(good, R"("children":[])", R"("children":[0])"), "parent"},
        {"wrong element type", Replace(good, R"("type":"VEC3")", R"("type":"VEC2")"), "components"},
        {"deep nesting", deep, "deeper"},
        {"not JSON", "{\"asset\": [", ""},
        {"GLB with a lying header", std::string("glTF\x02\0\0\0\xff\xff\0\0", 12) + std::string(40, ' '), "GLB"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadGltf(Bytes(c.text));
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            // The message must contain the expected fragment, so a case that fails for another
            // reason is noticed. An exception of a different type is not caught here and fails the
            // test.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Buffers may not reach outside the model's folder.
    auto dir = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_hv_gltf_sandbox");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "outside.bin") << std::string(44, '\0');
    std::filesystem::create_directories(dir / "model");
    std::string escaping = good;
    auto uri = escaping.find("data:");
    // Replaces the whole data URI, up to its closing quote, with a relative path that climbs out
    // of the model folder to the file written above.
    escaping.replace(uri, escaping.find('"', uri) - uri, "../outside.bin");
    std::ofstream(dir / "model" / "m.gltf") << escaping;
    EXPECT_THROW(LoadGltf((dir / "model" / "m.gltf").string()), FormatError);
    // A file that cannot be found is reported with the same error type as a malformed one.
    EXPECT_THROW(LoadGltf((dir / "missing.gltf").string()), FormatError);
    std::filesystem::remove_all(dir);
}

TEST_F(AnimTest, MangledGlbFilesNeverCrashTheReader) {
    // A small skinned, shaped, animated model, then a few hundred damaged copies of it: each either
    // reads or fails with a FormatError.
    auto mesh = std::make_shared<gfx::Mesh>("M");
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->boneWeights.resize(3);
    for (auto& bw : mesh->boneWeights) bw.weight[0] = 1;
    mesh->bindPoses = {Mat4(1)};
    mesh->indices = {0, 1, 2};
    mesh->EnsureSubMesh();
    mesh->blendShapes.push_back({"Open", {{0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}}, {}, {}});
    GltfModel model;
    model.AddHierarchy(*rig);
    model.AddMesh(mesh, model.NodeOf(*hips), {model.NodeOf(*arm)});
    auto clip = Turn("Idle", "Arm", 90, 1, true);
    // The weights are keyed on Hips because that node carries the mesh, while the skin's single
    // joint is Arm.
    clip->AddWeights("Hips", {0, 1}, {0, 100}, 1);
    model.clips.push_back(clip);
    const std::vector<uint8_t> good = WriteGlb(model);
    ASSERT_NO_THROW(ReadGltf(good));

    uint32_t seed = 12345;
    // A small linear congruential generator that relies on unsigned 32-bit wrap-around. With the
    // fixed seed each run damages the same bytes, so a failing round can be reproduced.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int failures = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<uint8_t> bad = good;
        switch (round % 4) {
        case 0: // a few random bytes anywhere
            for (int k = 0; k < 4; ++k) bad[next() % bad.size()] = uint8_t(next());
            break;
        case 1: // a number in the JSON becomes huge or negative
            for (int k = 0; k < 3; ++k) {
                // The first 20 bytes are the GLB header and the first chunk's header, so the JSON
                // text starts here. The search for a digit stops at the end of the data, and
                // nothing is changed if none is found.
                size_t at = 20 + next() % (bad.size() / 3);
                while (at < bad.size() && !std::isdigit(bad[at])) ++at;
                if (at < bad.size()) bad[at] = (next() & 1) ? '9' : '-';
                if (at + 1 < bad.size() && std::isdigit(bad[at + 1])) bad[at + 1] = '9';
            }
            break;
        case 2: // cut short, with the header mended to match
            // Keeps at least the 12-byte header and drops at least one byte.
            bad.resize(12 + next() % (bad.size() - 12));
            // Bytes 8 to 11 hold the total length, lowest byte first. Mending them lets the reader
            // get past the length check and meet the cut-off chunks. Only the lower two bytes are
            // filled in, so the model must stay below 65536 bytes.
            bad[8] = uint8_t(bad.size()), bad[9] = uint8_t(bad.size() >> 8), bad[10] = bad[11] = 0;
            break;
        case 3: // the binary chunk scribbled over
            // Counts back from the last byte over half the file, where the binary chunk lies,
            // behind the JSON.
            for (int k = 0; k < 16; ++k) bad[bad.size() - 1 - next() % (bad.size() / 2)] = uint8_t(next());
            break;
        default: break;
        }
        try {
            ReadGltf(bad);
        } catch (const FormatError&) {
            // Only FormatError counts as a proper refusal; another exception type escapes and
            // fails the test.
            ++failures;
        }
    }
    // Damage to a coordinate, for instance, can still give a readable model, so not all 600 rounds
    // need to fail. The lower bound makes sure that much of the damage is noticed.
    EXPECT_GT(failures, 100);
}

TEST_F(AnimTest, GltfKeepsSixteenAndThirtyTwoBitIndices) {
    // 300 vertices fit 16-bit indices, while 70000 go past what they can address.
    for (size_t count : {size_t(300), size_t(70000)}) {
        SCOPED_TRACE(count);
        auto mesh = std::make_shared<gfx::Mesh>("Strip");
        for (size_t i = 0; i < count; ++i) {
            size_t row = i / 100;
            mesh->positions.push_back({float(i % 100), float(row), 0});
        }
        // The condition keeps i + 100, the highest index of a triangle, below count. For 300
        // vertices i takes 0, 97 and 194. For 70000 the last triangle reaches index 69940, which
        // would be cut off in 16 bits.
        for (uint32_t i = 0; i + 101 < count; i += 97) mesh->indices.insert(mesh->indices.end(), {i, i + 100, i + 1});
        mesh->EnsureSubMesh();
        GltfModel model;
        model.nodes.push_back({"Strip"});
        model.AddMesh(mesh, 0);
        GltfModel back = ReadGltf(WriteGlb(model));
        EXPECT_EQ(back.meshes[0]->indices, mesh->indices);
        // Expected false for 300 and true for 70000, so the reader must not simply widen
        // everything to 32 bits.
        EXPECT_EQ(back.meshes[0]->Uses32BitIndices(), count > 65535);
    }
}
