/*
 * Dresses characters from the catalogue and checks four things: the record, the scene objects, the
 * meshes and the log. Setters and outfits hand back tasks, which RunLoads drives to their end
 * before the results are read. The active record says what was asked for, while renderers and
 * objects show what is really worn, so many tests check both. Replaced objects are destroyed
 * later, which is why some tests step a few frames before they count or compare. Several tests
 * edit catalogue items or templates in place to provoke a missing asset, a cloth or extra bones.
 */
#include "RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/Equippable.h"
#include "character/items/EquippableItem.h"
#include "character/items/FeatureItems.h"
#include "character/items/MeshHiding.h"
#include "character/rig/Hair.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/utils/Utils.h"

namespace {

/// Characters dressed through the generated catalogue: clothes, shoes, hats, hair and glasses put on
/// and taken off by the setters and by outfits.
class HumanWearTest : public CatalogueRigTest {
protected:
    void SetUp() override {
        CatalogueRigTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so nothing below has
        // to cope with an absent catalogue.
        if (!myHasCatalogue) GTEST_SKIP() << "no character files";
        Run(AssetLoader::MakeValid());
    }
    // A missing renderer, mesh or shape gives -1, which is no weight the tests expect. A check for
    // 0 therefore fails when the shape is absent instead of passing by accident.
    static float Shape(const Ref<gfx::SkinnedMeshRenderer>& r, const char* shape) {
        if (!r || !r->SharedMesh()) return -1;
        int i = r->SharedMesh()->BlendShapeIndex(shape);
        return i < 0 ? -1 : r->GetBlendShapeWeight(i);
    }
    // A replaced hair still counts until its deferred destruction has run, so step some frames
    // before calling this after a change of hair.
    static int HairObjects(const Human& human) {
        return int(human.myHeadBone->GetComponentsInChildren<Hair>(true).size());
    }
    // The outfit starts with its slots left alone; a test then sets just the ones it wants
    // changed. Applied as it is, it must reload nothing.
    static std::shared_ptr<OutfitArchive> NoChange(const char* id) {
        auto outfit = std::make_shared<OutfitArchive>();
        outfit->Init(id, true);
        return outfit;
    }
    // Sets up a camera 5.2 in front of the character at `at`, which draws into one vertical strip
    // of the screen. Column 2 of 6 starts at a third of the width and is a sixth wide, so the
    // strips stand side by side without overlapping.
    void Body(int column, int columns, Vec3 at) {
        auto o = Object::Create("Camera");
        o->SetPosition(at + Vec3(0.0f, 0.92f, 5.2f));
        o->LookAt(at + Vec3(0.0f, 0.9f, 0));
        auto c = o->AddComponent<gfx::Camera>();
        c->SetFieldOfView(30);
        c->SetBackground(Color(0.86f, 0.86f, 0.92f, 1));
        c->SetViewport(Rect(float(column) / float(columns), 0, 1.0f / float(columns), 1));
    }
};

} // namespace

TEST_F(HumanWearTest, OnePiecesTopsAndBottomsTakeEachOtherOff) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    // A reference into the live record, not a copy: the checks below see what each later setter
    // writes.
    auto& c = *human->GetActiveConfigRef();
    int changes = 0;
    human->OnOnePieceChanged.Add([&] { ++changes; });

    RunLoads(human->SetOnePiece("Dress01Red"));
    EXPECT_EQ(c.OnePiece, "Dress01Red");
    // The bottom's renderer is switched off and not emptied, so a later top can bring the same
    // bottom back.
    EXPECT_FALSE(human->myBottomMeshRenderer->IsEnabled());
    EXPECT_TRUE(human->IsWearingOnePiece());
    EXPECT_EQ(changes, 1);

    // A top takes the dress off and puts the record's bottom back.
    RunLoads(human->SetTop("Hoodie01Grey"));
    EXPECT_EQ(c.OnePiece, "OnePieceNone");
    EXPECT_EQ(c.Top, "Hoodie01Grey");
    EXPECT_TRUE(human->myBottomMeshRenderer->IsEnabled());
    EXPECT_FALSE(human->IsWearingOnePiece());
    EXPECT_EQ(changes, 2);

    // An unknown one piece falls back to none: top and bottom are worn, not left off.
    RunLoads(human->SetOnePiece("Dress01Red"));
    // The dress goes on first so that the fallback has something to take off. Starting from no
    // dress, the checks below would hold even if the unknown name were ignored.
    RunLoads(human->SetOnePiece("NoSuchDress"));
    EXPECT_EQ(c.OnePiece, "OnePieceNone");
    EXPECT_TRUE(human->myBottomMeshRenderer->IsEnabled());
    EXPECT_EQ(c.Top, "Hoodie01Grey");
    EXPECT_EQ(Logged("[Human] [SetOnePiece] failed to get one piece item (human: Ana one piece: NoSuchDress"), 1);
}

