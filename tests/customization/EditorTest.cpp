// The appearance editor and its panels on a real character: what it borrows and gives back, what
// the sections and make-up widgets write, and the story context's own outfit.
#include "CustomizationFixture.h"
#include "customization/appearance/AppearanceSections.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/animation/Animator.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/archives/OutfitArchive.h"
#include "menus/Menu.h"

namespace {

// Holds the opened menu with its navigation and offers short ways to its panels, the saved outfits
// and the animator's place. The references are set by OpenEditor, so Panel can't be used before
// it.
class EditorTest : public CustomizationTest {
protected:
    Ref<Object> myMenuObject;
    Ref<CharacterMenu> myMenu;
    Ref<CustomizationNavigation> myNav;

    void OpenEditor(CharacterMenu::OpenData data, Menu::OnClose onClose = {}) {
        myMenuObject = Templates::Instantiate("CharacterMenu");
        myMenu = myMenuObject->GetComponent<CharacterMenu>();
        myNav = myMenuObject->GetComponentInChildren<CustomizationNavigation>(true);
        // Straight to the screen: the menu stack is a service that lives once per program.
        myMenu->MenuBegin(data, std::move(onClose));
        // The editor takes the character some frames after it opens. The wait ends after 200
        // frames, about 6.7 seconds of engine time, without failing, so a test that needs the
        // character checks HasTakenHuman itself; the last test counts on the wait running out.
        for (int i = 0; i < 200 && !myMenu->HasTakenHuman(); ++i) Frames(1);
        Frames(3);
    }
    template <typename T>
    Ref<T> Panel() const {
        return myMenuObject->GetComponentInChildren<T>(true);
    }
    std::shared_ptr<OutfitArchive> Saved(int i) const {
        // The result can be null, which is how the first test finds out whether an outfit exists.
        return ArchiveManager::GetArchive<OutfitArchive>("Outfit_" + std::to_string(i), false);
    }
    /// Where the character's animator object stands below the character.
    static Vec3 AnimatorPlace(const Ref<Human>& human) {
        // The search has to reach inactive objects too, because this is also called for a
        // character that was put away.
        return human->GetObject().GetComponentInChildren<anim::Animator>(true)->GetObject().LocalPosition();
    }
};

} // namespace

