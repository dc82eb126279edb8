/*
 * Checks chapter meshes from the bytes of MeshFile up to the object a story node shows. The
 * fixture turns one quad and a small picture into file contents, which tests put into a chapter
 * folder or archive before CurrentScene points at it; Shown then runs a mesh node's load and hands
 * back its mesh. The format tests patch or measure written bytes by offset, so they rest on the
 * layout: 12 bytes of header, the positions, then chunks that open with an id byte. TearDown
 * clears the current scene before the stage under it goes.
 */
#include "StagingFixture.h"

#include "engine/device/Window.h"
#include "engine/io/Png.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "sceneplayer/staging/MeshFile.h"
#include "sceneplayer/staging/SubplotStreamedAssetNodeComponent.h"

namespace {

/// A quad of four vertices with one texture channel and six one-byte indices.
gfx::Mesh Quad() {
    gfx::Mesh quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad.EnsureSubMesh();
    return quad;
}

// Chapter files take their contents as strings; building from the range keeps the zero bytes a
// mesh is full of.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class StreamedAssetTest : public StagingTest {
protected:
    static void SetUpTestSuite() { // pictures become textures
        std::string error;
        ASSERT_TRUE(program_window::Open(64, 64, error)) << error;
    }
    std::string myMesh = Text(MeshFile::Write(Quad()));
    std::string myPicture = *io::Png::Encode(2, 2, std::vector<uint8_t>(16, 200));

    void TearDown() override {
        CurrentScene::Clear();
        StagingTest::TearDown();
    }
    /// The mesh the node shows once its loads are done, or none.
    gfx::MeshPtr Shown(const std::string& name, const std::string& image = "Wood") {
        auto c = myFirst->GetObject().AddComponent<SubplotStreamedMeshNodeComponent>();
        c->myAssetName = name;
        c->myImageName = image;
        c->myPosition = {1, 0, 2};
        // The component is begun directly, without starting the graph; the frames of Play then
        // give its loads time to finish.
        c->BeginComponent(*myGraph);
        Play(0.2);
        // The object is fetched while the component still exists, and outlives it: position and
        // mesh are read after the component is destroyed. Names that load nothing pass here too,
        // so an object is expected even when its mesh is none.
        Ref<Object> shown = c->GetAsset();
        Object::Destroy(c, DestroyMode::Immediate);
        EXPECT_EQ(shown->Position(), Vec3(1, 0, 2));
        return shown->GetComponent<gfx::MeshRenderer>()->GetMesh();
    }
};

} // namespace