TEST_F(HumanWearTest, ShoesTuckTrousersAndBareFeetUntuckThem) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    // The default shoes are low ones, so the trousers start with that tuck at full weight. The
    // boots then have to clear it as well as set their own, or both shapes would deform the legs
    // together.
    EXPECT_FLOAT_EQ(Shape(human->myBottomMeshRenderer, "LowTop"), 100);
    RunLoads(human->SetShoes("KneeBoots01Black"));
    EXPECT_EQ(human->ShoeType(), EShoeType::Knee);
    EXPECT_FLOAT_EQ(Shape(human->myBottomMeshRenderer, "Knee"), 100);
    EXPECT_FLOAT_EQ(Shape(human->myBottomMeshRenderer, "LowTop"), 0);

    // Taken with the boots on. The bare feet are expected to come back to these same angles, each
    // side to its own.
    Vec3 left = human->FindBone("EXT-Foot_Dummy_Adj.L")->LocalEulerAngles();
    Vec3 right = human->FindBone("EXT-Foot_Dummy_Adj.R")->LocalEulerAngles();
    RunLoads(human->SetShoes("ShoesNone"));
    EXPECT_EQ(human->ShoeType(), EShoeType::None);
    EXPECT_FLOAT_EQ(Shape(human->myBottomMeshRenderer, "Knee"), 0);
    // Each foot keeps its own rest: the right one is the left one mirrored, not a copy of it.
    Vec3 leftAfter = human->FindBone("EXT-Foot_Dummy_Adj.L")->LocalEulerAngles();
    Vec3 rightAfter = human->FindBone("EXT-Foot_Dummy_Adj.R")->LocalEulerAngles();
    EXPECT_NEAR(glm::distance(left, leftAfter), 0, 0.01f);
    EXPECT_NEAR(glm::distance(right, rightAfter), 0, 0.01f);
    // More than one degree must lie between the two sides; without this, equal rests on both feet
    // would make the check for mirroring empty.
    EXPECT_GT(glm::distance(leftAfter, rightAfter), 1);
}

TEST_F(HumanWearTest, HatsHideHairAndTheLastOfQuickHairTapsWins) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    EXPECT_EQ(HairObjects(*human), 1);
    RunLoads(human->SetHat("Beanie01Grey"));
    ASSERT_TRUE(human->myHairObject);
    // A hat only deactivates the hair object. It stays in place, so taking the hat off shows it
    // again without a new load.
    EXPECT_FALSE(human->myHairObject->ActiveSelf());
    RunLoads(human->SetHat("HatNone"));
    EXPECT_TRUE(human->myHairObject->ActiveSelf());
    EXPECT_FALSE(human->HatObject());

    // All five changes are started before the first is driven to its end, as when someone taps
    // quickly. The loop then finishes them in tap order, and one hair object has to remain, that
    // of the last tap.
    std::vector<Task<>> taps;
    for (const char* hair : {"LongHair01", "BobHair01", "CurlyHair01", "BunHair01", "CoilyHair01"})
        taps.push_back(human->SetHair(hair));
    for (auto& tap : taps) RunLoads(std::move(tap));
    Frames(2); // deferred destruction of the replaced hair
    EXPECT_EQ(HairObjects(*human), 1);
    EXPECT_EQ(human->GetActiveConfigRef()->Hair, "CoilyHair01");
    EXPECT_NE(human->myHairObject->Name().find("CoilyHair01"), std::string::npos);
}

