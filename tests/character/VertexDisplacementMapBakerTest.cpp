#include "character/tools/VertexDisplacementMapBaker.h"
#include "RigFixture.h"

#include <unistd.h>

namespace {

constexpr int MAP = 16;

/// Two triangles over the lower left quarter of the map and a third laid over the first's corner, whose
/// pixels it takes; the large mesh moves every vertex by its own amount. Vertex 6, in no triangle, sits
/// on texture coordinate 1.
struct Meshes {
    gfx::MeshPtr medium = std::make_shared<gfx::Mesh>("Medium"), large = std::make_shared<gfx::Mesh>("Large");
    Meshes() {
        medium->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 2, 0}, {3, 0, 0}, {3, 3, 0}};
        medium->uv0 = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.25f, 0}, {1, 1}, {0, 0.25f}};
        medium->indices = {0, 1, 2, 1, 3, 2, 4, 5, 7};
        const std::vector<Vec3> move = {{0.2f, 0, 0}, {0.2f, 0, 0}, {0.2f, 0, 0},  {0, 0.4f, 0},
                                        {0, 0, -1},   {0, 0, -1},   {1, -1, 0.5f}, {0, 0, -1}};
        large->positions = medium->positions;
        for (size_t i = 0; i < move.size(); ++i) large->positions[i] += move[i];
    }
};

class BakerTest : public DrawingRigTest {
protected:
    Meshes myMeshes;
    Ref<VertexDisplacementMapBaker> myBaker;
    std::filesystem::path myFolder, myPrevious;

    void SetUp() override {
        DrawingRigTest::SetUp();
        // The tool writes below the working folder: give it an empty one.
        myPrevious = std::filesystem::current_path();
        myFolder = std::filesystem::temp_directory_path() / ("bakes-" + std::to_string(::getpid()));
        std::filesystem::remove_all(myFolder);
        std::filesystem::create_directories(myFolder);
        std::filesystem::current_path(myFolder);
        auto holder = Object::Create("Holder");
        holder->SetActive(false); // wired before it starts
        myBaker = holder->AddComponent<VertexDisplacementMapBaker>();
        myBaker->myMediumMesh = Object::Create("M")->AddComponent<gfx::MeshRenderer>(myMeshes.medium, nullptr);
        myBaker->myLargeMesh = Object::Create("L")->AddComponent<gfx::MeshRenderer>(myMeshes.large, nullptr);
        myBaker->myVectorDisplacementMap =
            std::make_shared<gfx::Texture>(MAP, MAP, gfx::TextureFormat::RGBA8, false, true);
        myHolder = holder;
    }
    Ref<Object> myHolder;
    /// Starts the tool; unless it is to run, its own bake is stopped before it writes anything.
    void Start(bool run) {
        myHolder->SetActive(true);
        Engine::Frame(1.0 / 30);
        if (run) return;
        myBaker->StopAllRoutines();
        myLog.clear();
    }
    void TearDown() override {
        std::filesystem::current_path(myPrevious);
        std::filesystem::remove_all(myFolder);
        DrawingRigTest::TearDown();
    }
    /// Runs a bake to its end; answers the map and the one file it wrote.
    std::vector<Color> Bake(const std::string& prefix) {
        // Workers may start late on a busy machine: wait for the file by the wall clock, not by frames.
        const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::is_directory("Bakes") && std::chrono::steady_clock::now() < give) {
            Engine::Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<std::string> files;
        if (std::filesystem::is_directory("Bakes"))
            for (auto& e : std::filesystem::directory_iterator("Bakes")) files.push_back(e.path().filename());
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1)
            for (auto& [level, text] : myLog) ADD_FAILURE() << text;
        if (!files.empty()) EXPECT_EQ(files[0].rfind(prefix + "_", 0), 0u) << files[0];
        return myBaker->myVectorDisplacementMap->GetPixels();
    }
    static Color At(const std::vector<Color>& map, int x, int y) { return map[size_t(x + y * MAP)]; }
    static void ExpectNear(Color a, Color b, float e = 0.01f) {
        EXPECT_NEAR(a.r, b.r, e);
        EXPECT_NEAR(a.g, b.g, e);
        EXPECT_NEAR(a.b, b.b, e);
        EXPECT_NEAR(a.a, b.a, e);
    }
};

constexpr Color NONE{0.5f, 0.5f, 0.5f, 1};

} // namespace