TEST_F(StreamedAssetTest, AChapterMeshShowsTexturedFromAFolderAndFromItsArchive) {
    // Header 12, positions 4 * 12 = 48, texture coordinates 2 + 4 * 8 = 34, sub-mesh 7 + 6 = 13
    // and one end byte make 108. The quad has no name and so gets no name chunk.
    EXPECT_EQ(myMesh.size(), 108u);
    for (auto location : {SceneInfo::FileLocation::LOCAL, SceneInfo::FileLocation::CACHED}) {
        SceneInfo scene = Chapter(location);
        Files files = {{"Board.mesh", myMesh}, {"Wood.png", myPicture}};
        if (location == SceneInfo::FileLocation::LOCAL) WriteFolder(scene, files);
        else WriteZip(scene, files);
        CurrentScene::Set(scene);
        gfx::MeshPtr mesh = Shown("Board");
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->VertexCount(), 4u);
        EXPECT_EQ(mesh->SubMeshIndices(0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(mesh->uv0[2], Vec2(1, 1));
        auto renderer = SceneManager::FindObjectsOfType<gfx::MeshRenderer>().back();
        ASSERT_TRUE(renderer->GetMaterial());
    }
}

TEST_F(StreamedAssetTest, ACutOrClimbingNameShowsNothingAndTheStoryGoesOn) {
    SceneInfo scene = Chapter(SceneInfo::FileLocation::LOCAL);
    // Byte 100 is the sub-mesh's index width, so the first 100 bytes stop between the index count
    // and the width. The picture is whole, which leaves the mesh as the one thing that can go
    // wrong.
    WriteFolder(scene, {{"Short.mesh", myMesh.substr(0, 100)}, {"Wood.png", myPicture}});
    std::filesystem::create_directories(myRoot / "outside");
    // A complete mesh, so that only the climbing name can be the reason it doesn't show.
    std::ofstream(std::filesystem::path(scene.GetChapterPath(true)).parent_path() / "x.mesh") << myMesh;
    CurrentScene::Set(scene);
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The hook writes into the local list by reference and is removed right after the first load;
    // log lines from the names tried later stay out of the count.
    int hook = Log::AddHook(
        [&](LogLevel level, std::string_view text, std::string_view) { lines.emplace_back(level, std::string(text)); });
    EXPECT_FALSE(Shown("Short"));
    Log::RemoveHook(hook);
    // Said once, as the chapter's mistake, and not as a task that failed unseen.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Error);
    EXPECT_NE(lines[0].second.find("Short.mesh"), std::string::npos) << lines[0].second;
    EXPECT_FALSE(Shown("../x")); // a file beside the chapter is not the chapter's
    EXPECT_FALSE(Shown("Missing"));
}

TEST_F(StreamedAssetTest, TheMeshReaderTrustsNoCountOfAFile) {
    gfx::Mesh read;
    ASSERT_TRUE(MeshFile::Read(MeshFile::Write(Quad()), read));
    EXPECT_EQ(read.VertexCount(), 4u);
    std::vector<uint8_t> good = MeshFile::Write(Quad());
    // Overwrites bytes in a copy of the good file without changing its length, so each patched
    // case differs from it in one field. Offset 4 is the vertex count, 8 the sub-mesh count and
    // 101 the first index, where 4 is one past the quad's vertices 0 to 3.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + long(at));
        return out;
    };
    // The sub-mesh chunk starts at 94: id, topology, count (4 bytes), width, then the indices.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"no end chunk", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"negative vertex count", with(4, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"more vertices than the file holds", with(4, {0x00, 0x00, 0x00, 0x40})},
        {"more sub-meshes than it counts", with(8, {0, 0, 0, 0})},
        {"an unknown topology", with(95, {7})},
        {"an impossible index count", with(96, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"an index past the vertices", with(101, {4})},
    };
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The target is filled beforehand, so that a failed read which emptied it would show in
        // the count.
        gfx::Mesh mesh = Quad();
        EXPECT_THROW(MeshFile::Read(bytes, mesh), FormatError);
        EXPECT_EQ(mesh.VertexCount(), 4u); // untouched
    }
    gfx::Mesh kept = Quad();
    // Other leading bytes mean another kind of file: Read answers false instead of throwing, and
    // the target is kept as well.
    EXPECT_FALSE(MeshFile::Read(with(0, {'m', 'e', 's', 'h'}), kept));
    EXPECT_EQ(kept.VertexCount(), 4u);

    // A width the format does not know reads no indices and gives the sub-mesh that many zeros; here
    // the first index byte (0) then ends the file.
    auto odd = MeshFile::Parse(with(100, {3}));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->subMeshes[0].indices, std::vector<uint32_t>(6, 0));
    EXPECT_THROW(MeshFile::Parse(with(96, {0xFF, 0xFF, 0xFF, 0x7F})), FormatError) << "zeros beyond the file";
}