TEST_F(HumanWearTest, AnOutfitAppliesOnlyWhatDiffers) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    int applied = 0;
    human->OnOutfitApplied.Add([&] { ++applied; });
    // Holding on to the object shows whether the top was rebuilt: a reload that ends in the same
    // clothes would still give another object.
    Ref<Object> top = human->myTopMeshRenderer->GetObject().SelfRef();

    RunLoads(human->ApplyOutfit(NoChange("same")));
    // The event fires for an outfit that changes nothing, too, so listeners can rely on it as the
    // end of applying.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(human->myTopMeshRenderer->GetObject().SelfRef(), top); // nothing reloaded

    // An empty slot, as a story node that leaves it out writes, changes nothing either.
    auto outfit = NoChange("local");
    outfit->SetOnePiece("");
    outfit->SetTop("Shirt01White");
    outfit->SetGlasses("Glasses01Black");
    RunLoads(human->ApplyOutfit(outfit));
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(human->GetActiveConfigRef()->Top, "Shirt01White");
    EXPECT_EQ(human->GetActiveConfigRef()->OnePiece, "OnePieceNone");
    EXPECT_TRUE(human->myGlassesObject);
    // The very outfit that was passed in becomes the active one, so this compares pointers and not
    // contents.
    EXPECT_EQ(human->ActiveOutfit(), outfit);
    EXPECT_EQ(Errors(), 0) << FirstError();

    // Strengths within 0.01 of the record are no change.
    EXPECT_FALSE(Human::DetectItemChange(std::optional<float>(0.505f), 0.5f, 0).first);
    // The first value of the pair says whether there is a change: 0.52 is 0.02 away from 0.5 and
    // counts, 0.505 is only 0.005 away and does not.
    EXPECT_TRUE(Human::DetectItemChange(std::optional<float>(0.52f), 0.5f, 0).first);
    // No value at all means that the outfit has no opinion on this strength, which is different
    // from a strength of 0.
    EXPECT_FALSE(Human::DetectItemChange(std::nullopt, 0.5f, 0).first);
}

TEST_F(HumanWearTest, AScenesOutfitKeepsTheMakeUpOfTheRecords) {
    auto human = Build("Ana", [](HumanConfig& c) {
        c.LipstickColor = "LipstickColorPlum01";
        c.LipstickStrength = 0.9f;
    });
    ASSERT_TRUE(human);
    // Just the id and the top are filled in. What the scene leaves out must not reset the make-up
    // that the record was built with.
    SubsetConfig::SceneOutfit scene;
    scene.Id = "scene";
    scene.Top = "Shirt01White";
    // There is no task to drive here: the record has to be up to date as soon as the call returns.
    human->ApplySceneOutfit(scene);
    EXPECT_EQ(human->GetActiveConfigRef()->Top, "Shirt01White");
    EXPECT_EQ(human->GetActiveConfigRef()->LipstickColor, "LipstickColorPlum01");
    EXPECT_FLOAT_EQ(human->GetActiveConfigRef()->LipstickStrength, 0.9f);
    // The cached record is checked as well, since make-up lost there would be missing once the
    // character goes back to it.
    EXPECT_EQ(human->GetCachedConfigCopy()->LipstickColor, "LipstickColorPlum01");
    // A copy of the outfit keeps its strengths unset.
    EXPECT_FALSE(human->GetActiveOutfitCopy()->LipstickStrength());
}

TEST_F(HumanWearTest, StyleRatingsRoundAsTheirTablesSay) {
    // Tier-one items rate 1 without an ownership record: a matching set of three sums to 3.
    EXPECT_EQ(
        Human::GetTwoPieceRating(ItemProp::STYLES::BASIC, "TShirt01Black", "Jeans01Blue", "LowTopSneakers01Black"), 1);
    // An unknown id must not make the rating fail; it adds nothing to the sum.
    EXPECT_EQ(Human::GetTwoPieceRating(ItemProp::STYLES::FORMAL, "TShirt01Black", "Jeans01Blue", "NoSuchShoes"), 0);
    EXPECT_EQ(Human::GetOnePieceRating(ItemProp::STYLES::TRENDY, "Dress01Red", "NoSuchShoes"), 1); // 2/3 rounds up
}

