/*
 * Builds whole characters from the real character files and checks the meshes, shape weights and
 * materials against the record that describes them. Loads go through a replacement source that
 * delays eye shapes, so a test can make a later request finish first. Each test renders the
 * character once or more and then changes it through the setters or a whole second record. Without
 * the character files the tests are skipped.
 */
#include "RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "engine/animation/GltfModel.h"
#include "engine/render/Texture.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"

namespace {

/// The resource store, but an eye shape numbered n takes n tenths of a second, so that overlapping
/// taps come back out of order.
Task<std::shared_ptr<void>> LoadCharacterFile(std::string path, std::type_index type) {
    // "EyeShape0" has nine characters, so the one after it is the shape's digit: EyeShape03 waits
    // 0.3 seconds. Only models are delayed, and other types under the same name load at once.
    auto at = path.find("EyeShape0");
    if (type == std::type_index(typeid(anim::GltfModel)) && at != std::string::npos)
        co_await Delay(0.1 * (path[at + 9] - '0'));
    co_return co_await io::Resources::LoadAsyncErased(type, path);
}

class HumanBuildTest : public CatalogueRigTest {
protected:
    Ref<Object> myCharacter;
    Ref<Human> myHuman;
    std::shared_ptr<HumanConfig> myConfig;

    void SetUp() override {
        CatalogueRigTest::SetUp();
        // The skip leaves SetUp here, before a character exists, so nothing further down may be
        // relied on in TearDown.
        if (!myHasCatalogue) GTEST_SKIP() << "no character files";
        // Comes before MakeValid and the build, so that loads made from here on use the delaying
        // source.
        AssetLoader::SetResourceSource(&LoadCharacterFile);
        Run(AssetLoader::MakeValid());
        myCharacter = HumanTemplate::Build(CharactersFolder(), {});
        ASSERT_TRUE(myCharacter);
        myHuman = myCharacter->GetComponent<Human>();
        myConfig = std::make_shared<HumanConfig>();
        myConfig->Init("Lover01");
        myHuman->Init(myConfig);
        // Drops what the setup logged, so that Errors and Logged count only what the test itself
        // causes.
        myLog.clear();
    }
    void TearDown() override {
        // The source belongs to AssetLoader and not to this fixture, so it would stay in place for
        // later tests if it were not taken out.
        AssetLoader::SetResourceSource({});
        CatalogueRigTest::TearDown();
    }
    float Head(const char* shape) {
        auto& r = myHuman->myHeadMeshRenderer;
        int i = r->SharedMesh()->BlendShapeIndex(shape);
        // -1 tells a shape that the mesh lacks from one that is there with weight 0.
        return i < 0 ? -1 : r->GetBlendShapeWeight(i);
    }
};

} // namespace

TEST_F(HumanBuildTest, ARecordGivenOnlyItsIdBuildsTheDefaultCharacterWithoutErrors) {
    RunLoads(myHuman->Render());
    EXPECT_EQ(Errors(), 0) << (myLog.empty() ? "" : myLog.back().second);
    EXPECT_EQ(Logged("[Human] [Render] Rendering human 'Lover01'"), 1);
    ASSERT_TRUE(myHuman->BodyMesh());
    EXPECT_EQ(myHuman->myBodyMeshRenderer->SharedMesh(), myHuman->BodyMesh()); // its own copy
    // The expected mesh is loaded separately and is a different object, so the names are compared
    // and not the pointers.
    EXPECT_EQ(myHuman->myHeadMeshRenderer->SharedMesh()->Name(),
              HumanTemplate::TemplateMesh(anim::LoadGltf(CharactersFolder() + "/Head_F_EyeShape01.glb"))->Name());
    EXPECT_FLOAT_EQ(Head("FemaleHeadShape01"), 100);
    EXPECT_FLOAT_EQ(Head("Nose01"), 100);
    EXPECT_FLOAT_EQ(Head("Mouth01"), 100);
    EXPECT_FLOAT_EQ(Head("MouthClosed"), 100); // the resting face
    EXPECT_FLOAT_EQ(Head("Smile_L"), 100);
    EXPECT_EQ(myConfig->BodyShape, "FemaleBody01");
    // The lashes have a material of their own, coloured by the record's item.
    ASSERT_TRUE(myHuman->EyelashMaterial());
    EXPECT_EQ(myHuman->myHeadMeshRenderer->Materials()[1], myHuman->EyelashMaterial());
    auto lash = [](const char* a) { return AssetLoader::GetItem<ColorItem>(a)->Color.r; };
    EXPECT_FLOAT_EQ(myHuman->EyelashMaterial()->GetColor("_Color").r, lash("EyelashColorBlack"));
    // A setter changes both the material on screen and the record, and the next checks look at
    // each.
    myHuman->SetEyelashColor("EyelashColorBrown");
    EXPECT_FLOAT_EQ(myHuman->EyelashMaterial()->GetColor("_Color").r, lash("EyelashColorBrown"));
    EXPECT_EQ(myConfig->EyelashColor, "EyelashColorBrown");
}

