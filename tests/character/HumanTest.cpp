/*
 * Drives one character through the setters of Human and checks what they leave behind in bones,
 * blend shapes, the record and the log. SetUp builds the character and a record but doesn't join
 * them; each test calls Init itself, so it can disturb the skeleton or load an empty catalogue
 * first. Setters that move bones take effect over frames, so those tests run frames before reading
 * positions, while blend shape weights and the record can be read straight after the call.
 */
#include "RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"

#include <cstdlib>
#include <functional>

namespace {

class HumanTest : public DrawingRigTest {
protected:
    Ref<Object> myCharacter;
    Ref<Human> myHuman;
    std::shared_ptr<HumanConfig> myConfig;

    void SetUp() override {
        DrawingRigTest::SetUp();
        // The skip returns before anything is built, and a failed ASSERT below also ends SetUp;
        // either way the test body doesn't run, so tests can use the members unchecked.
        if (!HumanTemplate::Available(CharactersFolder()))
            GTEST_SKIP() << "no character files in " << CharactersFolder();
        myCharacter = HumanTemplate::Build(CharactersFolder(), {});
        // If Build fails, the last logged line is shown as the reason.
        ASSERT_TRUE(myCharacter) << (myLog.empty() ? "" : myLog.back().second);
        myHuman = myCharacter->GetComponent<Human>();
        myConfig = std::make_shared<HumanConfig>();
        myConfig->Init("Lover01"); // a record given only its id
    }
    float Shape(const Ref<gfx::SkinnedMeshRenderer>& r, const char* name) {
        // The index is looked up by name on the mesh the renderer holds now, so it stays right
        // after a mesh is swapped.
        return r->GetBlendShapeWeight(r->SharedMesh()->BlendShapeIndex(name));
    }
    Ref<Object> Bone(const char* name) { return myCharacter->FindDeep(name); }
    int Errors() const {
        int n = 0;
        // Warnings count too, so zero here means a quieter log than a check for errors alone.
        for (auto& [level, text] : myLog) n += level == LogLevel::Error || level == LogLevel::Warning;
        return n;
    }
};

} // namespace

TEST_F(HumanTest, InitBindsARecordGivenOnlyItsIdAndForcesTheLegRestPose) {
    // Set before Init, which must replace it: the knee is expected at about 4.9 degrees below, not
    // 40.
    Bone("ORG-Leg.L")->SetLocalEulerAngles({40, 0, 0}); // a pose left over from animation
    myHuman->Init(myConfig);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(Logged("[Human] [Init] Initializing human 'Lover01'"), 1);
    EXPECT_EQ(myHuman->Id(), "Lover01");
    // Init keeps the caller's record itself, so later setters write into myConfig; the cached copy
    // checked below is a different object.
    EXPECT_EQ(myHuman->GetActiveConfigRef(), myConfig);
    // Body, head, facial hair, top, bottom, shoes, hat and hair: the body file's own renderer is gone.
    EXPECT_EQ(myCharacter->GetComponentsInChildren<gfx::SkinnedMeshRenderer>(true).size(), 8u);
    EXPECT_NE(myHuman->GetCachedConfigCopy(), myConfig);
    auto outfit = myHuman->GetOutfit(Human::CACHED_OUTFIT);
    ASSERT_TRUE(outfit);
    EXPECT_EQ(outfit->Top(), "TShirt01Black");
    EXPECT_EQ(outfit->Bottom(), "Jeans01Blue");

    Vec3 knee = math::ToEuler(Bone("ORG-Leg.L")->LocalRotation());
    EXPECT_NEAR(knee.x, 4.9084888f, 1e-3f);
    EXPECT_NEAR(Bone("ORG-Leg.L")->LocalPosition().y, 0.43598795f, 1e-5f);
    // The hips stand about 0.89 m up and the feet reach the ground.
    EXPECT_NEAR(Bone("ORG-Hips")->Position().y, 0.89f, 0.01f);
    // The tolerance accepts a foot bone between 0.02 and 0.14 above the ground.
    EXPECT_NEAR(Bone("ORG-Foot.L")->Position().y, 0.08f, 0.06f);

    auto player = std::make_shared<HumanConfig>();
    player->Init("Player");
    // Set before Init, which decides there whether to make the cached outfit.
    player->IsPlayer = true;
    auto other = Object::Create("Other")->AddComponent<Human>();
    other->Init(player);
    EXPECT_FALSE(other->GetOutfit(Human::CACHED_OUTFIT)); // the player's clothes come from the books
    // 52 lines in all, and Init still gets to its end on an object without a skeleton.
    EXPECT_EQ(Logged("Human is missing"), 26 * 2);        // a bare object lacks every leg bone
}

