/*
 * Draws meshes and cameras through whole frames and checks pixels, frame statistics and the choice
 * of main camera. A helper builds a strip of two squares whose topology and index range vary, so
 * one set of expectations serves each case. The camera test needs no meshes, since the background
 * colours alone show which camera drew where.
 */
#include "RenderFixture.h"

using namespace gfx;

namespace {
// A 2 x 1 m strip of two squares, as two sub-meshes of the given topology.
MeshPtr TwoSquares(Topology topology, size_t padVertices) {
    auto m = std::make_shared<Mesh>("squares");
    // The padding sits at the origin, inside the strip, so it does not widen the bounds. With
    // 70000 of them the first index used is 70000, above the 16-bit limit of 65535.
    m->positions.resize(padVertices, Vec3(0)); // unused vertices first, to push indices past 16 bits
    uint32_t base = uint32_t(padVertices);
    for (float x0 : {-1.f, 0.f}) {
        m->positions.insert(m->positions.end(), {{x0, -0.5f, 0}, {x0, 0.5f, 0}, {x0 + 1, 0.5f, 0}, {x0 + 1, -0.5f, 0}});
    }
    std::vector<uint32_t> left, right;
    for (uint32_t s = 0; s < 2; ++s) {
        uint32_t a = base + s * 4;
        auto& out = s == 0 ? left : right;
        // Corners run bottom left, top left, top right, bottom right, which is clockwise seen from
        // -z, the side the camera is on.
        if (topology == Topology::Quads) out = {a, a + 1, a + 2, a + 3};
        else out = {a, a + 1, a + 2, a, a + 2, a + 3};
    }
    m->indices = left;
    m->indices.insert(m->indices.end(), right.begin(), right.end());
    uint32_t n = uint32_t(left.size());
    // Each range is a start and a count into the joined index list: 0 and 6, then 6 and 6 for
    // triangles, or 0 and 4, then 4 and 4 for quads.
    m->subMeshes = {{0, n, topology, 0}, {n, n, topology, 0}};
    m->RecalculateBounds();
    return m;
}
} // namespace

TEST_F(RenderTest, SubMeshesTopologiesAndWideIndices) {
    struct Case {
        Topology topology;
        size_t pad;
    };
    const Case cases[] = {{Topology::Triangles, 0}, {Topology::Quads, 0}, {Topology::Triangles, 70000}};
    MakeCamera({0, 0, -5}, true, 1.f);
    for (const Case& c : cases) {
        auto mesh = TwoSquares(c.topology, c.pad);
        EXPECT_EQ(mesh->Uses32BitIndices(), c.pad > 0);
        auto o = Object::Create("squares");
        auto red = Material::Create("Unlit"), green = Material::Create("Unlit");
        red->SetMainColor(Color(1, 0, 0));
        green->SetMainColor(Color(0, 1, 0));
        auto r = o->AddComponent<MeshRenderer>(mesh);
        r->SetMaterials({red, green});
        Image image = Draw();
        // The frame is 2 m high, so 160 / 2 = 80 pixels per metre; 0.3 m is 24 pixels, giving
        // columns 24 and 72, one in each square.
        float ppm = float(H) / 2.f;
        EXPECT_TRUE(Near(At(image, W / 2 - int(0.3f * ppm), H / 2), Color(1, 0, 0))) << int(c.topology) << " " << c.pad;
        EXPECT_TRUE(Near(At(image, W / 2 + int(0.3f * ppm), H / 2), Color(0, 1, 0))) << int(c.topology) << " " << c.pad;
        // Two squares of two triangles make 4 in either topology, and each sub-mesh with its own
        // material is one draw call.
        EXPECT_EQ(Graphics::LastFrameStats().triangles, 4u);
        EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 2u);
        // Editing the mesh and marking it changed reaches the GPU.
        for (Vec3& p : mesh->positions) p.y += 10;
        mesh->MarkChanged();
        mesh->RecalculateBounds();
        EXPECT_TRUE(Near(At(Draw(), W / 2 - int(0.3f * ppm), H / 2), Color(0, 0, 0)));
        // Removed at once, so the next case counts only its own triangles and draw calls.
        Object::Destroy(o, DestroyMode::Immediate);
    }
}

TEST_F(RenderTest, MainCameraAndOrderByDepth) {
    auto back = MakeCamera({0, 0, -5}, true, 2.f);
    auto front = MakeCamera({0, 0, -5}, true, 2.f);
    back->SetBackground(Color(1, 0, 0));
    front->SetBackground(Color(0, 0, 1));
    back->SetDepth(0);
    front->SetDepth(1);
    front->SetViewport({0.5f, 0, 0.5f, 1}); // the right half only
    Image image = Draw();
    EXPECT_TRUE(Near(At(image, 5, H / 2), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(image, W - 5, H / 2), Color(0, 0, 1)));
    EXPECT_EQ(front->PixelWidth(), W / 2);
    EXPECT_EQ(Camera::Main(), back); // the lowest depth without a target
    // An explicit choice beats the depth order, but only while that camera is enabled, as the last
    // check shows.
    front->SetMain();
    EXPECT_EQ(Camera::Main(), front);
    front->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), back);
}
