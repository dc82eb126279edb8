/*
 * Checks how the outfit, make-up and copy-look components write a character's look while a story
 * graph runs. Each test adds components to the first node, sets their fields, and then either runs
 * the graph or calls the preview setters directly. Results are read from the component's own
 * Outfit() archive and from the character, where the same archive is registered under "local".
 * Fields and archive must stay in step, and deleting the node must take the "local" outfit off
 * again.
 */
#include "StagingFixture.h"

#include "foundation/archives/OutfitArchive.h"
#include "sceneplayer/staging/SubplotLookNodeComponents.h"

#include <tuple>

namespace {

class LookTest : public StagingTest {};

} // namespace

TEST_F(LookTest, AnOutfitWritesOnlyTheSlotsItNamesAndLetsTheNodeGoOnceApplied) {
    auto dress = myFirst->GetObject().AddComponent<SubplotOutfitNodeComponent>();
    dress->myHumanId = "Mira";
    dress->myTopId = "TShirt01Black";
    dress->myOnePieceId = ""; // an empty field keeps what she wears
    // The timer ends well inside the 0.5 s played below, so the graph reaches the second node only
    // if the outfit component does not hold the first one.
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
    // Looks the archive up through the character as well, which shows that it was registered with
    // her and not merely built inside the component.
    auto registered = mySubhuman->GetHuman("Mira")->GetOutfit("local");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Top(), "TShirt01Black");
}

TEST_F(LookTest, MakeUpKeepsTheClothesAndSetsEveryStrength) {
    auto makeup = myFirst->GetObject().AddComponent<SubplotMakeupNodeComponent>();
    makeup->myHumanId = "Player";
    makeup->myLipstickId = "Lipstick01";
    makeup->myLipstickStrength = 0.8f;
    makeup->myEyeshadowId = "EyeshadowNoChange"; // as the scripts write a kind they leave alone
    myTimer->duration = 0.1f;
    // Copied before Start, so the comparison further down would notice if applying the make-up
    // changed the player's own blush.
    std::string blush = mySubhuman->GetPlayer()->GetActiveConfigCopy()->Blush;
    Start();
    Play(0.5);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    ASSERT_TRUE(makeup->Outfit());
    const OutfitArchive& outfit = *makeup->Outfit();
    EXPECT_EQ(outfit.Lipstick(), "Lipstick01");
    EXPECT_EQ(outfit.LipstickStrength(), 0.8f);
    // No blush strength was set above, so 0.5 is the component's own default. It is written even
    // though the blush address is empty.
    EXPECT_EQ(outfit.BlushStrength(), 0.5f);
    EXPECT_EQ(outfit.Eyeshadow(), "EyeshadowNoChange");
    // An empty field is an empty address, no longer the no-change one; the character keeps her blush.
    EXPECT_EQ(outfit.Blush(), "");
    EXPECT_EQ(outfit.BlushColor(), "");
    EXPECT_EQ(mySubhuman->GetPlayer()->GetActiveConfigCopy()->Blush, blush);
    EXPECT_EQ(outfit.Top(), "TopNoChange");
    EXPECT_EQ(outfit.Glasses(), "GlassesNoChange");
}