TEST_F(HumanTest, SlidersReachTheirEndsAndStayPut) {
    myHuman->Init(myConfig);
    // Rest positions are taken after Init, so the differences below hold only what the sliders
    // added.
    Vec3 eyeRest = Bone("EXT-EyeScaler_Adj.L")->LocalPosition();
    Vec3 mouthRest = Bone("EXT-Mouth_Top")->LocalPosition();
    Vec3 cheekRest = Bone("EXT-Cheek.R")->LocalPosition();

    myHuman->SetHeadSize(1);
    myHuman->SetEyeHeight(1);
    myHuman->SetEyeWidth(0);
    myHuman->SetMouthHeight(1);
    myHuman->SetCheekHeight(0);
    myHuman->SetWeight(0);
    myHuman->SetBreastSize(0.75f);
    // Long enough to expose an offset that piles up: 0.008 added on each of 300 frames would lift
    // the mouth by 2.4 instead of 0.008.
    Frames(300);

    EXPECT_NEAR(Bone("ORG-Head")->LocalScale().x, 1.1f, 1e-6f);
    Vec3 eye = Bone("EXT-EyeScaler_Adj.L")->LocalPosition() - eyeRest;
    // Width 0 moves this eye 0.01 along x and height 1 lifts it 0.02, so the two sliders share the
    // bone without overwriting each other.
    EXPECT_NEAR(eye.x, 0.01f, 1e-6f);
    EXPECT_NEAR(eye.y, 0.02f, 1e-6f);
    // Unanimated mouth and cheek bones keep their offset once, frame after frame.
    EXPECT_NEAR(Bone("EXT-Mouth_Top")->LocalPosition().y - mouthRest.y, 0.008f, 1e-6f);
    EXPECT_NEAR(Bone("EXT-Cheek.R")->LocalPosition().y - cheekRest.y, -0.02f, 1e-6f);
    EXPECT_NEAR(Bone("EXT_Breast.L")->LocalScale().x, 1.25f, 1e-6f);

    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "BodyVolume-"), 100);
    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "BodyVolume+"), 0);
    // Clothes must take the same volume weight as the body, or a changed body would no longer fit
    // inside them.
    EXPECT_FLOAT_EQ(Shape(myHuman->myTopMeshRenderer, "BodyVolume-"), 100);
    EXPECT_FLOAT_EQ(Shape(myHuman->myBottomMeshRenderer, "BodyVolume-"), 100);
    EXPECT_FLOAT_EQ(Shape(myHuman->myShoeMeshRenderer, "BodyVolume-"), 100);

    // Every slider wrote what it applied into the record.
    EXPECT_FLOAT_EQ(myConfig->HeadSize, 1);
    EXPECT_FLOAT_EQ(myConfig->MouthHeight, 1);
    EXPECT_FLOAT_EQ(myConfig->Weight, 0);
    EXPECT_EQ(Errors(), 0);
}

// The counterpart of the unanimated case: when something rewrites the bone every frame, the offset
// has to be added anew on top of it.
TEST_F(HumanTest, AnAnimatedMouthGetsItsOffsetAddedEachFrame) {
    myHuman->Init(myConfig);
    Vec3 rest = Bone("EXT-Mouth_Bottom")->LocalPosition();
    myHuman->SetMouthHeight(0);
    Frames(2);
    // Two frames have passed and the offset is there once, not as -0.014.
    EXPECT_NEAR(Bone("EXT-Mouth_Bottom")->LocalPosition().y - rest.y, -0.007f, 1e-6f);
    for (int i = 0; i < 3; ++i) {
        // Writing the bone before the frame stands in for the clip: -0.01 from it and -0.007 from
        // the slider make -0.017, the same on all three rounds.
        Bone("EXT-Mouth_Bottom")->SetLocalPosition(rest + Vec3(0, -0.01f, 0)); // a clip opens the jaw
        Frames(1);
        EXPECT_NEAR(Bone("EXT-Mouth_Bottom")->LocalPosition().y - rest.y, -0.017f, 1e-6f);
    }
}

