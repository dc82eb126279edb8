// Every forged clip on a forged character in the boutique at noon, drawn from the front at a quarter,
// half and nine tenths of its length (clip-<name>-<moment>.png, to look at side by side), with the
// feet of the standing clips kept on the floor throughout.
#include "../StageFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Graph.h"
#include "engine/io/Path.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"

namespace {

class ClipSheetTest : public ForgedStageTest {
protected:
    void SetUp() override {
        // One set file and one clip stand for the whole forged data; if they cannot be opened the
        // test is skipped, not failed.
        if (!OpenForgedData({"Sets/ClothingBoutique/ClothingBoutique.json", "Animations/StandingIdle01.glb"}))
            GTEST_SKIP() << "the forged sets and clips are not in " << myData;
    }
};

} // namespace

TEST_F(ClipSheetTest, EveryClipAtThreeMomentsWithTheFeetOfTheStandingOnesOnTheFloor) {
    Engine::SetPlaying(true);
    Ref<Human> human = PlayerInTheBoutique();
    ASSERT_TRUE(human);
    // The character stands at z 1.7 and is turned half round to face the camera at z -0.5.
    human->GetObject().SetPositionAndRotation({0, 0, 1.7f}, math::Euler({0, 180, 0}));
    Ref<anim::Animator> animator = human->GetObject().GetComponentInChildren<anim::Animator>(true);
    ASSERT_TRUE(animator);
    auto eye = Object::Create("Camera");
    eye->SetPosition({0.35f, 1.15f, -0.5f});
    eye->LookAt({0, 0.95f, 1.7f});
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(50);
    camera->SetMain();
    Ref<Object> feet[] = {animator->FindBone("ORG-Foot.L"), animator->FindBone("ORG-Foot.R")};
    ASSERT_TRUE(feet[0] && feet[1]);

    int clips = 0;
    for (const std::string& file : io::Path::List(myData + "/Animations")) {
        if (!file.ends_with(".glb")) continue;
        // Drops the four characters of ".glb", as resources are loaded without an extension:
        // "StandingIdle01.glb" becomes "Animations/StandingIdle01".
        std::string name = file.substr(0, file.size() - 4);
        auto clip = io::Resources::Load<anim::Clip>("Animations/" + name);
        ASSERT_TRUE(clip) << name;
        ++clips;
        SCOPED_TRACE(name);
        anim::Graph graph = anim::Graph::Create(name);
        // Manual time keeps engine frames from moving the clip on, so each picture shows the
        // moment asked for.
        graph.SetTimeMode(anim::TimeMode::Manual);
        anim::Playable input = graph.AddClip(clip);
        graph.AddOutput("Animation", animator, input);
        for (auto [at, moment] : {std::pair{0.25f, "quarter"}, std::pair{0.5f, "half"}, std::pair{0.9f, "late"}}) {
            input.SetTime(double(clip->Length() * at));
            graph.Evaluate(0);
            Engine::Frame(1.0 / 30);
            // The pose is set before the frame so that it is drawn, and again after it so that the
            // foot heights below are those of the clip at this moment.
            input.SetTime(double(clip->Length() * at));
            graph.Evaluate(0);
            // Only these clips promise feet on the floor. The height is that of the foot bone, not
            // the sole, hence the margin of 0.2.
            if (name.starts_with("Standing") || name.starts_with("Paired"))
                for (const Ref<Object>& foot : feet)
                    EXPECT_LT(foot->Position().y, 0.2f) << moment << ": a foot leaves the floor";
            SavePng(gfx::Graphics::ReadScreen(), "clip-" + name + "-" + moment);
        }
        // Each clip has its own graph on the same animator, so the old one goes before the next is
        // made.
        graph.Destroy();
    }
    // With an empty folder the loop would check nothing and pass; the count prevents that.
    EXPECT_GE(clips, 25);
    Engine::SetPlaying(false);
}