TEST_F(HumanWearTest, DressedCharactersOnBothBodies) {
    struct Look {
        bool male;
        const char *top, *bottom, *onePiece, *shoes, *hat, *hair, *glasses, *beard;
    };
    // Three feminine looks come first, then three masculine ones. The second and the last name a
    // one piece as well as a top and a bottom, so the record has to keep all three names at once.
    const Look LOOKS[6] = {
        {false, "Hoodie01Purple", "Skirt01Check", "OnePieceNone", "KneeBoots01Brown", "HatNone", "LongHair01",
         "GlassesNone", "FacialHairNone"},
        {false, "TShirt01Black", "Jeans01Blue", "MaxiDress01Floral", "HighHeels01Red", "SunHat01Cream", "BunHair01",
         "GlassesNone", "FacialHairNone"},
        {false, "Shirt01White", "PencilSkirt01Navy", "OnePieceNone", "Flats01Black", "HatNone", "CurlyHair01",
         "Glasses01Gold", "FacialHairNone"},
        {true, "Jacket01Navy", "Trousers01Grey", "OnePieceNone", "AnkleBoots01Brown", "HatNone", "ShortHair02",
         "Glasses01Black", "FullBeard01"},
        {true, "Hoodie01Black", "Shorts01Cream", "OnePieceNone", "HighTopSneakers01Red", "Cap01Red", "BuzzCut01",
         "GlassesNone", "Stubble01"},
        {true, "TShirt01Black", "Jeans01Blue", "Suit01Navy", "LowTopSneakers01White", "HatNone", "CoilyHair01",
         "GlassesNone", "ShortBeard01"},
    };
    auto light = Object::Create("Sun");
    light->SetEulerAngles({35, 160, 0});
    light->AddComponent<gfx::Light>();
    gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::Fxaa);
    for (int i = 0; i < 6; ++i) {
        const Look& l = LOOKS[i];
        Vec3 at(float(i) * 3, 0, 0);
        // The look is written into the record while the character is being built, so this covers
        // dressing from a whole record and not through the single setters.
        auto human = Build(
            "Look" + std::to_string(i),
            [&](HumanConfig& c) {
                c.Top = l.top, c.Bottom = l.bottom, c.OnePiece = l.onePiece, c.Shoes = l.shoes;
                c.Hat = l.hat, c.Hair = l.hair, c.Glasses = l.glasses, c.FacialHair = l.beard;
                c.SkinTone = i % 2 ? "SkintoneBrown" : "SkintoneLight";
            },
            l.male, at);
        ASSERT_TRUE(human);
        // This reads the record, not the renderer, so it also holds for the looks whose one piece
        // replaces the top.
        EXPECT_EQ(human->GetActiveConfigRef()->Top, l.top);
        Body(i, 6, at);
    }
    Frames(3);
    // The sheet is saved for people to look at and is not compared with anything here. What can
    // fail the test is a character that was not built, a wrong top in the record or a logged
    // error.
    Save(gfx::Graphics::ReadScreen(), "HumanWearSheet.png");
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(HumanWearTest, ABodyAndHeadOfTheOtherGenderRedressInTheirForm) {
    auto look = [](HumanConfig& c) {
        c.Hair = "LongHair01";
        c.Glasses = "Glasses01Gold";
    };
    auto man = Build("Bo", look, true); // what the same clothes look like built masculine
    auto human = Build("Ana", look);
    ASSERT_TRUE(man && human);
    using Part = Ref<gfx::SkinnedMeshRenderer> Human::*;
    const Part CLOTHES[3] = {&Human::myTopMeshRenderer, &Human::myBottomMeshRenderer, &Human::myShoeMeshRenderer};
    // Returns a copy of the vertices, so a list taken now stays as it was when the renderer gets
    // another mesh. No renderer or no mesh gives an empty list.
    auto positions = [](const Ref<gfx::SkinnedMeshRenderer>& r) {
        return r && r->SharedMesh() ? r->SharedMesh()->positions : std::vector<Vec3>{};
    };
    // Hair and glasses are compared by mesh pointer, clothes by their vertices. Both helpers need
    // the object to be worn, as they do not check for it.
    auto hairOf = [](const Human& h) {
        auto r = h.myHairObject->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
        return r ? r->SharedMesh() : nullptr;
    };
    auto glassesOf = [](const Human& h) {
        auto r = h.myGlassesObject->GetComponentInChildren<gfx::MeshRenderer>(true);
        return r ? r->GetMesh() : nullptr;
    };
    std::vector<Vec3> feminine[3];
    for (int i = 0; i < 3; ++i) {
        feminine[i] = positions((*human).*CLOTHES[i]);
        // The two forms have to differ to begin with. If they were equal, the comparisons after
        // the change of body would hold without any redressing.
        ASSERT_NE(feminine[i], positions((*man).*CLOTHES[i])) << i;
    }
    ASSERT_NE(hairOf(*human), hairOf(*man));

    // Only the body changes here. The clothes follow the gender of the body, hair and glasses are
    // looked at once the head has changed too.
    RunLoads(human->SetBodyShape("MaleBody01"));
    EXPECT_EQ(human->BodyShapeGender(), EHumanPartGender::Masculine);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(positions((*human).*CLOTHES[i]), positions((*man).*CLOTHES[i])) << i;
    EXPECT_FLOAT_EQ(Shape(human->myBodyMeshRenderer, "Neck_Male"), 0); // the head is still feminine

    RunLoads(human->SetHeadShape("MaleHeadShape01"));
    // Without these frames the old hair could still be counted below the head bone next to the new
    // one.
    Frames(2); // deferred destruction of the replaced hair and glasses
    EXPECT_EQ(human->HeadShapeGender(), EHumanPartGender::Masculine);
    ASSERT_TRUE(human->myHairObject && human->myGlassesObject);
    EXPECT_EQ(hairOf(*human), hairOf(*man));
    EXPECT_EQ(glassesOf(*human), glassesOf(*man));
    EXPECT_EQ(HairObjects(*human), 1);
    // The masculine neck needs body and head to be masculine: 0 with the body alone, 100 with
    // both, and 0 again once the body goes back. Body, head and top must agree, or a gap would
    // show at the collar.
    for (Part p : {&Human::myBodyMeshRenderer, &Human::myHeadMeshRenderer, &Human::myTopMeshRenderer})
        EXPECT_FLOAT_EQ(Shape((*human).*p, "Neck_Male"), 100);

    // A feminine body under the masculine head: the neck goes back, and the clothes with it.
    RunLoads(human->SetBodyShape("FemaleBody01"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(positions((*human).*CLOTHES[i]), feminine[i]) << i;
    for (Part p : {&Human::myBodyMeshRenderer, &Human::myHeadMeshRenderer, &Human::myTopMeshRenderer})
        EXPECT_FLOAT_EQ(Shape((*human).*p, "Neck_Male"), 0);
    EXPECT_EQ(human->GetActiveConfigRef()->Top, "TShirt01Black");
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(HumanWearTest, ATappedGarmentIsOnAtOnceAndHidesTheSameOnEveryWearAndBody) {
    auto man = Build("Bo", [](HumanConfig&) {}, true);
    auto curvy = Build("Cy", [](HumanConfig& c) { c.BodyShape = "FemaleBody02"; });
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(man && curvy && human);
    // Triangles covered by clothes are left out of the body's index list, so two equal lists mean
    // that the same skin is hidden. The list is returned as a copy and outlives the next change of
    // clothes.
    auto hidden = [](const Human& h) { return h.BodyMesh()->indices; };
    const auto tShirt = hidden(*human);
    // A piece never worn yet is read on the spot: the top is on within the tap.
    Task<> hoodie = human->SetTop("Hoodie01Grey");
    // Asked before RunLoads, since that would finish the task anyway and hide a top that arrives
    // late.
    EXPECT_TRUE(hoodie.IsDone());
    RunLoads(std::move(hoodie));
    EXPECT_EQ(human->GetActiveConfigRef()->Top, "Hoodie01Grey");
    // The hoodie has to hide something else than the T-shirt, or getting the T-shirt's list back
    // later would show nothing.
    ASSERT_NE(hidden(*human), tShirt);

    // Worn again, it hides what it hid before.
    Task<> again = human->SetTop("TShirt01Black");
    EXPECT_TRUE(again.IsDone());
    RunLoads(std::move(again));
    EXPECT_EQ(hidden(*human), tShirt);

    // Another body has other vertices: the same clothes hide on it what they hide on one built so.
    for (auto& [shape, built] : {std::pair{"FemaleBody02", curvy}, std::pair{"MaleBody01", man}}) {
        // Ana wears the default clothes again by now, the same as the two characters that were
        // built with these bodies from the start.
        RunLoads(human->SetBodyShape(shape));
        EXPECT_EQ(hidden(*human), hidden(*built)) << shape;
    }
    RunLoads(human->SetBodyShape("FemaleBody01"));
    // Back on the first body the list has to match exactly, so nothing hidden for the other two
    // bodies may be left over.
    EXPECT_EQ(hidden(*human), tShirt);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(HumanWearTest, PregnancyShapesTheClothesWithTheBody) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    // Pointers to the character's own renderer fields, so the checks go through whatever these
    // fields hold at that moment.
    const Ref<gfx::SkinnedMeshRenderer>* renderers[3] = {&human->myBodyMeshRenderer, &human->myTopMeshRenderer,
                                                         &human->myBottomMeshRenderer};
    std::vector<Vec3> before[3];
    for (int i = 0; i < 3; ++i) before[i] = (*renderers[i])->SharedMesh()->positions;
    human->SetPregnant(1);
    human->SetPregnant(1); // from the caches again: the bump does not grow
    for (int i = 0; i < 3; ++i) {
        const auto& after = (*renderers[i])->SharedMesh()->positions;
        ASSERT_EQ(after.size(), before[i].size());
        // Starts at 0 and keeps the largest move toward +z, the front. The lower limit shows that
        // the piece follows the belly, the upper one that the second call did not add to the
        // first.
        float forward = 0;
        for (size_t v = 0; v < after.size(); ++v) forward = std::max(forward, after[v].z - before[i][v].z);
        EXPECT_GT(forward, 0.04f) << i;
        EXPECT_LT(forward, 0.157f) << i;
    }
    human->SetPregnant(0);
    // Compared exactly: taking the bump off has to give the original vertices back. Subtracting it
    // again could leave small rounding errors and fail here.
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*renderers[i])->SharedMesh()->positions, before[i]) << i;
}

TEST_F(HumanWearTest, AClothTopFollowsTheBodyAndRestsWhileTheCharacterIsOff) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    EXPECT_FALSE(human->TopCloth()); // the plain T-shirt has no cloth
    auto capsule = Object::Create("Hips")->AddComponent<phys::CapsuleCollider>();
    // Registered before the hoodie goes on, because the new cloth is expected to receive the
    // character's capsules while it is being put on.
    human->myCapsuleColliders = {capsule};

    // A hoodie whose template carries a cloth, every vertex pinned to its skinned place.
    auto item = AssetLoader::GetItem<EquippableItem>("Hoodie01Grey");
    ASSERT_TRUE(item);
    std::shared_ptr<TemplateAsset> asset;
    std::string address = item->GetAssetAddressForGender(EHumanPartGender::Feminine);
    // The closure lives to the end of the statement, which runs the load to its end.
    RunLoads([&]() -> Task<> { asset = co_await AssetLoader::GetAssetTask<TemplateAsset>(address); }());
    ASSERT_TRUE(asset && asset->root);
    auto templateRenderer = asset->root->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    ASSERT_TRUE(templateRenderer && templateRenderer->SharedMesh());
    // The cloth is added to the loaded template, so the hoodie that the next SetTop makes from it
    // carries one too.
    auto templateCloth = templateRenderer->GetObject().AddComponent<phys::Cloth>();
    // One weight for each vertex, all 1. With nothing free to fall, a large drift later can only
    // come from the simulation working in the wrong place.
    templateCloth->SetPinWeights(std::vector<float>(templateRenderer->SharedMesh()->VertexCount(), 1.f));

    RunLoads(human->SetTop("Hoodie01Grey"));
    Ref<phys::Cloth> cloth = human->TopCloth();
    ASSERT_TRUE(cloth);
    EXPECT_TRUE(cloth->IsEnabled());
    EXPECT_EQ(cloth->capsules.size(), 1u);
    EXPECT_EQ(cloth->capsules.front(), capsule);
    // The renderer has to draw the mesh that the cloth writes, otherwise the simulation would run
    // unseen.
    EXPECT_EQ(human->myTopMeshRenderer->SharedMesh(), cloth->SimulatedMesh());
    Frames(3);
    // Pinned everywhere, the simulated hoodie is the skinned one: it sits on the body, not below it.
    const auto& out = *cloth->SimulatedMesh();
    const auto& rest = *templateRenderer->SharedMesh();
    // Has to hold before the loop, which uses one index for both meshes.
    ASSERT_EQ(out.VertexCount(), rest.VertexCount());
    float drift = 0;
    for (size_t i = 0; i < out.VertexCount(); ++i)
        drift = std::max(drift, glm::distance(out.positions[i], rest.positions[i]));
    EXPECT_LT(drift, 0.05f);

    // Switching the character off rests the cloth at once, while switching it on brings it back
    // some frames later. Both are checked, as the delay is part of the behaviour.
    human->GetObject().SetActive(false);
    EXPECT_FALSE(cloth->IsEnabled());
    human->GetObject().SetActive(true);
    EXPECT_FALSE(cloth->IsEnabled()); // not in the frame of enabling
    Frames(2);
    EXPECT_TRUE(cloth->IsEnabled());

    // Another top without cloth lets the old one go.
    Object::Destroy(templateCloth, DestroyMode::Immediate);
    // The cloth was removed from the template first, so this checks just the change to a top that
    // has none: the character must not hold on to the old one.
    RunLoads(human->SetTop("Shirt01White"));
    EXPECT_FALSE(human->TopCloth());
}