TEST(MeshFileContents, EverythingAFileHoldsReadsAndWritesBackUnchanged) {
    MeshFile::Contents mesh;
    mesh.name = "Lantern";
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh.tangents = {{1, 0, 0, 1}, {1, 0, 0, -1}, {1, 0, 0, 1}};
    mesh.colors = {{{255, 0, 0, 255}}, {{0, 128, 0, 64}}, {{1, 2, 3, 4}}};
    mesh.boneWeights = {{{0, 1, 2, 3}, {0.4f, 0.3f, 0.2f, 0.1f}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}, {}};
    mesh.uv[0] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};        // two components
    mesh.uv[1] = {{0, 0, 0.5f, 0}, {1, 0, 0, 0}, {1, 1, 0.25f, 0}}; // three
    mesh.uv[2] = {{0, 0, 0, 0}, {0.5f, 0.5f, 0, 1}, {1, 1, 0, 0}};  // one w makes four
    mesh.uv[3] = {{0.1f, 0.2f, 0.3f, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}};
    mesh.subMeshes = {{gfx::Topology::Triangles, {0, 1, 2}}, {gfx::Topology::Lines, {0, 1, 1, 2}}};
    mesh.bindPoses = {Mat4(1), Mat4(2)};
    mesh.bindPoses[1][3][0] = 7; // column 3, row 0: the file's m03
    MeshFile::BlendShape smile{"Smile", {}};
    for (float weight : {25.f, 60.f, 100.f})
        smile.frames.push_back({weight, std::vector<Vec3>(3, Vec3(0, weight / 100, 0)), std::vector<Vec3>(3, Vec3(0)),
                                std::vector<Vec3>(3, Vec3(weight, 0, 0))});
    mesh.blendShapes = {smile};

    std::vector<uint8_t> bytes = MeshFile::Write(mesh);
    auto read = MeshFile::Parse(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->subMeshes, mesh.subMeshes);
    EXPECT_EQ(read->uv, mesh.uv);
    EXPECT_EQ(read->blendShapes, mesh.blendShapes);
    EXPECT_TRUE(*read == mesh);
    EXPECT_EQ(MeshFile::Write(*read), bytes);

    // The component counts as written: after the header, name, normals, tangents, colours and weights.
    size_t at = 12 + 3 * 12 + 2 + 7 + 1 + 3 * 12 + 1 + 3 * 16 + 1 + 3 * 4 + 1 + 3 * 32;
    // The offset adds up to 12 + 36 + 9 + 37 + 49 + 13 + 97 = 253, nine being the name chunk: id,
    // length and seven letters. A new chunk written before the texture channels would shift it.
    std::vector<int> counts;
    for (int c = 0; c < MeshFile::UV_CHANNELS; ++c) {
        EXPECT_EQ(bytes[at], MeshFile::UV0 + c);
        counts.push_back(bytes[at + 1]);
        // Id and count byte, then four bytes per component for three vertices: two components take
        // 2 + 24 = 26 bytes, so the second channel starts at 279.
        at += 2 + 3 * 4 * size_t(bytes[at + 1]);
    }
    // Each count follows the highest component a vertex uses: channel 3 has a z of 0.3 and no w,
    // hence 3.
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 3}));

    // The renderer draws channels 0 and 1 and each shape at its full weight.
    gfx::Mesh drawn("Kept");
    ASSERT_TRUE(MeshFile::Read(bytes, drawn));
    EXPECT_EQ(drawn.Name(), "Lantern");
    EXPECT_EQ(drawn.uv1[2], Vec2(1, 1));
    ASSERT_EQ(drawn.blendShapes.size(), 1u);
    // Only the frame at weight 100 gives y = 1; those at 25 and 60 would give 0.25 and 0.6.
    EXPECT_EQ(drawn.blendShapes[0].deltaPositions[0], Vec3(0, 1, 0));
    EXPECT_EQ(drawn.bindPoses[1][3][0], 7);
    EXPECT_EQ(drawn.SubMeshIndices(1), (std::vector<uint32_t>{0, 1, 1, 2}));

    // An empty sub-mesh gets no chunk: the filled one after it reads back first.
    mesh.subMeshes[0].indices.clear();
    auto moved = MeshFile::Parse(MeshFile::Write(mesh));
    // The count still includes the empty sub-mesh, so it comes back at the end, and the lines
    // written as number 1 are now number 0.
    ASSERT_EQ(moved->subMeshes.size(), 2u);
    EXPECT_EQ(moved->subMeshes[0], mesh.subMeshes[1]);
    EXPECT_TRUE(moved->subMeshes[1].indices.empty());
}

