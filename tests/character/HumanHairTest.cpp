#include "RigFixture.h"
#include "character/human/HumanTemplate.h"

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