TEST_F(EditorTest, FromTheMainMenuItEditsTheSavedPlayerAndGivesTheCharacterBackWhereItStood) {
    Ref<Human> player = MakePlayer();
    // A place off the origin and a turn of 30 degrees let the checks after closing tell a true
    // return from a plain reset to zero.
    player->GetObject().SetPositionAndRotation({3, 0, 1}, math::Euler({0, 30, 0}));
    OpenEditor({CharacterMenu::eOpenContext::MainMenu, "Player"});
    ASSERT_TRUE(myMenu->HasTakenHuman());
    EXPECT_TRUE(ArchiveManager::GetArchive<HumanConfig>("Player")->IsPlayer);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Saved(i)) << i;
    EXPECT_FALSE(myMenu->myFlowBar->ActiveSelf());
    EXPECT_TRUE(myMenu->myPlayerNavigationElementObject->ActiveSelf());
    // While borrowed, the character stands at x = -100 and its animator 0.05 along the local z
    // axis; both must be undone on closing.
    EXPECT_NEAR(glm::distance(player->GetObject().Position(), Vec3(-100, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(AnimatorPlace(player), Vec3(0, 0, 0.05f)), 0, 1e-6);
    EXPECT_TRUE(player->GetObject().ActiveSelf());

    // The outfits were loaded before the make-up rows were made: the lipstick row is full and marked.
    myNav->SelectCategory(ECustomizationCategory::Lipstick, false);
    Frames(3);
    auto lipstick = Panel<LipstickWidget>();
    ASSERT_TRUE(lipstick);
    EXPECT_EQ(Logged("selected outfit is null"), 0);
    // With at least two choices in the row, the last one is not also the first.
    ASSERT_GE(lipstick->Rows()[0].elements.size(), 2u);
    // Kept to show that a choice is written to outfit 0 alone and doesn't spill into its
    // neighbour.
    std::string before1 = Saved(1)->Lipstick();
    // This is a reference into the row's own list and is used again after the frames below, so the
    // row must not be rebuilt in between.
    auto& choice = lipstick->Rows()[0].elements.back();
    choice->GetComponent<HumanFeatureElement>()->OnButtonClicked();
    Frames(2);
    std::string chosen = choice->GetComponent<HumanFeatureElement>()->Item()->Address;
    EXPECT_EQ(Saved(0)->Lipstick(), chosen);
    EXPECT_EQ(Saved(1)->Lipstick(), before1);
    // The choice has to reach the live character as well as the saved outfit.
    EXPECT_EQ(player->GetActiveConfigRef()->Lipstick, chosen);

    myMenu->MenuEnd();
    Frames(2);
    // Closing restores place and turn, yet leaves the character inactive and the shared record
    // empty, so the next user has to activate it again.
    EXPECT_NEAR(glm::distance(player->GetObject().Position(), Vec3(3, 0, 1)), 0, 1e-4);
    EXPECT_NEAR(player->GetObject().EulerAngles().y, 30, 0.01);
    EXPECT_EQ(AnimatorPlace(player), Vec3(0));
    EXPECT_FALSE(player->GetObject().ActiveSelf());
    EXPECT_FALSE(CustomizationAssets::HumanConfig()->Value());
}

TEST_F(EditorTest, ACharacterAlreadyPutAwayGetsItsAnimatorBack) {
    // The hub puts the player away before it lets the animator go.
    Ref<Human> player = MakePlayer();
    PreviewPlacement::MoveAnimatorForward(player);
    // The order matters here: the animator is moved while the character is active and reset once
    // it is inactive, so the reset must find it below an inactive object.
    player->GetObject().SetActive(false);
    PreviewPlacement::ResetAnimator(player);
    EXPECT_EQ(AnimatorPlace(player), Vec3(0));
}

TEST_F(EditorTest, SlidersPassTheirValueAndReadTheRecordAgainOnEveryShow) {
    Ref<Human> player = MakePlayer();
    OpenEditor({CharacterMenu::eOpenContext::MainMenu, "Player"});
    auto skin = Panel<SkinSection>();
    ASSERT_TRUE(skin && skin->GetObject().ActiveInHierarchy());
    auto record = player->GetActiveConfigRef();
    // Equal starting values make a lost channel easy to see. The record goes from (0.3, 0.3, 0.3)
    // to (0.7, 0.3, 0.3) with the R slider, then to (0.7, -0.4, 0.3) with G. A section that wrote
    // back an old copy would lose the 0.7.
    record->PropSkinColorBalance({0.3f, 0.3f, 0.3f});
    skin->mySkinColorBalanceRSlider->SetValue(0.7f);
    skin->mySkinColorBalanceGSlider->SetValue(-0.4f);
    // G after R keeps the new R and the record's B.
    EXPECT_NEAR(record->SkinColorBalance.x, 0.7f, 1e-5);
    EXPECT_NEAR(record->SkinColorBalance.y, -0.4f, 1e-5);
    EXPECT_NEAR(record->SkinColorBalance.z, 0.3f, 1e-5);

    // Another character's values arrive while the section is hidden: showing it again reads them.
    myNav->SelectCategory(ECustomizationCategory::Eyes, false);
    // These values go straight to the record and not through the sliders, so the sliders can match
    // them only if the section reads the record when it is shown again.
    record->PropWrinklesEyes(0.9f);
    record->PropSkinColorBalance({-1, 0, 1});
    myNav->SelectCategory(ECustomizationCategory::Skin, false);
    EXPECT_FLOAT_EQ(skin->myWrinklesEyesSlider->Value(), 0.9f);
    EXPECT_FLOAT_EQ(skin->mySkinColorBalanceRSlider->Value(), -1);

    auto eyes = Panel<EyeSection>();
    myNav->SelectCategory(ECustomizationCategory::Eyes, false);
    // The opposite direction on another section: moving the slider writes to the same record.
    eyes->myEyeSizeSlider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(record->EyeSize, 0.2f);
}

TEST_F(EditorTest, ThePlayerPageCleansTheNameAndKeepsOnePronounChip) {
    Ref<Human> player = MakePlayer();
    OpenEditor({CharacterMenu::eOpenContext::MainMenu, "Player"});
    myNav->SelectCategory(ECustomizationCategory::Player, false);
    auto page = Panel<PlayerSection>();
    ASSERT_TRUE(page);
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Forbidden characters go first and the cut to 12 comes after. "Ann-Marie O'Neil!" loses the
    // apostrophe and the exclamation mark, then keeps "Ann-Marie ON"; cutting first would leave
    // only "Ann-Marie O". Dots, spaces and hyphens stay. The limit counts letters, not bytes: "Zoë
    // Ångström" is 12 characters but 15 bytes in UTF-8.
    for (Case c : {Case{"Ann-Marie O'Neil!", "Ann-Marie ON"}, Case{"Abcdefghijklmn", "Abcdefghijkl"},
                   Case{"J. R. Smith", "J. R. Smith"}, Case{"Zoë Ångström-Ü", "Zoë Ångström"}}) {
        page->myNameInputField->SetText(c.typed);
        EXPECT_EQ(page->myNameInputField->GetText(), c.kept) << c.typed;
        EXPECT_EQ(player->GetName(), c.kept) << c.typed;
    }
    // Two chips are pressed in turn, so the second press has to clear the first as well as set the
    // pronoun.
    page->mySheHerPronounToggle->Button()->Press();
    page->myHeHimPronounToggle->Button()->Press();
    EXPECT_EQ(player->Pronoun(), EPronoun::Male);
    EXPECT_TRUE(page->myHeHimPronounToggle->IsSelected());
    EXPECT_FALSE(page->mySheHerPronounToggle->IsSelected());
    EXPECT_FALSE(page->myTheyThemPronounToggle->IsSelected());
}

TEST_F(EditorTest, InAStoryTheMakeUpGoesIntoTheCharactersOwnOutfitNotThePlayersSavedOnes) {
    Ref<Human> player = MakePlayer();
    // The three saved outfits are filled from the player first, so there is real content that a
    // stray write would change.
    for (int i = 0; i < 3; ++i) {
        auto outfit = ArchiveManager::GetArchive<OutfitArchive>("Outfit_" + std::to_string(i));
        player->GetActiveConfigRef()->CopyToOutfit(outfit.get());
    }
    CustomizationAssets::OutfitController()->SetBusy(false);
    auto lover = std::make_shared<HumanConfig>();
    lover->Init("Lover01");
    lover->IsLover = true;
    // A known top on the character lets the test show later that choosing make-up leaves the
    // clothes alone.
    lover->PropTop("Shirt01White");
    mySubhuman->AddHumanConfig(lover);
    Run(mySubhuman->InstantiateHumans());
    Ref<Human> loverHuman = mySubhuman->GetHuman("Lover01");
    ASSERT_TRUE(loverHuman);
    std::vector<std::string> saved;
    // Lipstick and top are joined into one string per outfit, so a change to either shows up in a
    // single comparison.
    for (int i = 0; i < 3; ++i) saved.push_back(Saved(i)->Lipstick() + Saved(i)->Top());

    // The callback writes to this local by reference, so it has to outlive the open menu. It stays
    // empty until the menu reports its close.
    std::any result;
    OpenEditor({CharacterMenu::eOpenContext::Book, "Lover01"}, [&](const std::any& r) { result = r; });
    // The story context turns the main menu's layout round: the flow bar is shown, the player
    // page's button is hidden and the container's lower edge is raised or lowered to the book
    // offset.
    EXPECT_TRUE(myMenu->myFlowBar->ActiveSelf());
    EXPECT_FALSE(myMenu->myPlayerNavigationElementObject->ActiveSelf());
    EXPECT_FLOAT_EQ(myMenu->myContainerObject->OffsetMin().y, CharacterMenu::BOOK_BOTTOM_OFFSET);
    myNav->SelectCategory(ECustomizationCategory::Lipstick, false);
    Frames(2);
    auto lipstick = Panel<LipstickWidget>();
    auto& choice = lipstick->Rows()[0].elements.back();
    choice->GetComponent<HumanFeatureElement>()->OnButtonClicked();
    Frames(2);
    std::string chosen = choice->GetComponent<HumanFeatureElement>()->Item()->Address;
    EXPECT_EQ(loverHuman->GetActiveConfigRef()->Lipstick, chosen);
    EXPECT_EQ(loverHuman->GetActiveConfigRef()->Top, "Shirt01White");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Saved(i)->Lipstick() + Saved(i)->Top(), saved[size_t(i)]) << i;

    // The button picks Continue as the close reason, and the result is looked at only after
    // MenuEnd. The any_cast needs exactly CloseData and throws for any other type.
    myMenu->myFlowContinueButton->Press();
    myMenu->MenuEnd();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::any_cast<CharacterMenu::CloseData>(result).closeContext, CharacterMenu::eCloseContext::Continue);
}