TEST(MeshFileContents, SixtyFiveThousandFiveHundredAndThirtyFiveVerticesTakeWideIndices) {
    MeshFile::Contents mesh;
    mesh.positions.resize(65534);
    // 65534 vertices still take narrow indices and 65535 already wide ones, although the highest
    // index, 65534, would fit 16 bits.
    EXPECT_FALSE(mesh.Uses32BitIndices());
    mesh.positions.resize(65535);
    EXPECT_TRUE(mesh.Uses32BitIndices());
    mesh.positions.resize(70000);
    mesh.subMeshes = {{gfx::Topology::Points, {0, 69999}}};
    // With nothing but positions, the sub-mesh chunk follows them at 12 + 840000 = 840012; its
    // width byte sits 6 further, after id, topology and the four-byte count.
    std::vector<uint8_t> bytes = MeshFile::Write(mesh);
    EXPECT_EQ(bytes[12 + 70000 * 12 + 6], 4) << "the index width";
    EXPECT_EQ(MeshFile::Parse(bytes)->subMeshes[0].indices, (std::vector<uint32_t>{0, 69999}));
}

TEST_F(StreamedAssetTest, TheWriterPicksTheNarrowestIndexWidthAndTwoByteNameLengths) {
    gfx::Mesh mesh;
    mesh.SetName(std::string(200, 'n'));
    mesh.positions.resize(300);
    // 256 is the smallest index that does not fit one byte.
    mesh.indices = {0, 1, 256};
    mesh.EnsureSubMesh();
    std::vector<uint8_t> bytes = MeshFile::Write(mesh);
    size_t name = 12 + 300 * 12;
    EXPECT_EQ(bytes[name], MeshFile::NAME);
    // The length is written seven bits at a time, low bits first, with the top bit set while more
    // follow: 200 = 72 + 1 * 128 gives 0x80 + 72 = 0xC8, then 0x01.
    EXPECT_EQ(bytes[name + 1], 0xC8);
    EXPECT_EQ(bytes[name + 2], 0x01);
    EXPECT_EQ(bytes[name + 3 + 200 + 6], 2); // the sub-mesh's index width
    gfx::Mesh read;
    ASSERT_TRUE(MeshFile::Read(bytes, read));
    EXPECT_EQ(read.Name(), mesh.Name());
    EXPECT_EQ(read.SubMeshIndices(0), mesh.SubMeshIndices(0));
}

TEST_F(StreamedAssetTest, AuthorsWriteAMeshIntoTheChapterAndListItsMeshesAndPictures) {
    SceneInfo at = Chapter(SceneInfo::FileLocation::LOCAL);
    WriteFolder(at, {{"Wood.png", myPicture}, {"Old.mesh", myMesh}, {"notes.txt", "x"}});
    CurrentScene::Set(at);
    auto c = myFirst->GetObject().AddComponent<SubplotStreamedMeshNodeComponent>();
    c->SetMeshList();
    c->SetImageList();
    // The lists go by extension and hold bare names, so the text file appears in neither.
    EXPECT_EQ(c->myMeshList, (std::vector<std::string>{"Old"}));
    EXPECT_EQ(c->myImageList, (std::vector<std::string>{"Wood"}));

    auto bench = std::make_shared<gfx::Mesh>(Quad());
    bench->SetName("Bench");
    c->myMeshToSerialize = bench;
    // A null mesh is refused even though the field holds one: the argument counts.
    EXPECT_FALSE(c->SerializeMesh(nullptr));
    ASSERT_TRUE(c->SerializeMesh(bench));
    EXPECT_FALSE(c->myMeshToSerialize);
    // A new mesh is appended to the list as it stands; the fresh scan by SetMeshList below puts
    // Bench before Old.
    EXPECT_EQ(c->myMeshList, (std::vector<std::string>{"Old", "Bench"}));
    c->SerializeMesh(bench); // written again, listed once
    EXPECT_EQ(c->myMeshList.size(), 2u);
    std::ifstream written(std::filesystem::path(at.GetChapterPath(true)) / "Bench.mesh", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), Text(MeshFile::Write(*bench)));
    c->SetMeshList();
    EXPECT_EQ(c->myMeshList, (std::vector<std::string>{"Bench", "Old"}));

    auto climber = std::make_shared<gfx::Mesh>("../Escape");
    EXPECT_FALSE(c->SerializeMesh(climber)); // a mesh name writes inside the chapter only
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(at.GetChapterPath(true)).parent_path() / "Escape.mesh"));
    EXPECT_EQ(Logged("is no file name in the chapter"), 1);
}