TEST_F(HumanTest, MasculineNeckNeedsBothGendersAndWeightsFollowTheSlider) {
    myHuman->Init(myConfig);
    myHuman->SetBodyShapeGender(EHumanPartGender::Masculine);
    myHuman->ApplyNeckBlendShapes();
    // The body alone is masculine at this point, so the shape stays off.
    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "Neck_Male"), 0);
    myHuman->SetHeadShapeGender(EHumanPartGender::Masculine);
    myHuman->ApplyNeckBlendShapes();
    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "Neck_Male"), 100);
    EXPECT_FLOAT_EQ(Shape(myHuman->myTopMeshRenderer, "Neck_Male"), 100);
    // Clears the weight although both genders are still masculine.
    myHuman->ResetNeckBlendShapes();
    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "Neck_Male"), 0);

    // Agrees with a scale centred on 0.5: (0.75 - 0.5) x 200 = 50 on the plus shape, while a
    // weight of 0 gives 100 on the minus shape.
    myHuman->ApplyWeight(0.75f);
    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "BodyVolume+"), 50);
    EXPECT_FLOAT_EQ(Shape(myHuman->myBodyMeshRenderer, "BodyVolume-"), 0);
    // An unknown shape is reported once in the log and the call returns normally.
    myHuman->SetHeadBlendShape("NoSuchShape", 100);
    EXPECT_EQ(Logged("BlendShape NoSuchShape doesn't exist in the human head mesh."), 1);
}

TEST_F(HumanTest, PregnancyBulgesOnlyNearTheBellyAndHidingNeedsOneItemForAllCorners) {
    myHuman->Init(myConfig);
    // Hands the body its own current mesh, so that BodyMesh and the pregnancy origin used below
    // belong to it.
    myHuman->SetBodyMesh(myHuman->myBodyMeshRenderer->SharedMesh(), EHumanPartGender::Feminine);
    Vec3 o = myHuman->myPregnancyOrigin->LocalPosition();
    // One vertex on the origin, one 0.05 in front of it and one 0.2 in front, which is out of
    // reach.
    std::vector<Vec3> verts = {o, o + Vec3(0, 0, 0.05f), o + Vec3(0, 0, 0.2f)};
    // Exact equality also catches a NaN: the first vertex has no direction from the origin, and
    // normalising a zero vector would give a value that is unequal even to itself.
    auto zero = myHuman->CalculatePregnantVertexOffset(0, verts);
    EXPECT_EQ(zero, verts); // the vertex on the origin too
    auto full = myHuman->CalculatePregnantVertexOffset(1, verts);
    // At full strength the near vertex moves forward by 0.106, while the far one must come back
    // unchanged to the last bit.
    EXPECT_NEAR(full[1].z - verts[1].z, 0.106f, 1e-5f);
    EXPECT_EQ(full[2], verts[2]);

    // Counts indices, three to a triangle.
    size_t triangles = myHuman->BodyMesh()->indices.size();
    auto& tri = myHuman->BodyMesh()->indices;
    // The corners are copied out as numbers, because hiding changes the index list that tri refers
    // to.
    uint32_t a = tri[0], b = tri[1], c = tri[2];
    // One flag per vertex, all false; bottom starts as a separate copy.
    Human::HideMap top(myHuman->BodyMesh()->VertexCount(), false), bottom = top;
    // Between them the two items cover all three corners, but neither covers the triangle alone,
    // so it must stay: part of it could show between the clothes.
    top[a] = top[b] = true;
    bottom[c] = true;
    myHuman->SetMeshHideMap("top", top);
    myHuman->SetMeshHideMap("bottom", bottom);
    myHuman->ApplyBodyMeshHiding();
    EXPECT_EQ(myHuman->BodyMesh()->indices.size(), triangles);
    top[c] = true;
    // The map has to be handed over again under its key after the local copy changes. Now top
    // alone covers a, b and c.
    myHuman->SetMeshHideMap("top", top);
    myHuman->ApplyBodyMeshHiding();
    // Asks only for fewer, since another triangle may use the same three corners and go too.
    EXPECT_LT(myHuman->BodyMesh()->indices.size(), triangles);
}

