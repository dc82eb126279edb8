#include "RenderFixture.h"

#include "engine/core/Errors.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace gfx;

namespace {

// A column 0.4 m wide and 2 m tall in rows of 0.25 m, the lower half on bone 0 and the upper on bone 1,
// with one shape that moves the top row 1 m to the right.
MeshPtr Column() {
    auto m = std::make_shared<Mesh>("column");
    const int rows = 8;
    for (int r = 0; r <= rows; ++r) {
        float y = float(r) * 0.25f;
        for (float x : {-0.2f, 0.2f}) {
            m->positions.push_back({x, y, 0});
            m->normals.push_back({0, 0, -1});
            BoneWeights w;
            w.bone = {uint16_t(y > 1.f ? 1 : 0), 0, 0, 0};
            w.weight = {1, 0, 0, 0};
            m->boneWeights.push_back(w);
        }
    }
    for (int r = 0; r < rows; ++r) {
        uint32_t a = uint32_t(r * 2);
        m->indices.insert(m->indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    BlendShape shape{"lean", std::vector<Vec3>(m->positions.size(), Vec3(0)), {}, {}};
    shape.deltaPositions[size_t(rows * 2)] = shape.deltaPositions[size_t(rows * 2 + 1)] = Vec3(1, 0, 0);
    m->blendShapes.push_back(shape);
    // Bones at y 0 and y 1: bind poses are their inverse placements.
    m->bindPoses = {Mat4(1), glm::inverse(math::TRS({0, 1, 0}, Quat(1, 0, 0, 0), Vec3(1)))};
    m->RecalculateBounds();
    return m;
}

struct Rig {
    Ref<Object> root, lower, upper;
    Ref<SkinnedMeshRenderer> renderer;
};

Rig MakeRig(MeshPtr mesh) {
    Rig rig;
    rig.root = Object::Create("rig");
    rig.lower = Object::Create("lower", rig.root);
    rig.upper = Object::Create("upper", rig.lower);
    rig.upper->SetLocalPosition({0, 1, 0});
    auto body = Object::Create("body", rig.root);
    rig.renderer = body->AddComponent<SkinnedMeshRenderer>();
    rig.renderer->SetSharedMesh(std::move(mesh));
    rig.renderer->SetBones({rig.lower, rig.upper});
    rig.renderer->SetRootBone(rig.lower);
    auto material = Material::Create("Unlit");
    material->SetMainColor(Color(1, 1, 1));
    rig.renderer->SetMaterial(material);
    return rig;
}

// The x of the lit pixels' centre in image row y, or -1 when the row is dark.
float RowCentre(const Image& image, int y) {
    float sum = 0;
    int count = 0;
    for (int x = 0; x < image.width; ++x)
        if ((image.At(x, y) >> 24) > 128) sum += float(x), ++count;
    return count ? sum / float(count) : -1.f;
}

} // namespace

TEST_F(RenderTest, BonesAndBlendShapesMoveThePixels) {
    MakeCamera({0, 1, -5}, true, 1.2f);
    Rig rig = MakeRig(Column());
    const int top = H / 2 - int(0.9f / 1.2f * float(H) / 2);    // image row at y = 1.9 m
    const int bottom = H / 2 + int(0.9f / 1.2f * float(H) / 2); // y = 0.1 m

    Image rest = Draw();
    float restTop = RowCentre(rest, top);
    ASSERT_GT(restTop, 0);
    EXPECT_NEAR(restTop, W / 2.f, 2.f);

    // Bending the upper bone 90 degrees about z swings the top half sideways.
    rig.upper->SetLocalEulerAngles({0, 0, 90});
    Image bent = Draw();
    Save(bent, "render-skinned-bent");
    EXPECT_LT(RowCentre(bent, top), 0.f);               // nothing left up there
    EXPECT_NEAR(RowCentre(bent, bottom), W / 2.f, 2.f); // the lower half stays
    rig.upper->SetLocalEulerAngles({0, 0, 0});

    // The shape at 50 leans the top row 0.5 m to the right, and the rows below it in proportion.
    rig.renderer->SetBlendShapeWeight(0, 50);
    Image leaning = Draw();
    Save(leaning, "render-skinned-shape");
    float pixelsPerMetre = float(H) / 2.4f;
    float rowY = 1.f + 1.2f * (1.f - 2.f * (float(top) + 0.5f) / float(H));
    float lean = 0.5f * (rowY - 1.75f) / 0.25f;
    EXPECT_NEAR(RowCentre(leaning, top) - restTop, lean * pixelsPerMetre, 1.5f);
    EXPECT_EQ(Graphics::LastFrameStats().skinnedRenderers, 1u);
}

TEST_F(RenderTest, BlendShapeWeightsStayByIndexThroughAMeshSwap) {
    Rig rig = MakeRig(Column());
    rig.renderer->SetBlendShapeWeight(0, 40);
    rig.renderer->SetSharedMesh(Column()->Copy());
    EXPECT_EQ(rig.renderer->GetBlendShapeWeight(0), 40.f);
    EXPECT_THROW(rig.renderer->SetBlendShapeWeight(1, 10), OutOfRangeError);
    EXPECT_THROW(rig.renderer->GetBlendShapeWeight(-1), OutOfRangeError);
    // Setting "the material" changes slot 0 only.
    auto second = Material::Create("Unlit");
    rig.renderer->SetMaterials({rig.renderer->GetMaterial(), second});
    auto replacement = Material::Create("Unlit");
    rig.renderer->SetMaterial(replacement);
    EXPECT_EQ(rig.renderer->Materials()[0], replacement);
    EXPECT_EQ(rig.renderer->Materials()[1], second);
}

TEST_F(RenderTest, BakeGivesThePoseInLocalSpace) {
    Rig rig = MakeRig(Column());
    rig.root->SetPosition({5, 0, 0});
    rig.upper->SetLocalEulerAngles({0, 0, 90});
    rig.renderer->SetBlendShapeWeight(0, 0);
    Mesh baked;
    rig.renderer->BakeMesh(baked);
    ASSERT_EQ(baked.positions.size(), Column()->positions.size());
    // The top row, 1 m above the upper bone, now lies 1 m to its left (z rotation turns +y to -x).
    Vec3 top = baked.positions.back();
    EXPECT_NEAR(top.x, -1.f + 0.2f * 0.f - 0.f, 0.25f);
    EXPECT_NEAR(top.y, 1.f + 0.2f, 0.01f);
    EXPECT_TRUE(baked.boneWeights.empty());
    EXPECT_TRUE(baked.blendShapes.empty());
}

TEST_F(RenderTest, SkinnedToonFigureWithOutline) {
    // A tube on a chain of bones, bent, toon-shaded with its outline: rendered for a person to look at,
    // and checked for an outline pixel beside the silhouette.
    const int bones = 9, rings = 48, segments = 32;
    auto m = std::make_shared<Mesh>("tube");
    for (int r = 0; r <= rings; ++r) {
        float y = 1.6f * float(r) / float(rings);
        float radius = 0.1f + 0.05f * std::sin(float(r) / float(rings) * math::PI);
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * math::PI * float(s) / float(segments);
            Vec3 n(std::cos(a), 0, std::sin(a));
            m->positions.push_back(Vec3(0, y, 0) + n * radius);
            m->normals.push_back(n);
            m->uv0.push_back({float(s) / float(segments), y / 1.6f});
            float b = y / 1.6f * float(bones - 1);
            int b0 = std::min(int(b), bones - 2);
            BoneWeights w;
            w.bone = {uint16_t(b0), uint16_t(b0 + 1), 0, 0};
            w.weight = {1 - (b - float(b0)), b - float(b0), 0, 0};
            m->boneWeights.push_back(w);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    for (int i = 0; i < bones; ++i)
        m->bindPoses.push_back(
            glm::inverse(math::TRS({0, 1.6f * float(i) / float(bones - 1), 0}, Quat(1, 0, 0, 0), Vec3(1))));
    m->RecalculateBounds();

    auto root = Object::Create("figure");
    std::vector<Ref<Object>> chain;
    Ref<Object> parent = root;
    for (int i = 0; i < bones; ++i) {
        auto bone = Object::Create("bone", parent);
        bone->SetLocalPosition({0, i == 0 ? 0.f : 1.6f / float(bones - 1), 0});
        bone->SetLocalEulerAngles({0, 0, i == 0 ? 0.f : 9.f});
        chain.push_back(bone);
        parent = bone;
    }
    auto r = Object::Create("body", root)->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(m);
    r->SetBones(chain);
    r->SetRootBone(chain[0]);
    auto material = Material::Create("Toon");
    material->SetMainColor(Color::Hex(0xE8B694));
    material->SetInt("_Kind", 1);
    r->SetMaterial(material);

    auto target = std::make_shared<RenderTexture>(270, 480, true, 1);
    auto camera = MakeCamera({-0.5f, 0.8f, -3.f});
    camera->SetFieldOfView(40);
    camera->SetBackground(Color::Hex(0xDDE4EE));
    camera->SetTarget(target);
    Draw();
    Image image = target->ReadPixels();
    Save(image, "render-skinned-toon");
    // Somewhere along the middle row the background gives way to a dark outline before the skin.
    int row = 240;
    bool outline = false;
    for (int x = 0; x + 1 < image.width; ++x) {
        Color c = At(image, x, row);
        if (c.r < 0.6f && c.g < 0.45f) outline = true;
        if (c.r > 0.7f && c.g < 0.8f) break; // reached the skin
    }
    EXPECT_TRUE(outline);
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 2u);
    EXPECT_EQ(Graphics::LastFrameStats().skinnedRenderers, 1u);
}