TEST_F(HumanWearTest, GlassesFollowTheSlidersThatMoveTheEyesAndTheNoseBridge) {
    auto human = Build("Ana", [](HumanConfig& c) { c.Glasses = "Glasses01Black"; });
    ASSERT_TRUE(human && human->myGlassesObject);
    // Pairs a name for the failure message with a pointer to the setter, so one loop can cover all
    // three sliders.
    struct Slider {
        const char* name;
        void (Human::*set)(float);
    };
    for (Slider s : {Slider{"eye size", &Human::SetEyeSize}, Slider{"eye forward", &Human::SetEyeForward},
                     Slider{"nose bridge", &Human::SetNoseBridgeForward}}) {
        // 1 comes before 0 so that the second step moves the frame as well: a value equal to the
        // current one would leave it where it is.
        for (float value : {1.0f, 0.0f}) {
            Vec3 before = human->myGlassesObject->LocalPosition();
            ((*human).*s.set)(value);
            Vec3 moved = human->myGlassesObject->LocalPosition();
            // Works the offset out anew. If the setter had left the glasses behind, this call
            // would move them and the two positions would differ.
            human->ApplyGlassesOffset();
            EXPECT_EQ(moved, human->myGlassesObject->LocalPosition()) << s.name << " " << value;
            EXPECT_NE(moved, before) << s.name << " " << value << " moves the frame";
        }
    }
}

