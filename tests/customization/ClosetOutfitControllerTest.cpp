/*
 * Drives the closet's outfit controller through loading, previewing, committing, cancelling and
 * switching outfits, on a real player and catalogue. Each test loads the three saved outfits and
 * then compares two records: what the player wears, read through Worn, and what the outfits hold,
 * read through Saved or Item. A preview may change only the first until it is applied. The
 * controller runs one operation at a time, so the tests finish each one with RunLoads or
 * WaitUntilIdle before they check or go on, except where the overlap itself is tested.
 */
#include "ClosetFixture.h"

#include "character/items/ClothingItem.h"
#include "customization/CustomizationTypes.h"
#include "engine/io/Resources.h"
#include "engine/ui/UiTypes.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/MenusTypes.h"

namespace {

class ClosetOutfitControllerTest : public ClosetTest {
protected:
    void SetUp() override {
        ClosetTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // player would be built with no character files.
        if (IsSkipped()) return;
        ASSERT_TRUE(MakePlayer());
        // Building the player may log as well. Clearing the log here makes the counts from Logged
        // and Errors cover the test alone.
        myLog.clear();
    }
    /// Every slot of the three saved outfits, to tell whether anything reached them.
    std::vector<std::string> Saved() const {
        // The list holds copies, 18 strings in a fixed order of outfit and slot, so a snapshot
        // keeps its values when the outfits change later. It needs the outfits loaded first.
        std::vector<std::string> all;
        for (int i = 0; i < 3; ++i) {
            auto& o = *myController->Item(i);
            for (auto* s : {&o.Top(), &o.Bottom(), &o.OnePiece(), &o.Shoes(), &o.Hat(), &o.Glasses()})
                all.push_back(*s);
        }
        return all;
    }
};

} // namespace