TEST_F(HumanBuildTest, MisspeltAddressesBuildTheSameCharacterAndSaySo) {
    // Every address below is one that the catalogue lacks, mostly with a letter O in place of a
    // zero. Each must be logged, replaced by the default and written back into the record, so that
    // the record names real items again.
    myConfig->BodyShape = "FemaleBodyO1";
    myConfig->HeadShape = "FemaleHeadShapeO1";
    myConfig->EyeShape = "EyeShapeO1";
    myConfig->Nose = "NoseO1";
    myConfig->Mouth = "MouthO1";
    myConfig->TeethShape = "TeethO1";
    myConfig->SkinTone = "SkintoneMediun";
    myConfig->EyeIrisColor = "EyeColorBlu";
    myConfig->Eyebrows = "EyebrowsO1";
    myConfig->LipstickColor = "LipstickColorRedO3";
    myConfig->HairColor = "HairColorBrwn";
    RunLoads(myHuman->Render());
    for (const char* what : {"body shape", "head shape", "eye shape", "nose", "mouth", "teeth", "eye iris color",
                             "eyebrows", "lipstick color", "hair color"})
        EXPECT_EQ(Logged(std::string("failed to get ") + what + " item (human: "), 1) << what;
    // The tone is asked for by the eye shape's head skin, then by the skin, the body and the head.
    EXPECT_EQ(Logged("failed to get skin tone item (human: "), 4);
    EXPECT_EQ(myConfig->SkinTone, "SkintoneMedium");
    EXPECT_EQ(myConfig->HairColor, "HairColorBrown");
    EXPECT_EQ(myHuman->myHumanVirtualTexture->DispatchCount(), 5);
    // The defaults themselves must be found, otherwise the repair would have nothing to put in.
    EXPECT_EQ(Logged("failed to get default"), 0);
    EXPECT_EQ(myConfig->BodyShape, "FemaleBody01");
    EXPECT_EQ(myConfig->HeadShape, "FemaleHeadShape01");
    EXPECT_EQ(myConfig->EyeShape, "EyeShape01");
    EXPECT_EQ(myConfig->Nose, "Nose01");
    EXPECT_FLOAT_EQ(Head("Nose01"), 100);
    EXPECT_FLOAT_EQ(Head("FemaleHeadShape01"), 100);
}