TEST_F(HumanTest, AnItemMissingWithItsDefaultIsNamedInTheSettersOwnWords) {
    Run(AssetLoader::MakeValid()); // a data folder without catalogues: no item is found
    myHuman->Init(myConfig);
    struct Case {
        // Setters whose work has to be run to its end are wrapped in Run; the others are called
        // directly.
        std::function<void()> set;
        const char* item;
        // The message expected after the first, when the fallback item can't be found either.
        const char* missingDefault;
    };
    // Most name the asked-for address twice; the plain colours, lash colour and hair name the default
    // they wanted, the eyeshadow says the same twice, and the one piece's end without a bracket.
    const Case cases[] = {
        {[&] { myHuman->SetNose("N1"); }, "[Human] [SetNose] failed to get nose item (human: Human nose: N1)",
         "[Human] [SetNose] failed to get default nose item (human: Human nose: N1)"},
        {[&] { myHuman->SetEyelashColor("L1"); },
         "[Human] [SetEyelashColor] failed to get eyelash color item (human: Human color: L1)",
         "[Human] [SetEyelashColor] failed to get default eyelash color item (human: Human color: EyelashColorBlack)"},
        {[&] { myHuman->SetLipstickColor("C1", false); },
         "[Human] [SetLipstickColor] failed to get lipstick color item (human: Human color: C1)",
         "[Human] [SetLipstickColor] failed to get default lipstick color item (human: Human color: "
         "LipstickColorRed03)"},
        {[&] { Run(myHuman->SetHair("H1")); }, "[Human] [SetHair] failed to get hair item (human: Human hair: H1)",
         "[Human] [SetHair] failed to get default hair item (human: Human hair: ShortHair01)"},
        {[&] { Run(myHuman->SetGlasses("G1")); },
         "[Human] [SetGlasses] failed to get glasses item (human: Human glasses: G1)",
         "[Human] [SetGlasses] failed to get default glasses item (human: Human glasses: G1)"},
        {[&] { Run(myHuman->SetFacialHair("F1")); },
         "[Human] [SetFacialHair] failed to get facial hair item (human: Human facial hair: F1)",
         "[Human] [SetFacialHair] failed to get default facial hair item (human: Human facial hair: F1)"},
        {[&] { Run(myHuman->SetEyeshadow("E1")); },
         "[Human] [SetEyeshadow] failed to get eyeshadow item (human: Human eyeshadow: E1)",
         "[Human] [SetEyeshadow] failed to get eyeshadow item (human: Human eyeshadow: E1)"},
        {[&] { Run(myHuman->SetHairOmbreColor("O1")); },
         "[Human] [SetHairOmbreColor] failed to get hair ombre color item (human: Human color: O1)",
         "[Human] [SetHairOmbreColor] failed to get default hair ombre color item (human: Human color: O1)"},
        {[&] { Run(myHuman->SetOnePiece("D1")); },
         "[Human] [SetOnePiece] failed to get one piece item (human: Human one piece: D1",
         "[Human] [SetOnePiece] failed to get default one piece item (human: Human one piece: D1"},
        {[&] { Run(myHuman->SetSkinTone("S1")); },
         "[Human] [SetSkinTone] failed to get skin tone item (human: Human skintone: S1)",
         "[Human] [SetSkinTone] failed to get default skin tone item (human: Human skintone: S1)"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so messages of an earlier setter or of Init don't count.
        myLog.clear();
        c.set();
        std::vector<std::string> errors;
        // Keeps errors that begin with the [Human] tag; lines from other parts, such as the
        // loader, are left out.
        for (auto& [level, text] : myLog)
            if (level == LogLevel::Error && text.starts_with("[Human]")) errors.push_back(text);
        // Compares whole vectors, so the order, the exact wording and the absence of a third
        // message are all checked.
        EXPECT_EQ(errors, (std::vector<std::string>{c.item, c.missingDefault}));
    }
    // After N1 and H1 were asked for and not found, the record still holds its earlier names.
    EXPECT_EQ(myConfig->Nose, "Nose01"); // nothing was applied
    EXPECT_EQ(myConfig->Hair, HumanConfig::DEFAULT_HAIR);
}
