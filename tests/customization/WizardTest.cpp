// The character wizard on a real character: it waits for the character, steps round its carousel,
// keeps the chips off during a rebuild, and names the character as the player types.
#include "CustomizationFixture.h"
#include "customization/appearance/CharacterWizard.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineAnalyticsSinks.h"

namespace {

// Drives the wizard by calling MenuBegin and MenuEnd directly, without the menu stack, so a test
// that wants the closing work done calls MenuEnd itself. A press of Begin or Customize only leaves
// the result to be read from GetOnCloseObject.
class WizardTest : public CustomizationTest {
protected:
    Ref<Object> myObject;
    Ref<CharacterWizard> myWizard;

    // Returns without waiting for set-up, so a test can look at the wizard while it still waits
    // for its character. Each call makes a new instance and overwrites both fields.
    void Open(CharacterWizard::OpenData data) {
        myObject = Templates::Instantiate("CharacterWizard");
        myWizard = myObject->GetComponent<CharacterWizard>();
        myWizard->MenuBegin(data, {});
    }
    // Waits for set-up and any running rebuild, for at most 300 frames. Running out of frames is
    // not reported here, so a wizard that never gets ready shows up only in the checks that
    // follow.
    void Settle() {
        for (int i = 0; i < 300 && (!myWizard->IsSetUp() || myWizard->IsApplying()); ++i) Frames(1);
        Frames(12); // the slides
    }
    // Sets just the id and the pronoun. Tests that depend on a particular name of their own set
    // Name afterwards.
    static std::shared_ptr<HumanConfig> Record(const char* id, EPronoun pronoun) {
        auto config = std::make_shared<HumanConfig>();
        config->Init(id);
        config->Pronoun = pronoun;
        return config;
    }
    // Each comparison works both ways, so this holds only if the chip for the given pronoun is
    // selected and the other two are not. For Male the three must read false, true, false.
    bool Chips(EPronoun on) const {
        return myWizard->mySheHerPronounButton->IsSelected() == (on == EPronoun::Female) &&
               myWizard->myHeHimPronounButton->IsSelected() == (on == EPronoun::Male) &&
               myWizard->myTheyThemPronounButton->IsSelected() == (on == EPronoun::Nonbinary);
    }
};

} // namespace

TEST_F(WizardTest, ItWaitsForTheCharacterDropsEmptyRecordsAndWrapsBothWays) {
    MakePlayer(false);
    CharacterWizard::OpenData data;
    // The empty middle entry is dropped, which leaves Premade01 at index 0 and Premade05 at index
    // 1.
    data.overrideConfigs = std::vector{Record("Premade01", EPronoun::Female), std::shared_ptr<HumanConfig>(),
                                       Record("Premade05", EPronoun::Nonbinary)};
    Open(data);
    Frames(5);
    // The record is cached but the character is not built: nothing steps yet.
    EXPECT_FALSE(myWizard->IsSetUp());
    EXPECT_FALSE(myWizard->myRightButton->Interactable());
    // Calls the handler itself, since the button is disabled, to show that the handler also
    // refuses to step before set-up.
    myWizard->OnRightButtonClicked();
    EXPECT_EQ(myWizard->ConfigNum(), 0);

    Run(mySubhuman->InstantiateHumans());
    Settle();
    ASSERT_TRUE(myWizard->IsSetUp());
    ASSERT_EQ(myWizard->Carousel().size(), 2u);
    EXPECT_TRUE(Chips(EPronoun::Female));
    Ref<Human> human = mySubhuman->GetHuman("Player");
    // Set-up moves the character to x = -100. The test that closes the wizard early relies on
    // this: there the character must still be at the origin.
    EXPECT_NEAR(glm::distance(human->GetObject().Position(), Vec3(-100, 0, 0)), 0, 1e-3);
    EXPECT_TRUE(myWizard->myRightButton->Interactable());

    // Left from the first wraps to the last; during the rebuild the chips take no taps.
    myWizard->myLeftButton->Press();
    // One step left of index 0 in a carousel of two is index 1. Index and chips change with the
    // press itself, while the character's own pronoun is read only after the rebuild.
    EXPECT_EQ(myWizard->ConfigNum(), 1);
    EXPECT_TRUE(Chips(EPronoun::Nonbinary));
    EXPECT_FALSE(myWizard->mySheHerPronounButton->Button()->Interactable());
    Settle();
    EXPECT_TRUE(myWizard->mySheHerPronounButton->Button()->Interactable());
    EXPECT_EQ(human->Pronoun(), EPronoun::Nonbinary);
    myWizard->myRightButton->Press();
    EXPECT_EQ(myWizard->ConfigNum(), 0);
    Settle();

    myWizard->myHeHimPronounButton->Button()->Press();
    // A chip changes the character at once, with no rebuild to wait for.
    EXPECT_EQ(human->Pronoun(), EPronoun::Male);
    EXPECT_TRUE(Chips(EPronoun::Male));
    myWizard->myBeginButton->Press();
    auto close = std::any_cast<CharacterWizard::CloseData>(myWizard->GetOnCloseObject());
    EXPECT_EQ(close.closeContext, CharacterWizard::ECloseContext::Begin);
    ASSERT_TRUE(close.humanConfig);
    // The record at index 0 began as Female, so Male here shows that the close data carries the
    // tapped pronoun.
    EXPECT_EQ(close.humanConfig->Pronoun, EPronoun::Male);
    myWizard->MenuEnd();
    EXPECT_FALSE(human->GetObject().ActiveSelf());
}