TEST_F(EditorTest, ClosedWhileWaitingForTheCharacterItTakesNothingLater) {
    // The record is added but no character is built, so OpenEditor runs through all its frames
    // with nothing to take.
    MakePlayer(false);
    OpenEditor({CharacterMenu::eOpenContext::MainMenu, "Player"});
    EXPECT_FALSE(myMenu->HasTakenHuman());
    myMenu->MenuEnd();
    // The character appears only after the menu was closed. A wait that was still alive would take
    // it during the next five frames and move it to x = -100, so the check for the origin below
    // would fail.
    Run(mySubhuman->InstantiateHumans());
    Frames(5);
    Ref<Human> player = mySubhuman->GetHuman("Player");
    ASSERT_TRUE(player);
    EXPECT_FALSE(myMenu->HasTakenHuman());
    EXPECT_FALSE(myMenuObject->ActiveSelf());
    EXPECT_NEAR(glm::distance(player->GetObject().Position(), Vec3(0)), 0, 1e-4);

    // A missing id is refused at once.
    myMenu->MenuBegin(CharacterMenu::OpenData{CharacterMenu::eOpenContext::MainMenu, ""}, {});
    // No frame runs between the call and this check, so the refusal must be logged inside
    // MenuBegin itself, and exactly once.
    EXPECT_EQ(Logged("CharacterMenu requires a valid human id!"), 1);
}