TEST_F(ClosetOutfitControllerTest, AFirstLoadRepairsTheNewOutfitsAndWearsTheSelectedOne) {
    LoadOutfits();
    for (int i = 0; i < 3; ++i) {
        auto& outfit = myController->Item(i);
        ASSERT_TRUE(outfit);
        EXPECT_EQ(outfit->ArchiveId(), "Outfit_" + std::to_string(i));
        EXPECT_FALSE(outfit->HasNoChange()) << i;
        // The repaired slot holds what the player was wearing when the outfits were loaded, here
        // the top set by MakePlayer.
        EXPECT_EQ(outfit->Top(), "TShirt01Black");
    }
    EXPECT_EQ(myController->OutfitNum(), 0);
    ASSERT_TRUE(myPlayer->ActiveOutfit());
    EXPECT_EQ(myPlayer->ActiveOutfit()->ArchiveId(), "Outfit_0");
    EXPECT_FALSE(myController->Busy());

    // The selection wraps both ways and the preference follows.
    for (auto [previous, expected] : {std::pair{true, 2}, {false, 0}, {false, 1}}) {
        // Starting from outfit 0, previous wraps to 2, next wraps back to 0, and another next
        // moves to 1.
        if (previous) myController->SelectPreviousOutfit();
        else myController->SelectNextOutfit();
        RunLoads(myController->WaitUntilIdle());
        EXPECT_EQ(myController->OutfitNum(), expected);
        // The default of -1 keeps a missing preference from passing as outfit 0.
        EXPECT_EQ(io::Prefs::GetInt(ClosetOutfitController::SELECTED_OUTFIT_KEY, -1), expected);
    }
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(ClosetOutfitControllerTest, APreviewNeverReachesTheSavedOutfitAndACancelPutsItBack) {
    LoadOutfits();
    auto before = Saved();
    // A piece the player does not own cannot be one of the saved defaults by accident, so a leak
    // into the saved outfits would show. Locked may return null, which the assertion below
    // catches.
    auto top = Locked("Top");
    auto shoes = Locked("Shoes");
    ASSERT_TRUE(top && shoes);
    RunLoads(myController->PreviewItem(top, ECustomizationCategory::Top));
    // The second preview adds to the first and does not replace it: both pieces are worn
    // afterwards, and a single cancel takes both off.
    RunLoads(myController->PreviewItem(shoes, ECustomizationCategory::Shoes));
    EXPECT_TRUE(myController->IsPreviewing());
    EXPECT_EQ(Worn().Top, top->Address);
    EXPECT_EQ(Worn().Shoes, shoes->Address);
    EXPECT_TRUE(myController->IsItemEquipped(*top, ECustomizationCategory::Top));
    // Whatever saves now (a ticket arriving, a gem pack) stores the outfit as it was.
    ArchiveManager::Save(false);
    EXPECT_EQ(Saved(), before);

    RunLoads(myController->CancelPreviewItem(true));
    EXPECT_FALSE(myController->IsPreviewing());
    EXPECT_EQ(Worn().Top, "TShirt01Black");
    EXPECT_EQ(Worn().Shoes, "LowTopSneakers01Black");
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(ClosetOutfitControllerTest, AnItemInACategoryWithoutASlotChangesNothingAndNamesTheCategory) {
    ui::RegisterUiTypes();
    RegisterMenusTypes();
    RegisterCustomizationTypes(); // names the categories
    LoadOutfits();
    auto before = Saved();
    auto top = Locked("Top");
    ASSERT_TRUE(top);
    // The item is a real top and only the category is wrong. The category decides the slot, so the
    // top must not land in its natural one.
    RunLoads(myController->PreviewItem(top, ECustomizationCategory::Hair));
    EXPECT_EQ(Worn().Top, "TShirt01Black");
    EXPECT_EQ(Logged("[ClosetOutfitController] [ApplyItem] this EquippableItemWidget doesn't have a valid category "
                     "set! (Hair)"),
              1);
    // Cancelling after the refused item must not write anything into the saved outfits either.
    RunLoads(myController->CancelPreviewItem(true));
    EXPECT_EQ(Saved(), before);
}

TEST_F(ClosetOutfitControllerTest, WearingCommitsThePreviewToTheSelectedOutfitOnly) {
    LoadOutfits();
    auto dress = Locked("OnePiece");
    ASSERT_TRUE(dress);
    RunLoads(myController->PreviewItem(dress, ECustomizationCategory::OnePiece));
    int applied = 0;
    myController->OnPreviewOutfitApplied.Add([&] { ++applied; });
    // The commit is complete when this call returns, so the checks below follow without running
    // any loads.
    myController->ApplyPreviewOutfit();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(myController->Item(0)->OnePiece(), dress->Address);
    // The dress goes into outfit 0, the selected one, and its neighbour keeps the empty piece.
    EXPECT_EQ(myController->Item(1)->OnePiece(), "OnePieceNone");
    // Stored at once, not only when the closet closes: a kill now keeps the piece on.
    EXPECT_EQ(io::Prefs::GetString("Outfit_0onepiece"), dress->Address);
    EXPECT_TRUE(myController->IsItemEquipped(*dress, ECustomizationCategory::OnePiece));
    EXPECT_FALSE(myController->IsItemEquipped(*ItemOf("TShirt01Black"), ECustomizationCategory::Top));

    // A top takes the one piece off again.
    RunLoads(myController->PreviewItem(ItemOf("TShirt01Black"), ECustomizationCategory::Top));
    // This reads the worn outfit because the saved one still holds the dress until the new preview
    // is applied.
    EXPECT_EQ(myController->WornOutfit()->OnePiece(), "OnePieceNone");
    EXPECT_TRUE(myController->IsItemEquipped(*ItemOf("TShirt01Black"), ECustomizationCategory::Top));

    // Nothing to commit: the error and no event.
    RunLoads(myController->CancelPreviewItem(true));
    // The cancel has dropped the preview, so this call logs its error and leaves the count at 1.
    myController->ApplyPreviewOutfit();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Logged("[ClosetOutfitController] [ApplyPreviewOutfit] there was no cached outfit"), 1);
}

TEST_F(ClosetOutfitControllerTest, ChangingTheSelectionDropsThePreviewOfTheOldOutfit) {
    LoadOutfits();
    auto before = Saved();
    RunLoads(myController->PreviewItem(ItemOf("GlassesNone"), ECustomizationCategory::Glasses));
    RunLoads(myController->PreviewItem(Locked("Hat"), ECustomizationCategory::Hat));
    // The switch happens with pieces previewed in two slots and no cancel before it, so the
    // controller has to drop them on its own.
    myController->SelectNextOutfit();
    RunLoads(myController->WaitUntilIdle());
    EXPECT_FALSE(myController->IsPreviewing());
    // A cancel after the switch has nothing left to write into the new outfit.
    RunLoads(myController->CancelPreviewItem(true));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(myController->OutfitNum(), 1);
}

TEST_F(ClosetOutfitControllerTest, OverlappingOperationsAreRefusedAndIdleCanBeAwaited) {
    LoadOutfits();
    auto top = Locked("Top");
    // A store that answers a frame late keeps the first preview under way while the others come.
    AssetLoader::SetResourceSource([](std::string path, std::type_index type) -> Task<std::shared_ptr<void>> {
        // Waiting one frame suspends the first preview in the middle of its load. Without it the
        // preview could finish within the call, and nothing would overlap.
        co_await NextFrame{};
        co_return io::Resources::LoadErased(type, path);
    });
    struct Restore {
        // The destructor restores the source even when an assertion leaves the test early.
        // Otherwise the late source, which is shared, would stay in place for the tests that
        // follow.
        ~Restore() { AssetLoader::SetResourceSource({}); }
    } restore;
    // The task is kept and not passed to RunLoads. The call already starts the work, as the busy
    // check on the next line shows.
    Task<> first = myController->PreviewItem(top, ECustomizationCategory::Top);
    ASSERT_TRUE(myController->Busy());
    // A refused call ends at once with its log line, and it neither queues nor disturbs the
    // preview under way.
    RunLoads(myController->PreviewItem(Locked("Shoes"), ECustomizationCategory::Shoes));
    RunLoads(myController->CancelPreviewItem(true));
    EXPECT_EQ(Logged("[ClosetOutfitController] [PreviewItem] Busy == true, this should not have been called!"), 1);
    EXPECT_EQ(Logged("[ClosetOutfitController] [CancelPreviewItem] Busy == true"), 1);
    RunLoads(myController->WaitUntilIdle());
    RunLoads(std::move(first));
    EXPECT_FALSE(myController->Busy());
    EXPECT_EQ(Worn().Top, top->Address);
    EXPECT_EQ(Worn().Shoes, "LowTopSneakers01Black");
}

TEST_F(ClosetOutfitControllerTest, TheSceneOutfitIsWhatTheCharacterReallyWore) {
    LoadOutfits();
    // This is a copy, taken before the scene changes the clothes, to compare with once the
    // closet's outfit is worn again.
    const std::string closetHat = myController->Outfit()->Hat();
    // A scene outfit leaves the hat at "NoChange"; the record says what is on the head.
    RunLoads(myPlayer->SetHat("Cap01Navy", false));
    auto scene = std::make_shared<OutfitArchive>();
    scene->Init("Scene_Outfit", true);
    scene->SetTop("Hoodie01Grey");
    RunLoads(myPlayer->ApplyOutfit(scene));
    // The caching has to come before the selection below, which puts the saved outfit on and so
    // replaces the clothes it should remember.
    myController->CacheSceneOutfit();
    ASSERT_TRUE(myController->SceneOutfit());
    EXPECT_EQ(myController->SceneOutfit()->ArchiveId(), "Scene_Outfit");
    EXPECT_EQ(myController->SceneOutfit()->Hat(), "Cap01Navy");
    EXPECT_EQ(myController->SceneOutfit()->Top(), "Hoodie01Grey");

    // In the closet the saved outfit is worn, then Back puts the scene's clothes and hat on again.
    RunLoads(myController->SetOutfitSelection(0));
    EXPECT_EQ(Worn().Hat, closetHat);
    // The preview is left open on purpose: putting the scene outfit back must also end it and
    // return the shoes, which the scene never set.
    RunLoads(myController->PreviewItem(Locked("Shoes"), ECustomizationCategory::Shoes));
    RunLoads(myController->ApplyCachedSceneOutfit());
    EXPECT_FALSE(myController->IsPreviewing());
    EXPECT_EQ(Worn().Hat, "Cap01Navy");
    EXPECT_EQ(Worn().Top, "Hoodie01Grey");
    EXPECT_EQ(Worn().Shoes, "LowTopSneakers01Black");
}

TEST_F(ClosetOutfitControllerTest, AStoredSelectionOutsideTheThreeIsALoggedFailure) {
    // The preference is set before the load, which reads it. Valid selections are 0 to 2.
    io::Prefs::SetInt(ClosetOutfitController::SELECTED_OUTFIT_KEY, 7);
    LoadOutfits();
    EXPECT_EQ(Logged("[ClosetOutfitController] [LoadGlobalOutfits] something exceptional happened!"), 1);
    // The stored number is kept as it was and not clamped. The failure still releases the busy
    // state, and the three outfits remain available.
    EXPECT_EQ(myController->OutfitNum(), 7);
    EXPECT_FALSE(myController->Busy());
    EXPECT_TRUE(myController->Item(2));
}