TEST_F(WizardTest, OnlyEmptyOverridesFallBackToThePremadeCharacters) {
    MakePlayer();
    CharacterWizard::OpenData data;
    // The override list is present but holds only an empty record, so nothing usable is left and
    // the premade characters are used.
    data.overrideConfigs = std::vector<std::shared_ptr<HumanConfig>>{nullptr};
    data.initialConfig = Record("Premade03", EPronoun::Male);
    data.initialConfig->Name = "Tom";
    Open(data);
    Settle();
    ASSERT_EQ(myWizard->myPremadeHumanConfigs.size(), 6u);
    // One initial record plus six premade ones; the initial record is added to them and replaces
    // none.
    ASSERT_EQ(myWizard->Carousel().size(), 7u);
    // The initial record comes first and keeps its own name.
    EXPECT_EQ(myWizard->Carousel().front(), data.initialConfig);
    EXPECT_EQ(myWizard->myNameInputField->GetText(), "Tom");
    // The six premade characters cover the three pronouns.
    std::set<EPronoun> pronouns;
    for (auto& config : myWizard->myPremadeHumanConfigs) pronouns.insert(config->Pronoun);
    // The set keeps distinct values, so a size of 3 means each pronoun occurs at least once among
    // the six.
    EXPECT_EQ(pronouns.size(), 3u);
    EXPECT_EQ(myWizard->myPremadeHumanConfigs.front()->Name, "Maren");
}

TEST_F(WizardTest, ATypedNameIsCleanedAndAnEmptiedFieldTakesTheNextRecordsName) {
    Ref<Human> human = MakePlayer();
    CharacterWizard::OpenData data;
    data.overrideConfigs = std::vector{Record("Premade01", EPronoun::Female), Record("Premade02", EPronoun::Female)};
    Open(data);
    Settle();
    EXPECT_EQ(myWizard->myNameInputField->GetText(), "Maren");
    myWizard->myNameInputField->SetText("Ann-Marie O'Neil!");
    // Hyphen and space stay, the apostrophe goes, and the name ends after 12 characters. Cutting
    // before cleaning would have given "Ann-Marie O", because the apostrophe is the twelfth
    // character typed.
    EXPECT_EQ(myWizard->myNameInputField->GetText(), "Ann-Marie ON");
    EXPECT_EQ(human->GetName(), "Ann-Marie ON");
    myWizard->myRightButton->Press();
    Settle();
    EXPECT_EQ(human->GetName(), "Ann-Marie ON");
    myWizard->myNameInputField->SetText("");
    // The earlier press went from index 0 to 1, so this one wraps to 0 and the emptied field takes
    // the name of Premade01.
    myWizard->myRightButton->Press();
    Settle();
    EXPECT_EQ(myWizard->myNameInputField->GetText(), "Maren");
}

TEST_F(WizardTest, ALoverGetsTheirTitleNoNameFieldAndEachRecordsOwnName) {
    Ref<Human> human = MakePlayer();
    CharacterWizard::OpenData data;
    data.isPlayer = false;
    data.enableChangingName = false;
    data.enableCustomizeButton = true;
    auto lover = Record("LoverA", EPronoun::Male);
    lover->Name = "Ansel";
    data.overrideConfigs = std::vector{lover};
    Open(data);
    Settle();
    EXPECT_EQ(myWizard->myMenuTitleObject->GetComponent<ui::Text>()->GetText(), "CHOOSE THEIR APPEARANCE");
    EXPECT_FALSE(myWizard->myNameInputField->GetObject().ActiveSelf());
    EXPECT_TRUE(myWizard->myCustomizeButton->GetObject().ActiveSelf());
    // No humanId is set in the data, so the player's character stands in for the lover and takes
    // the record's name.
    EXPECT_EQ(human->GetName(), "Ansel");
    // One record: both ways apply it again.
    myWizard->myLeftButton->Press();
    EXPECT_EQ(myWizard->ConfigNum(), 0);
    Settle();
    myWizard->myCustomizeButton->Press();
    auto close = std::any_cast<CharacterWizard::CloseData>(myWizard->GetOnCloseObject());
    EXPECT_EQ(close.closeContext, CharacterWizard::ECloseContext::Customize);
}