TEST_F(HumanWearTest, ABeardThatCannotBeHadKeepsTheOneWorn) {
    auto human = Build(
        "Bo",
        [](HumanConfig& c) {
            c.FacialHair = "FullBeard01";
            c.FacialHairColor = "FacialHairColorBlack";
        },
        true);
    ASSERT_TRUE(human);
    auto& c = *human->GetActiveConfigRef();
    auto& renderer = *human->myFacialHairMeshRenderer;
    // Mesh, material and skin texture are kept from before the failing loads, so the checks can
    // tell a beard left alone from one that was half replaced.
    const gfx::MeshPtr mesh = renderer.SharedMesh();
    const gfx::MaterialPtr material = renderer.GetMaterial();
    const auto skin = human->myHumanVirtualTexture->FacialHairSkinTexture();
    ASSERT_TRUE(mesh && material && skin);

    auto broken = AssetLoader::GetItem<FacialHairItem>("ShortBeard01");
    auto stubbleless = AssetLoader::GetItem<FacialHairItem>("Stubble01");
    ASSERT_TRUE(broken && stubbleless);
    // The edits go to the catalogue's own items, which SetFacialHair looks up by the same names.
    // One loses its model, the other only the texture that is drawn on the skin.
    broken->AssetAddressMale = "NoSuchBeardModel";
    stubbleless->MaleFacialHairSkinTextureAddress = "NoSuchStubble";
    RunLoads(human->SetFacialHair("ShortBeard01", "FacialHairColorBrown", true));
    EXPECT_EQ(Logged("[Human] [SetFacialHair] failed to get mesh asset (human: Bo mesh address: NoSuchBeardModel)"), 1);
    EXPECT_EQ(c.FacialHair, "ShortBeard01") << "the record names what was asked for";
    EXPECT_EQ(renderer.SharedMesh(), mesh);
    EXPECT_EQ(renderer.GetMaterial(), material);
    EXPECT_EQ(human->myHumanVirtualTexture->FacialHairSkinTexture(), skin);
    EXPECT_EQ(c.FacialHairColor, "FacialHairColorBlack");

    // The stubble is read after the model: a missing one is reported and stops the colour.
    RunLoads(human->SetFacialHair("Stubble01", "FacialHairColorBrown", true));
    EXPECT_EQ(Logged("[Human] [SetFacialHair] failed to get texture asset (human: Bo texture address: NoSuchStubble)"),
              1);
    // Here the model did load, so the mesh is the new one, while skin texture and colour stay with
    // the old beard. The order of the steps decides how far a failed change gets.
    EXPECT_NE(renderer.SharedMesh(), mesh);
    EXPECT_EQ(human->myHumanVirtualTexture->FacialHairSkinTexture(), skin);
    EXPECT_EQ(c.FacialHairColor, "FacialHairColorBlack");

    // Clears the character's field, not the component itself. The call must give up before it
    // writes the record, unlike the two failures above.
    human->myFacialHairMeshRenderer = {};
    RunLoads(human->SetFacialHair("FullBeard01", "", false));
    EXPECT_EQ(Logged("[Human] [SetFacialHair] Facial hair mesh renderer is missing (human: Bo)"), 1);
    EXPECT_EQ(c.FacialHair, "Stubble01") << "nothing changes without the renderer";
}

