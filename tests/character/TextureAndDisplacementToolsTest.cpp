/*
 * Checks three mesh and texture tools: one that displaces vertices by a strength, one that blends
 * a stack of textures and one that colours vertices touching colliders. Each test builds its
 * holder inactive, sets the tool's fields and then activates it, so the tool starts with
 * everything wired. The two mesh tools must work on a copy, because the source mesh may be shared
 * by other renderers.
 */
#include "RigFixture.h"
#include "character/tools/MeshVertexColorAlpha.h"
#include "character/tools/VertexDisplacement.h"
#include "character/tools/VirtualTextureTest.h"

TEST_F(DrawingRigTest, DisplacementMovesTowardTheLargeOrSmallShapeByTheStrength) {
    auto mesh = std::make_shared<gfx::Mesh>("Body");
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    auto holder = Object::Create("Body");
    holder->SetActive(false);
    auto filter = holder->AddComponent<gfx::MeshRenderer>(mesh, nullptr);
    auto morph = holder->AddComponent<VertexDisplacement>();
    morph->myMeshFilter = filter;
    // The two shapes differ in sign and size, so using the wrong one, or the wrong scale, shows in
    // z.
    morph->SetMediumToLargeDeltas({{0, 0, 2}, {0, 0, 2}, {0, 0, 2}});
    morph->SetMediumToSmallDeltas({{0, 0, -4}, {0, 0, -4}, {0, 0, -4}});
    holder->SetActive(true);
    Frames(1);
    ASSERT_TRUE(morph->Mesh());
    EXPECT_NE(morph->Mesh(), mesh); // its own copy; the shared mesh stays as it was
    struct Case {
        float strength, z;
    };
    // Strength 0.5 is the medium shape, and each half of the range scales its own offsets: 0.75
    // gives half of 2, so 1, and 0.25 gives half of -4, so -2. The cases run on the same mesh one
    // after another, so offsets added to the previous result instead of the original positions
    // would fail.
    for (const Case& c : {Case{0.5f, 0}, Case{0.75f, 1}, Case{1, 2}, Case{0.25f, -2}, Case{0, -4}}) {
        morph->myThiccStrength = c.strength;
        Frames(1);
        EXPECT_FLOAT_EQ(filter->GetMesh()->positions[1].z, c.z) << c.strength;
        EXPECT_FLOAT_EQ(filter->GetMesh()->positions[1].x, 1);
    }
    EXPECT_EQ(mesh->positions[1], Vec3(1, 0, 0));
    // Offsets for fewer vertices than the mesh has leave it where it is.
    morph->SetMediumToLargeDeltas({{0, 0, 1}});
    morph->myThiccStrength = 1;
    // Two frames run but the mismatch is logged once, so it does not fill the log frame by frame.
    Frames(2);
    EXPECT_FLOAT_EQ(filter->GetMesh()->positions[1].z, -4); // where strength 0 left it
    EXPECT_EQ(Logged("1 offsets for 3 vertices"), 1);
}

TEST_F(DrawingRigTest, TextureStackBlendsEachLayerByItsAlphaAndConvertsIndices) {
    const int N = VirtualTextureTest::SIZE;
    // Pixels are stored row by row, so i % N is the column and the layer splits into a left and a
    // right half.
    auto layer = [&](Color left, Color right) {
        auto t = std::make_shared<gfx::Texture>(N, N, gfx::TextureFormat::RGBA8, false, true);
        std::vector<Color> px(size_t(N) * N);
        for (size_t i = 0; i < px.size(); ++i) px[i] = int(i % size_t(N)) < N / 2 ? left : right;
        t->SetPixels(px);
        t->Apply();
        return t;
    };
    auto holder = Object::Create("Stack");
    holder->SetActive(false);
    auto stack = holder->AddComponent<VirtualTextureTest>();
    stack->myMaterial = gfx::Material::Create("Toon");
    // Layers go from the bottom up. The last one has the wrong size and is passed over with a log
    // line, while the other two still blend.
    stack->myTextures = {layer({1, 0, 0, 1}, {0, 0, 1, 1}), layer({0, 1, 0, 0.5f}, {0, 0, 0, 0}),
                         std::make_shared<gfx::Texture>(4, 4, gfx::TextureFormat::RGBA8, false, true)};
    holder->SetActive(true);
    Frames(1);
    ASSERT_TRUE(stack->Result());
    EXPECT_EQ(stack->myMaterial->GetTexture(VirtualTextureTest::BaseMap), stack->Result());
    Color left = stack->Result()->GetPixel(10, 10), right = stack->Result()->GetPixel(N - 10, 10);
    // Each channel is below * (1 - a) + above * a with a = 0.5: red 1 * 0.5 + 0 = 0.5, alpha 1 *
    // 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(left.r, 0.5f, 0.01f); // red under half-covering green
    EXPECT_NEAR(left.g, 0.5f, 0.01f);
    EXPECT_NEAR(left.a, 0.75f, 0.01f); // alpha blends too
    EXPECT_NEAR(right.b, 1, 0.01f);    // a clear texel leaves what lies below
    EXPECT_EQ(Logged("a layer of 4 x 4 is not 1024 x 1024"), 1);
    // Row by row at a width of 1024: 1025 = 1 + 1 * 1024.
    EXPECT_EQ(stack->Convert1Dto2D(1025), IVec2(1, 1));
    EXPECT_EQ(stack->Convert2DTo1D(1, 1), 1025);
}

TEST_F(RigTest, GarmentVerticesTouchingAColliderTurnRedInTheirOwnCopy) {
    auto mesh = std::make_shared<gfx::Mesh>("Sleeve");
    // Inside the ball, just off its surface, and clear of it (the ball has radius 0.1).
    mesh->positions = {{0, 0, 0}, {0.1005f, 0, 0}, {0.2f, 0, 0}};
    auto garment = Object::Create("Sleeve");
    garment->SetActive(false);
    // Garment and ball share this offset. Tested in mesh space, the vertices would be about 5 away
    // from the ball and none would turn red.
    garment->SetPosition({5, 0, 0}); // vertices are tested where they are in the world
    auto renderer = garment->AddComponent<gfx::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    auto arm = Object::Create("Arm");
    arm->SetPosition({5, 0, 0});
    auto ball = arm->AddComponent<phys::SphereCollider>();
    ball->SetRadius(0.1f);
    auto tool = garment->AddComponent<MeshVertexColorAlpha>();
    tool->skinnedMeshRenderer = renderer;
    // The empty entry checks that a null collider in the list is passed over.
    tool->clothingCollider = {ball, nullptr};
    garment->SetActive(true);
    Frames(1);
    ASSERT_NE(renderer->SharedMesh(), mesh); // the shared mesh is left as it was
    EXPECT_TRUE(mesh->colors.empty());
    // The second vertex lies 0.0005 outside the ball and still counts as touching; the third, 0.1
    // clear of it, gets opaque black.
    EXPECT_EQ(renderer->SharedMesh()->colors,
              (std::vector<Color>{Color(1, 0, 0, 1), Color(1, 0, 0, 1), Color(0, 0, 0, 1)}));
}
