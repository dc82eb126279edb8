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

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class StreamedAssetTest : public StagingTest {
protected:
    static inline std::unique_ptr<device::Window> theWindow; // pictures become textures

    static void SetUpTestSuite() {
        if (theWindow) return;
        std::string error;
        theWindow = device::Window::Open({"test", 64, 64, false, false}, error);
        ASSERT_TRUE(theWindow) << error;
        ASSERT_TRUE(gfx::Graphics::Start());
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
        c->BeginComponent(*myGraph);
        Play(0.2);
        Ref<Object> shown = c->GetAsset();
        Object::Destroy(c, DestroyMode::Immediate);
        EXPECT_EQ(shown->Position(), Vec3(1, 0, 2));
        return shown->GetComponent<gfx::MeshRenderer>()->GetMesh();
    }
};

} // namespace

TEST_F(StreamedAssetTest, AChapterMeshShowsTexturedFromAFolderAndFromItsArchive) {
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
    WriteFolder(scene, {{"Short.mesh", myMesh.substr(0, 100)}, {"Wood.png", myPicture}});
    std::filesystem::create_directories(myRoot / "outside");
    std::ofstream(std::filesystem::path(scene.GetChapterPath(true)).parent_path() / "x.mesh") << myMesh;
    CurrentScene::Set(scene);
    std::vector<std::pair<LogLevel, std::string>> lines;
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
        {"an index width of 3", with(100, {3})},
        {"an index past the vertices", with(101, {4})},
    };
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        gfx::Mesh mesh = Quad();
        EXPECT_THROW(MeshFile::Read(bytes, mesh), FormatError);
        EXPECT_EQ(mesh.VertexCount(), 4u); // untouched
    }
    gfx::Mesh kept = Quad();
    EXPECT_FALSE(MeshFile::Read(with(0, {'m', 'e', 's', 'h'}), kept));
    EXPECT_EQ(kept.VertexCount(), 4u);
}

TEST_F(StreamedAssetTest, TheWriterPicksTheNarrowestIndexWidthAndTwoByteNameLengths) {
    gfx::Mesh mesh;
    mesh.SetName(std::string(200, 'n'));
    mesh.positions.resize(300);
    mesh.indices = {0, 1, 256};
    mesh.EnsureSubMesh();
    std::vector<uint8_t> bytes = MeshFile::Write(mesh);
    size_t name = 12 + 300 * 12;
    EXPECT_EQ(bytes[name], MeshFile::NAME);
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
    EXPECT_EQ(c->myMeshList, (std::vector<std::string>{"Old"}));
    EXPECT_EQ(c->myImageList, (std::vector<std::string>{"Wood"}));

    auto bench = std::make_shared<gfx::Mesh>(Quad());
    bench->SetName("Bench");
    c->myMeshToSerialize = bench;
    EXPECT_FALSE(c->SerializeMesh(nullptr));
    ASSERT_TRUE(c->SerializeMesh(bench));
    EXPECT_FALSE(c->myMeshToSerialize);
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