TEST(VertexDisplacementMapBaker, BarycentricWeightsSumToOneAndAreNoneForAFlatTriangle) {
    const Vec2 a(0, 0), b(1, 0), c(0, 1);
    struct Case {
        Vec2 p;
        Vec3 w;
    };
    const Case CASES[] = {
        {a, {1, 0, 0}}, {b, {0, 1, 0}}, {c, {0, 0, 1}}, {{0.25f, 0.25f}, {0.5f, 0.25f, 0.25f}}, {{1, 1}, {-1, 1, 1}}};
    for (const Case& k : CASES) {
        Vec3 w = VertexDisplacementMapBaker::CalculateBarycentricWeights(a, b, c, k.p);
        EXPECT_NEAR(w.x, k.w.x, 1e-6f);
        EXPECT_NEAR(w.y, k.w.y, 1e-6f);
        EXPECT_NEAR(w.z, k.w.z, 1e-6f);
    }
    Vec3 flat = VertexDisplacementMapBaker::CalculateBarycentricWeights(a, b, Vec2(2, 0), Vec2(0.5f, 0));
    EXPECT_FALSE(flat.x >= 0 && flat.y >= 0 && flat.z >= 0);
}

TEST_F(BakerTest, PixelBakeBlendsTheMovementAtEachPixelsCornerAndTheLastTriangleWins) {
    Start(true); // the tool's own bake
    auto map = Bake("PixelPerfectMap");
    EXPECT_EQ(Logged("[VertexDisplacementMapBaker] [BakePixelPerfectMap] BakePixelPerfectMap: start!"), 1);
    EXPECT_EQ(Logged("BakePixelPerfectMap: finished! "), 1);
    // Inside the first triangle only: +0.2 in x.
    ExpectNear(At(map, 4, 1), {0.6f, 0.5f, 0.5f, 1});
    // Inside the second, blending the raised corner (weight 0.625) and the other two: (0.075, 0.25, 0).
    ExpectNear(At(map, 6, 7), {0.5375f, 0.625f, 0.5f, 1});
    // Under the third, laid last over the first: -1 in z encodes as 0.
    ExpectNear(At(map, 1, 1), {0.5f, 0.5f, 0.0f, 1});
    // Outside every triangle.
    ExpectNear(At(map, 12, 12), NONE);
    ExpectNear(At(map, 15, 15), NONE);
}

TEST_F(BakerTest, JobBakeMatchesThePixelBakeInsideTheTriangles) {
    Start(false);
    myBaker->StartRoutine(myBaker->BakeUvPerfectMapUsingJobs());
    auto map = Bake("UvPerfectMap");
    EXPECT_EQ(Logged("[VertexDisplacementMapBaker] [BakeUvPerfectMapUsingJobs] BakeUvPerfectMap: finished! "), 1);
    ExpectNear(At(map, 4, 1), {0.6f, 0.5f, 0.5f, 1});
    // Sampled at the pixel's last point inside it rather than at its corner.
    ExpectNear(At(map, 6, 7), {0.5375f, 0.625f, 0.5f, 1}, 0.06f);
    ExpectNear(At(map, 1, 1), {0.5f, 0.5f, 0.0f, 1});
    ExpectNear(At(map, 12, 12), NONE);
}

TEST_F(BakerTest, VertexBakeMarksOnePixelPerVertexAndACoordinateOfOneTheLastPixel) {
    Start(false);
    myBaker->StartRoutine(myBaker->BakeVertexPerfectMap());
    auto map = Bake("VertexPerfectMap");
    ExpectNear(At(map, 8, 8), {0.5f, 0.7f, 0.5f, 1}); // vertex 3 at (0.5, 0.5)
    // Vertex 6 sits at texture coordinate (1, 1): it lands in the map's last pixel, not past its end.
    ExpectNear(At(map, MAP - 1, MAP - 1), {1, 0, 0.75f, 1});
    ExpectNear(At(map, 12, 3), Color::Clear());
}

TEST_F(BakerTest, TriangleBakeGivesEachTriangleOneColour) {
    Start(false);
    myBaker->StartRoutine(myBaker->BakeTriangleMap());
    auto map = Bake("TriangleMap");
    EXPECT_EQ(At(map, 6, 1), At(map, 5, 2)); // two pixels of the first triangle
    EXPECT_NE(At(map, 6, 1), At(map, 6, 7));
    ExpectNear(At(map, 12, 12), NONE);
}

TEST_F(BakerTest, MeshesOfDifferentSizesAreRefusedWithoutAFile) {
    myMeshes.large->positions.pop_back();
    Start(true);
    Engine::Frame(1.0 / 30);
    EXPECT_EQ(Logged("the meshes differ: 8 vertices against 7"), 1);
    EXPECT_FALSE(std::filesystem::exists("Bakes"));
}
