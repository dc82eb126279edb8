// A forged head plays the clips through the engine's animator: the face moves by shape name while
// the head's own shapes stay, and the feet of its skeleton stay put.
#include "ClipFile.h"
#include "Repertoire.h"

#include "engine/animation/Animator.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace clipforge;

// Loads a character from the data folder, puts it in an empty scene and runs one baked take on it
// through engine frames. The take is then sampled directly at the same moment, and the face
// weights on the renderer are compared with that sample. The nose weight and the foot position are
// fixed before the animator starts, so the last checks can tell whether playback disturbed them.
TEST(ClipforgePlayback, AForgedHeadActsTheClipByShapeName) {
    const char* data = std::getenv("HV_DATA");
    // A null HV_DATA has to become an empty string first, because building a path from a null
    // pointer is undefined.
    auto file = std::filesystem::path(data ? data : "") / "characters" / "Head_F_EyeShape01.glb";
    if (!data || !std::filesystem::exists(file)) GTEST_SKIP() << "the forged characters are not built";
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
    Engine::Frame(1.0 / 30);
    {
        auto model = anim::LoadGltf(file.string());
        auto character = Object::Create("Character");
        model.Instantiate(character);
        auto head = character->FindDeep("Head");
        ASSERT_TRUE(head);
        auto renderer = head->GetComponent<gfx::SkinnedMeshRenderer>();
        ASSERT_TRUE(renderer);
        const auto& mesh = *renderer->SharedMesh();
        int nose = mesh.BlendShapeIndex("Nose02"), smile = mesh.BlendShapeIndex("Smile_L"),
            mouth = mesh.BlendShapeIndex("MouthClosed");
        ASSERT_GE(nose, 0);
        renderer->SetBlendShapeWeight(nose, 60); // the player's chosen nose
        auto foot = character->FindDeep("ORG-Foot.R");
        ASSERT_TRUE(foot);
        Vec3 standing = foot->Position();

        auto animator = character->AddComponent<anim::Animator>();
        Take wave = [] {
            for (auto& t : Repertoire())
                if (t.Name() == "StandingWave01") return t;
            return Take("none", 1, false);
        }();
        // The clip goes out to GLB bytes and back, so the animator plays what an exported file
        // would carry and not the take in memory.
        auto read = anim::ReadGltf(anim::WriteGlb(ClipModel(wave.Bake())));
        ASSERT_EQ(read.clips.size(), 1u);
        animator->Play(read.clips[0]);
        // 45 frames of 1/30 s end at 1.5 s, the moment sampled by wave.At(1.5f) below; the two
        // have to change together.
        for (int i = 0; i < 45; ++i) Engine::Frame(1.0 / 30); // 1.5 s: the hand is up, the face smiling
        Stance s = wave.At(1.5f);
        EXPECT_NEAR(renderer->GetBlendShapeWeight(smile), s.face.smileL, 2.0f);
        EXPECT_NEAR(renderer->GetBlendShapeWeight(mouth), s.face.mouthClosed, 2.0f);
        EXPECT_NEAR(renderer->GetBlendShapeWeight(nose), 60, 1e-4) << "the clip leaves the face's own shapes";
        EXPECT_LT(glm::distance(foot->Position(), standing), 0.003f);
        auto hand = character->FindDeep("ORG-Hand.R");
        ASSERT_TRUE(hand);
        EXPECT_GT(hand->Position().y, 1.5f) << "the waving hand is raised";
    }
    Engine::Shutdown();
}