TEST_F(HumanBuildTest, TheLastOfQuickTapsWinsEvenWhenAnEarlierLoadReturnsLater) {
    RunLoads(myHuman->Render());
    myHuman->SetNose("Nose01");
    // Both loads are under way together: shape 03 takes 0.3 seconds and shape 02 takes 0.2. The
    // earlier request therefore comes back last, and its mesh must be dropped without touching the
    // character or the record.
    auto slow = myHuman->SetEyeShape("EyeShape03");
    auto fast = myHuman->SetEyeShape("EyeShape02");
    RunLoads(std::move(fast));
    RunLoads(std::move(slow));
    auto expected = HumanTemplate::TemplateMesh(anim::LoadGltf(CharactersFolder() + "/Head_F_EyeShape02.glb"));
    EXPECT_EQ(myHuman->myHeadMeshRenderer->SharedMesh()->Name(), expected->Name());
    EXPECT_EQ(myHuman->myHeadMeshRenderer->SharedMesh()->VertexCount(), expected->VertexCount());
    EXPECT_EQ(myConfig->EyeShape, "EyeShape02");
    EXPECT_FLOAT_EQ(Head("Nose01"), 100); // a new eye shape keeps the nose
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HumanBuildTest, ModifyToAMasculineBodyAndHeadSetsTheNeckAndWritesTheTail) {
    RunLoads(myHuman->Render());
    auto other = std::make_shared<HumanConfig>();
    other->Init("Template");
    other->BodyShape = "MaleBody01";
    other->HeadShape = "MaleHeadShape01";
    // 0 is the thin end of the range, which the body shows as its "BodyVolume-" shape at the full
    // 100.
    other->Weight = 0;
    other->Pronoun = EPronoun::Male;
    RunLoads(myHuman->Modify(other));
    EXPECT_EQ(myHuman->BodyShapeGender(), EHumanPartGender::Masculine);
    EXPECT_EQ(myHuman->HeadShapeGender(), EHumanPartGender::Masculine);
    auto& body = myHuman->myBodyMeshRenderer;
    // Body and head are separate meshes with a neck shape each, so both have to be set to the male
    // neck.
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(body->SharedMesh()->BlendShapeIndex("Neck_Male")), 100);
    EXPECT_FLOAT_EQ(Head("Neck_Male"), 100);
    EXPECT_FLOAT_EQ(Head("MaleHeadShape01"), 100);
    EXPECT_EQ(myConfig->BodyShape, "MaleBody01");
    EXPECT_EQ(myConfig->Pronoun, EPronoun::Male);
    EXPECT_FLOAT_EQ(myConfig->Weight, 0);
    // The other record has the id "Template". Its looks are copied, but its id is not.
    EXPECT_EQ(myConfig->Id, "Lover01"); // who the character is stays
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(body->SharedMesh()->BlendShapeIndex("BodyVolume-")), 100);
    // Painted once, the new look holds none of the pictures it was painted from.
    const auto& painter = *myHuman->myHumanVirtualTexture;
    ASSERT_TRUE(painter.HeadSkinTexture() && painter.myHeadMask01);
    for (const auto& used : {painter.HeadSkinTexture(), painter.myHeadMask01})
        for (const auto& u : gfx::Texture::Census())
            if (u.name == used->Name()) EXPECT_EQ(u.gpuBytes, 0u) << u.name;
}

TEST_F(HumanBuildTest, AnUnknownOnePieceDressesTopAndBottom) {
    RunLoads(myHuman->Render());
    RunLoads(myHuman->SetOnePiece("Dress01Red"));
    EXPECT_TRUE(myHuman->IsWearingOnePiece());
    // A one-piece covers the lower body too, so the separate bottom is switched off while it is
    // worn.
    EXPECT_FALSE(myHuman->myBottomMeshRenderer->IsEnabled());
    // An unknown one-piece falls back to "OnePieceNone", which means none is worn. The top and
    // bottom then have to be shown again, or the character would be left undressed.
    RunLoads(myHuman->SetOnePiece("Dress01Reed"));
    EXPECT_EQ(Logged("failed to get one piece item (human: "), 1);
    EXPECT_EQ(myConfig->OnePiece, "OnePieceNone");
    EXPECT_TRUE(myHuman->myBottomMeshRenderer->IsEnabled()); // top and bottom are back on
    EXPECT_TRUE(myHuman->myTopMeshRenderer && myHuman->myTopMeshRenderer->SharedMesh());
    EXPECT_EQ(myConfig->Top, "TShirt01Black");
}
