#include "RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "character/rig/Springs.h"

#include <algorithm>

// A hair's own bones, made under the head, stand where its file bound them: at rest every bone's
// skinning matrix is the same, so no lock is flung out of place.
TEST_F(DrawingRigTest, HairBonesRestWhereTheirFileBoundThem) {
    if (!HumanTemplate::Available(CharactersFolder())) GTEST_SKIP() << "no character files";
    for (const char* style : {"LongHair01_F", "BraidedHair01_F", "PonytailHair01_F", "ShortHair01_M"}) {
        HumanTemplate::Parts parts;
        parts.hair = style;
        auto character = HumanTemplate::Build(CharactersFolder(), parts, style);
        ASSERT_TRUE(character) << style;
        auto hair =
            character->GetComponent<Human>()->myHairObject->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
        ASSERT_TRUE(hair && hair->SharedMesh());
        const auto& bones = hair->Bones();
        const auto& binds = hair->SharedMesh()->bindPoses;
        ASSERT_EQ(bones.size(), binds.size());
        Mat4 first = bones[0]->LocalToWorld() * binds[0];
        for (size_t i = 1; i < bones.size(); ++i) {
            Mat4 m = bones[i]->LocalToWorld() * binds[i];
            float d = 0;
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) d = std::max(d, std::abs(m[a][b] - first[a][b]));
            EXPECT_LT(d, 1e-4f) << style << " " << bones[i]->Name();
        }
        Object::Destroy(character, DestroyMode::Immediate);
    }
}

namespace {

class HumanHairSpringTest : public CatalogueRigTest {
protected:
    /// Each spring bone's turn, in degrees, away from the pose its file gave it.
    static std::vector<float> Turns(const std::vector<Ref<SpringBone>>& bones) {
        std::vector<float> out;
        for (auto& b : bones) {
            Object& o = b->GetObject();
            Vec3 rest = o.Parent()->Rotation() * b->myLocalRotation * b->myBoneAxis;
            Vec3 now = glm::normalize(b->myCurrentTipPosition - o.Position());
            out.push_back(glm::degrees(std::acos(std::clamp(glm::dot(now, glm::normalize(rest)), -1.0f, 1.0f))));
        }
        return out;
    }
};

} // namespace

// Long locks and braids hang where the file put them, clear of the skull, and swing when the
// character turns.
TEST_F(HumanHairSpringTest, LongHairRestsWhereItsFilePutItAndSwingsOnASpin) {
    if (!myHasCatalogue) GTEST_SKIP() << "no character files";
    Run(AssetLoader::MakeValid());
    for (const char* style : {"LongHair01", "BraidedHair01"}) {
        auto human = Build(style, [&](HumanConfig& c) { c.Hair = style; });
        ASSERT_TRUE(human && human->myHairObject) << style;
        auto bones = human->myHairObject->GetComponentsInChildren<SpringBone>(true);
        ASSERT_GE(bones.size(), 4u) << style;
        Frames(60);
        for (float turn : Turns(bones)) EXPECT_LT(turn, 3.0f) << style;
        // A quick spin of the whole character: the locks trail, then settle again.
        float most = 0;
        for (int i = 1; i <= 6; ++i) {
            human->GetObject().SetEulerAngles({0, float(i) * 15, 0});
            Frames(1);
            for (float turn : Turns(bones)) most = std::max(most, turn);
        }
        EXPECT_GT(most, 5.0f) << style;
        Frames(120);
        for (float turn : Turns(bones)) EXPECT_LT(turn, 3.0f) << style;
        for (auto& b : bones)
            for (auto& c : human->mySpringColliders)
                EXPECT_GE(glm::distance(b->myCurrentTipPosition, c->GetObject().Position()),
                          b->myRadius + c->myRadius - 1e-3f)
                    << style << " " << b->GetObject().Name() << " in " << c->GetObject().Name();
        Object::Destroy(human->GetObject().SelfRef(), DestroyMode::Immediate);
    }
}