TEST_F(LookTest, ACharacterWhoIsNotInTheSceneHoldsNoNode) {
    // Three ways to miss a character: an unknown id, an empty id, and a copy whose source exists
    // but whose destination does not. Each component logs its message once, which makes the three
    // counted at the end, and none of them may keep the node from finishing.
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

TEST_F(LookTest, PreviewsDressOneSlotAtATimeAndARealTopOrBottomTakesTheOnePieceOff) {
    auto dress = myFirst->GetObject().AddComponent<SubplotOutfitNodeComponent>();
    dress->myHumanId = "Mira";
    dress->myShoesId = "Boots01";
    Ref<Human> mira = mySubhuman->GetHuman("Mira");
    // Start was not called, so this setter has to work without a running node. It takes the shoes
    // from the fields, which is why Boots01 shows up although only the one piece was set here.
    dress->SetOnePiece("Mira", "Dress02"); // the outfit is built from the fields first
    Play(0.1);
    ASSERT_TRUE(dress->Outfit());
    // This reference is kept across the setters below. The later expectations see new values
    // because the setters write into the same archive instead of replacing it.
    const OutfitArchive& outfit = *dress->Outfit();
    EXPECT_EQ(outfit.Shoes(), "Boots01");
    EXPECT_EQ(outfit.OnePiece(), "Dress02");
    EXPECT_EQ(mira->ActiveOutfit(), dress->Outfit()); // applied under "local"
    dress->SetBottom("Mira", "BottomNoChange");       // no real piece: the one piece stays
    EXPECT_EQ(outfit.OnePiece(), "Dress02");
    dress->SetTop("Mira", "TShirt01Black");
    EXPECT_EQ(outfit.Top(), "TShirt01Black");
    EXPECT_EQ(outfit.OnePiece(), "OnePieceNone");
    // The field follows the archive, so an outfit built from the fields later would not bring the
    // dress back.
    EXPECT_EQ(dress->myOnePieceId, "OnePieceNone");
    // Puts the dress back on, so that the bottom is tested by itself: Jeans01 has to remove it
    // without help from the earlier top.
    dress->SetOnePiece("Mira", "Dress02");
    dress->SetBottom("Mira", "Jeans01");
    EXPECT_EQ(outfit.OnePiece(), "OnePieceNone");
    dress->SetShoes("Mira", "Heels01");
    dress->SetGlasses("Mira", "Glasses01");
    dress->SetHat("Ghost", "Cap01"); // no such character: nothing is written
    dress->SetHat("Mira", "Beret01");
    EXPECT_EQ(std::tuple(outfit.Bottom(), outfit.Shoes(), outfit.Glasses(), outfit.Hat()),
              std::tuple("Jeans01", "Heels01", "Glasses01", "Beret01"));

    // The make-up goes to the player and the outfit to Mira, so two "local" outfits exist at once,
    // one on each character.
    auto makeup = myFirst->GetObject().AddComponent<SubplotMakeupNodeComponent>();
    makeup->myHumanId = "Player";
    makeup->SetEyelashes("Player", "Eyelashes02", "EyelashColorBrown");
    // The four strengths, 0.2, 0.4, 0.6 and 0.8, all differ, so a value written to the wrong kind
    // of make-up would fail the comparisons below.
    makeup->SetBlush("Player", "Blush01", "BlushColorPink2", 0.2f);
    makeup->SetEyeshadow("Player", "Eyeshadow03", "EyeshadowColorBlue", 0.4f);
    makeup->SetEyeliner("Player", "Eyeliner01", "EyelinerColorBlack", 0.6f);
    makeup->SetLipstick("Player", "Lipstick02", "LipstickColorRed03", 0.8f);
    Play(0.1);
    ASSERT_TRUE(makeup->Outfit());
    const OutfitArchive& look = *makeup->Outfit();
    EXPECT_EQ(std::tuple(look.Eyelashes(), look.EyelashColor()), std::tuple("Eyelashes02", "EyelashColorBrown"));
    EXPECT_EQ(std::tuple(look.Blush(), look.BlushColor(), look.BlushStrength()),
              std::tuple("Blush01", "BlushColorPink2", std::optional(0.2f)));
    EXPECT_EQ(std::tuple(look.Eyeshadow(), look.EyeshadowColor(), look.EyeshadowStrength()),
              std::tuple("Eyeshadow03", "EyeshadowColorBlue", std::optional(0.4f)));
    EXPECT_EQ(std::tuple(look.Eyeliner(), look.EyelinerColor(), look.EyelinerStrength()),
              std::tuple("Eyeliner01", "EyelinerColorBlack", std::optional(0.6f)));
    EXPECT_EQ(std::tuple(look.Lipstick(), look.LipstickColor(), look.LipstickStrength()),
              std::tuple("Lipstick02", "LipstickColorRed03", std::optional(0.8f)));
    EXPECT_EQ(look.Top(), "TopNoChange");
    EXPECT_EQ(mySubhuman->GetPlayer()->ActiveOutfit(), makeup->Outfit());

    // Removing the node gives both their own clothes and faces back.
    myGraph->DeleteNode(myFirst);
    // Both characters are checked only after some frames have run, since nothing here needs the
    // outfits to be gone within the DeleteNode call itself.
    Play(0.1);
    EXPECT_FALSE(mira->GetOutfit("local"));
    EXPECT_FALSE(mySubhuman->GetPlayer()->GetOutfit("local"));
}
