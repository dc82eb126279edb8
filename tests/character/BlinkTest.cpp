/*
 * Runs the blink on a one-triangle face and records the weights as each frame would draw them. A
 * probe that updates late keeps one entry per frame, so a frame's number is also its index in the
 * recording. The tests compare that recording with the expected curve, at a normal frame rate and
 * at a slow one.
 */
#include "character/rig/Blink.h"
#include "RigFixture.h"

namespace {

// The order of the names fixes the indices used below: 1 and 2 are the blink shapes, while 0 must
// never move.
gfx::MeshPtr FaceMesh() {
    auto mesh = std::make_shared<gfx::Mesh>("Face");
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    for (const char* name : {"Smile_L", "Blink_L", "Blink_R", "MouthClosed"})
        mesh->blendShapes.push_back({name, std::vector<Vec3>(3, Vec3(0, 0, 0.01f)), {}, {}});
    return mesh;
}

/// Reads the weight late in the frame, as the frame is drawn (end-of-frame routines come after).
class Probe : public Component {
public:
    Ref<gfx::SkinnedMeshRenderer> renderer;
    std::vector<float> drawn;
    void LateUpdate() override { drawn.push_back(renderer->GetBlendShapeWeight(1)); }
    int ExecutionOrder() const override { return 1000; }
};

} // namespace

TEST_F(RigTest, ABlinkAtThirtyFramesASecondRunsZeroFiftyHundredFiftyZero) {
    auto face = Object::Create("Face");
    auto renderer = face->AddComponent<gfx::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(FaceMesh());
    auto blink = face->AddComponent<Blink>();
    blink->myMesh = renderer;

    auto probe = face->AddComponent<Probe>();
    probe->renderer = renderer;
    std::vector<int> starts;
    for (int frame = 0; frame < 30 * 10; ++frame) {
        float before = blink->BlinkDelay();
        Engine::Frame(1.0 / 30);
        // The delay runs down between blinks, so a rise means a new one was drawn, and that marks
        // the first frame of a blink.
        if (blink->BlinkDelay() > before) starts.push_back(frame);
        EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), renderer->GetBlendShapeWeight(2));
        EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0); // only the "Blink" shapes move
    }
    EXPECT_EQ(blink->EyeIndex(), (std::vector<int>{1, 2}));
    ASSERT_GE(starts.size(), 3u);
    // Each blink: 0 in its first frame, then 50, 100, 50, 0.
    const auto& weights = probe->drawn;
    // The second blink is used. At least three starts are known by now, so its five frames lie
    // inside the recording.
    int s = starts[1];
    const float expected[] = {0, 50, 100, 50, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(weights[s + i], expected[i], 1e-3f) << i;
    for (size_t i = 1; i < starts.size(); ++i) {
        float gap = float(starts[i] - starts[i - 1]) / 30;
        // Starts are seen only at whole frames, so a gap may miss the 1.5 to 3 second range by one
        // frame at either end.
        EXPECT_GE(gap, 1.5f - 1.0f / 30);
        EXPECT_LE(gap, 3.0f + 1.0f / 30);
    }
}

TEST_F(RigTest, ALongFrameClosesInOneStepAndABlinkWithoutAMeshChangesNothing) {
    auto face = Object::Create("Face");
    auto renderer = face->AddComponent<gfx::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(FaceMesh());
    auto blink = face->AddComponent<Blink>();
    blink->myMesh = renderer;
    auto probe = face->AddComponent<Probe>();
    probe->renderer = renderer;
    Frames(3, 0.1);
    // Closing takes two frames of 1/30 second above. One frame of 0.1 second is longer than that,
    // so the weight goes straight to 100 and must not pass it.
    EXPECT_EQ(probe->drawn, (std::vector<float>{0, 100, 0}));

    auto bare = Object::Create("NoFace")->AddComponent<Blink>();
    Frames(5);
    EXPECT_TRUE(bare->EyeIndex().empty());
}