TEST_F(HumanWearTest, OutfitsAreHandedOutAsCopies) {
    auto human = Build("Lover01", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    auto copy = human->GetOutfit(Human::CACHED_OUTFIT);
    ASSERT_TRUE(copy);
    // Changes the copy only. The next line asks for the outfit again and must still find the
    // default top.
    copy->SetTop("Hoodie01Grey");
    EXPECT_EQ(human->GetOutfit(Human::CACHED_OUTFIT)->Top(), "TShirt01Black") << "the registered outfit is untouched";
    // An unknown id gives an empty result and one line in the log, so callers have to check what
    // they get.
    EXPECT_FALSE(human->GetOutfit("nope"));
    EXPECT_EQ(Logged("[Human] [GetCopyOfOutfit] outfit 'nope' was never added"), 1);
}

TEST_F(HumanWearTest, AddedBonesKeepTheGarmentsBoneOrder) {
    auto human = Build("Ana", [](HumanConfig&) {});
    ASSERT_TRUE(human);
    // The body's bone list must not be empty, since the garment's bones are matched against it.
    const auto& body = human->myBodyMeshRenderer->Bones();
    ASSERT_FALSE(body.empty());
    Ref<Object> hips = Utils::FindChild(human->GetObject(), "ORG-Hips");
    ASSERT_TRUE(hips);
    // A garment's own skeleton: the hips it shares with the body, a tail the body lacks, and a bone
    // under a parent that neither has.
    auto garment = Object::Create("Garment");
    auto gHips = Object::Create("ORG-Hips", garment);
    auto tail = Object::Create("Tail", gHips);
    auto tip = Object::Create("TailTip", tail);
    auto nowhere = Object::Create("Nowhere", gHips);
    auto stray = Object::Create("Stray", nowhere);
    // The hips match by name. The tail is new and goes below them, the tip goes below the new
    // tail. The stray's parent is neither in the body nor in this list, so the search climbs on to
    // the hips.
    auto [bones, added] = human->AddNewBones({gHips, tail, tip, stray});
    ASSERT_EQ(bones.size(), 4u) << "one bone per garment bone, or every later index slips";
    EXPECT_EQ(bones[0], hips);
    ASSERT_TRUE(bones[1] && bones[2]);
    EXPECT_EQ(bones[1]->Name(), "Tail");
    EXPECT_EQ(bones[1]->ParentRef(), hips);
    EXPECT_EQ(bones[2]->ParentRef(), bones[1]);
    EXPECT_EQ(bones[3], hips) << "an unmatched bone follows its nearest matched ancestor";
    // Just the tail and its tip are new objects. The hips were there already, and the stray was
    // mapped to them without making a bone.
    EXPECT_EQ(added.size(), 2u);

    // The game's garments are made for the body's skeleton and carry no bone list: they keep the body's.
    const std::string address = AssetLoader::GetItem<EquippableItem>("Dress01Red")->AssetAddressFemale;
    auto dress = AssetLoader::GetAssetNow<TemplateAsset>(address);
    ASSERT_TRUE(dress && *dress);
    auto top = (*dress)->root->GetComponentInChildren<Top>(true);
    ASSERT_TRUE(top);
    // The flag sends the dress down the path for additional bones. It is set on the shared
    // template, so it is put back right after the dress has been worn.
    top->myHasAdditionalBones = true;
    RunLoads(human->SetOnePiece("Dress01Red"));
    top->myHasAdditionalBones = false;
    // With no bone list of its own, the dress must end up with the whole list of the body and not
    // with an empty one.
    EXPECT_EQ(human->myTopMeshRenderer->Bones(), human->myBodyMeshRenderer->Bones());
}

TEST_F(HumanWearTest, AColliderTrimsTheTrianglesItCovers) {
    auto o = Object::Create("Skirt");
    auto renderer = o->AddComponent<gfx::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<gfx::Mesh>();
    // Two triangles side by side; the box covers one vertex of the second only.
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    mesh->SetSubMeshIndices(0, {0, 1, 2, 3, 4, 5});
    renderer->SetSharedMesh(mesh);
    // The skirt is moved while its vertices stay local, so the test fails if the two spaces are
    // mixed up: the vertex at x = 3 lies at 13 in the world, right where the box is.
    o->SetPosition({10, 0, 0});
    auto box = Object::Create("Box");
    box->SetPosition({13, 0, 0});
    auto collider = box->AddComponent<phys::BoxCollider>();
    // Reaches 0.25 to each side, from 12.75 to 13.25 along x. The nearest other corners lie at x =
    // 12, well outside.
    collider->SetSize(Vec3(0.5f));
    auto hiding = o->AddComponent<MeshHiding>();
    hiding->clothingCollider = collider;
    hiding->skinnedMeshRenderer = renderer;
    // The collider and the renderer are assigned before the first frame, in which the component
    // does its trimming.
    Frames(1);
    // One covered corner is enough to drop the whole triangle 3, 4, 5; the first one keeps its
    // indices.
    EXPECT_EQ(renderer->SharedMesh()->SubMeshIndices(0), (std::vector<uint32_t>{0, 1, 2}));
    // The renderer gets a trimmed mesh of its own. Cutting the shared one would leave holes in
    // every other object that uses it.
    EXPECT_EQ(mesh->SubMeshIndices(0).size(), 6u) << "the mesh asset stays whole";
}