TEST_F(WizardTest, ClosedBeforeTheCharacterStandsItLeavesTheCharacterAlone) {
    MakePlayer(false);
    Open({});
    Frames(3);
    // Closing has to end the wait for the character. Otherwise building it below would complete
    // the set-up and move it away from the origin.
    myWizard->MenuEnd();
    Run(mySubhuman->InstantiateHumans());
    Frames(10);
    Ref<Human> human = mySubhuman->GetHuman("Player");
    ASSERT_TRUE(human);
    EXPECT_FALSE(myWizard->IsSetUp());
    EXPECT_NEAR(glm::distance(human->GetObject().Position(), Vec3(0)), 0, 1e-4);
    EXPECT_EQ(Logged("[Subhuman] [CheckinHuman]"), 0);
    // Without opening data the screen stays shut.
    myWizard->MenuBegin(std::any{}, {});
    EXPECT_EQ(Logged("an opening data object is required for this menu"), 1);
}

TEST_F(WizardTest, WithNothingToEditItSaysSoAndCanStillBeLeft) {
    // No scene characters at all, then characters without the record asked for.
    for (const char* missing : {"Subhuman is null!", "CharacterWizard requires a human matching the requested Id"}) {
        SCOPED_TRACE(missing);
        myLog.clear();
        // The round without any characters must come first, because the player made here stays for
        // the rest of the test.
        if (std::string(missing) != "Subhuman is null!") MakePlayer();
        CharacterWizard::OpenData data;
        data.humanId = "Lover1";
        Open(data);
        Frames(10);
        EXPECT_EQ(Logged(std::string("[CharacterWizard] [SetupHumanThings] ") + missing), 1);
        EXPECT_FALSE(myWizard->IsSetUp());
        EXPECT_FALSE(myWizard->myRightButton->Interactable());
        ASSERT_TRUE(myWizard->myBeginButton->Interactable()) << "no way out";
        myWizard->myBeginButton->Press();
        auto close = std::any_cast<CharacterWizard::CloseData>(myWizard->GetOnCloseObject());
        EXPECT_EQ(close.closeContext, CharacterWizard::ECloseContext::Begin);
        // Begin still closes with a valid CloseData, but its record is null, so code that reads
        // the result has to allow for that.
        EXPECT_FALSE(close.humanConfig);
        // Destroyed immediately, so that this wizard is gone before the next round opens its own.
        Object::Destroy(myObject, DestroyMode::Immediate);
    }
}

TEST_F(WizardTest, TheChoiceIsLoggedWithTheCharacterTypeAndPronounAndNoBookOutsideAStory) {
    // Services live once per program; ctest runs each test in a program of its own.
    if (!OnlineAnalytics::Instance()) GTEST_SKIP() << "the analytics service has shut down in this program";
    MakePlayer();
    CharacterWizard::OpenData data;
    data.overrideConfigs = std::vector{Record("Premade05", EPronoun::Nonbinary)};
    Open(data);
    Settle();
    std::vector<std::string> sent;
    int listener = OnlineAnalyticsSink::Sent().Add([&](std::string kind, std::string name, std::string parameters) {
        if (name == "customization_choice") sent.push_back(parameters);
    });
    myWizard->myBeginButton->Press();
    // The listener holds a reference to the local vector. It is removed before the first ASSERT
    // after the press, since a failing ASSERT returns from the test and would leave the listener
    // with a dangling reference.
    OnlineAnalyticsSink::Sent().Remove(listener);
    ASSERT_FALSE(sent.empty());
    auto parameters = io::ParseJson(sent.front());
    ASSERT_TRUE(parameters);
    EXPECT_FALSE(parameters->contains("content_id"));
    EXPECT_EQ((*parameters)["character_type"], "Player");
    EXPECT_EQ((*parameters)["pronoun_choice"], "Nonbinary");
    EXPECT_EQ((*parameters)["choice"], "Begin");
    std::vector<std::string> keys;
    for (auto& [key, value] : parameters->items()) keys.push_back(key);
    ASSERT_GE(keys.size(), 3u);
    // The order counts: sorted keys would put choice before pronoun_choice, so the parsed object
    // must keep the order in which they were written. Further keys may follow these three.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
              (std::vector<std::string>{"character_type", "pronoun_choice", "choice"}));
}
