#include "StagingFixture.h"

#include "foundation/archives/OutfitArchive.h"
#include "sceneplayer/staging/SubplotLookNodeComponents.h"

namespace {

class LookTest : public StagingTest {};

} // namespace

TEST_F(LookTest, AnOutfitWritesOnlyTheSlotsItNamesAndLetsTheNodeGoOnceApplied) {
    auto dress = myFirst->GetObject().AddComponent<SubplotOutfitNodeComponent>();
    dress->myHumanId = "Mira";
    dress->myTopId = "TShirt01Black";
    dress->myOnePieceId = ""; // an empty field keeps what she wears
    myTimer->duration = 0.1f;
    Start();
    Play(0.5);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    ASSERT_TRUE(dress->Outfit());
    const OutfitArchive& outfit = *dress->Outfit();
    EXPECT_EQ(outfit.ArchiveId(), "local");
    EXPECT_EQ(outfit.Top(), "TShirt01Black");
    EXPECT_EQ(outfit.OnePiece(), "OnePieceNoChange");
    EXPECT_EQ(outfit.Bottom(), "BottomNoChange");
    EXPECT_EQ(outfit.Lipstick(), "LipstickNoChange"); // the make-up stays
    auto registered = mySubhuman->GetHuman("Mira")->GetOutfit("local");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Top(), "TShirt01Black");
}

TEST_F(LookTest, MakeUpKeepsTheClothesAndSetsEveryStrength) {
    auto makeup = myFirst->GetObject().AddComponent<SubplotMakeupNodeComponent>();
    makeup->myHumanId = "Player";
    makeup->myLipstickId = "Lipstick01";
    makeup->myLipstickStrength = 0.8f;
    myTimer->duration = 0.1f;
    Start();
    Play(0.5);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    ASSERT_TRUE(makeup->Outfit());
    const OutfitArchive& outfit = *makeup->Outfit();
    EXPECT_EQ(outfit.Lipstick(), "Lipstick01");
    EXPECT_EQ(outfit.LipstickStrength(), 0.8f);
    EXPECT_EQ(outfit.BlushStrength(), 0.5f);
    EXPECT_EQ(outfit.Blush(), "BlushNoChange");
    EXPECT_EQ(outfit.Top(), "TopNoChange");
    EXPECT_EQ(outfit.Glasses(), "GlassesNoChange");
}

TEST_F(LookTest, ACharacterWhoIsNotInTheSceneHoldsNoNode) {
    auto makeup = myFirst->GetObject().AddComponent<SubplotMakeupNodeComponent>();
    makeup->myHumanId = "Nobody";
    auto dress = myFirst->GetObject().AddComponent<SubplotOutfitNodeComponent>();
    dress->myHumanId = "";
    auto copy = myFirst->GetObject().AddComponent<SubplotCopyLookNodeComponent>();
    copy->mySrcHumanId = "Player";
    copy->myDstHumanId = "Ghost";
    myTimer->duration = 0.1f;
    Start();
    Play(0.3);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    EXPECT_FALSE(dress->Outfit()); // nothing was built or remembered
    EXPECT_EQ(Logged("there is no character"), 3);
}
