// The first-run flow's close callbacks: the chosen look becomes all three saved outfits; anything but a
// new user, or a wizard without a result, goes no further.
#include "customization/appearance/CharacterWizard.h"
#include "foundation/FoundationFixture.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "menus/MenusTypes.h"
#include "shell/app/FtueManager.h"
#include "shell/screens/account/LoginMenu.h"

namespace {

class FtueTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        RegisterMenusTypes();
    }
};

} // namespace

TEST_F(FtueTest, TheChosenLookBecomesThreeEqualOutfitsEachUnderItsOwnId) {
    // Gives slot 1 a different lipstick beforehand, so the loop's check at i = 1 fails if the flow
    // only fills in absent outfits and leaves a present one as it was.
    auto old = ArchiveManager::GetArchive<OutfitArchive>("Outfit_1");
    old->SetLipstick("LipstickOld");
    CharacterWizard::CloseData close;
    close.humanConfig = std::make_shared<HumanConfig>();
    close.humanConfig->Init("Player");
    close.humanConfig->PropTop("Shirt01White");
    close.humanConfig->PropLipstick("Lipstick02");
    FtueManager::OnCharacterWizardClosed(close);
    for (int i = 0; i < 3; ++i) {
        // With false, a missing archive comes back empty, as the next test expects for Outfit_0,
        // so a hit here shows that the flow stored the outfit and not that the lookup made it.
        auto outfit = ArchiveManager::GetArchive<OutfitArchive>("Outfit_" + std::to_string(i), false);
        ASSERT_TRUE(outfit) << i;
        EXPECT_EQ(outfit->ArchiveId(), "Outfit_" + std::to_string(i));
        EXPECT_EQ(outfit->Top(), "Shirt01White");
        EXPECT_EQ(outfit->Lipstick(), "Lipstick02");
    }
}

TEST_F(FtueTest, AnExistingUserOrAMissingResultEndsTheFlow) {
    FtueManager::OnLoginMenuClosed(LoginMenu::eResult::EXISTING_USER);
    // Has to be counted before the wizard callback below runs, because the message expected from
    // that one contains this same word.
    EXPECT_EQ(Logged("CharacterWizard"), 0);
    FtueManager::OnCharacterWizardClosed(std::any{});
    EXPECT_EQ(Logged("CharacterWizard didn't provide a valid result object"), 1);
    EXPECT_FALSE(ArchiveManager::GetArchive<OutfitArchive>("Outfit_0", false));
}
