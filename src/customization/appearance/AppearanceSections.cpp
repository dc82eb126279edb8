/*
 * Wires the character's record and the preview human to on-screen controls. Each list section's
 * BuildRows creates rows, which offer catalogue features for one text field of the record, and
 * sliders, which drive one number. Both get a closure that reads the record and a closure that
 * passes a choice to the human. Awake builds and binds, OnEnable populates the rows and re-reads
 * the sliders, and OnDisable clears the rows. The closures look up the human and the record on
 * every call, so they follow a change of character without being rebuilt. The player's page has no
 * rows and handles its own field and toggles.
 */
#include "customization/appearance/AppearanceSections.h"

#include "character/human/Human.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "foundation/utils/Utils.h"

using Filter = AppearanceRow::Filter;

// ---------------------------------------------------------------- the shared pattern

void AppearanceSection::Describe(Type<AppearanceSection>& type) {
    // Registers only the fields that the list sections share; each section's own Describe lists
    // just the fields it adds.
    type.Streamed("myElementTemplate", &AppearanceSection::myElementTemplate)
        .Streamed("myHuman", &AppearanceSection::myHuman)
        .Streamed("myHumanConfig", &AppearanceSection::myHumanConfig);
}

// An unset holder and a holder without a human both come back as a null Ref, so callers need a
// single test.
Ref<Human> AppearanceSection::PreviewHuman() const { return myHuman ? myHuman->Value() : Ref<Human>(); }

// Returns a reference, so the fallback must be static: a local one would be destroyed before the
// caller could read it. The closures in this file copy one field out at once and do not keep the
// reference.
const HumanConfig& AppearanceSection::Record() const {
    static const HumanConfig fallback;
    return myHumanConfig && myHumanConfig->Value() ? *myHumanConfig->Value() : fallback;
}

// Rows and sliders are built before the human is looked for, so a section without one still has
// rows for OnEnable to populate. Only the binding of the sliders depends on the human.
void AppearanceSection::Awake() {
    // The lists capture this section, so they are made here and never copied from a template.
    myRows.clear();
    // BuildRows only appends, so without both clears a second run would leave every row and slider
    // in the lists twice.
    mySliders.clear();
    BuildRows();
    if (!PreviewHuman()) {
        Log::Error(ClassName(), "Awake", "preview human is null");
        return;
    }
    // Binding waits until BuildRows has given each entry its slider, read and write.
    for (auto& slider : mySliders) slider.Bind();
}

// Rows are populated even when there is no human, with Feminine standing in for the head shape's
// gender. The sliders are left as they are in that case.
void AppearanceSection::OnEnable() {
    Ref<Human> human = PreviewHuman();
    EHumanPartGender gender = human ? human->HeadShapeGender() : EHumanPartGender::Feminine;
    for (auto& row : myRows) row.Populate(*this, ClassName(), gender);
    // The editor may now edit another character than when the section was made.
    if (human)
        for (auto& slider : mySliders) slider.Read();
}

// The entries of myRows stay, closures included, so the next OnEnable can populate them again
// without another BuildRows.
void AppearanceSection::OnDisable() {
    for (auto& row : myRows) row.Clear();
}

// The returned reference points into myRows, a vector, so the next AddRow may move the rows and
// leave it dangling. Finish any extra settings on a row before adding another, as EyebrowSection
// does with brows.
AppearanceRow& AppearanceSection::AddRow(const char* populate, const char* label, Filter filter,
                                         Ref<ui::ScrollRect> scroll, const char* emptyWarning, bool reset,
                                         std::string HumanConfig::* field,
                                         std::function<void(Human&, const std::string&)> set) {
    // The row starts default-constructed. Settings without a parameter here, such as container,
    // unmatched and feminineIcons, keep their defaults unless the caller changes them on the
    // returned row.
    AppearanceRow& row = myRows.emplace_back();
    row.populate = populate;
    row.label = label;
    row.filter = filter;
    row.scroll = std::move(scroll);
    row.emptyWarning = emptyWarning;
    row.reset = reset;
    // Taken once, when the row is built: a later change of myElementTemplate does not reach rows
    // that already exist.
    row.featureTemplate = myElementTemplate;
    // The member pointer picks the field and Record() picks the character at call time. The lambda
    // returns by value, so the row gets its own copy of the string.
    row.current = [this, field] { return Record().*field; };
    // The setter is skipped when there is no human, but the pressed sound still plays, since
    // PlayPressed stands outside the test.
    row.apply = [this, set = std::move(set)](const std::string& address) {
        if (Ref<Human> human = PreviewHuman()) set(*human, address);
        PlayPressed();
    };
    return row;
}

// The slider counterpart of AddRow, for a single float field. It returns nothing because no caller
// has more to set; a slider that needs other closures is added to mySliders directly, as
// SkinSection does for the colour balance.
void AppearanceSection::AddSlider(Ref<ui::Slider> slider, float HumanConfig::* field,
                                  std::function<void(Human&, float)> set) {
    AppearanceSlider& s = mySliders.emplace_back();
    s.slider = std::move(slider);
    s.read = [this, field] { return Record().*field; };
    // Without a human the new value is dropped; nothing here writes the record directly.
    s.write = [this, set = std::move(set)](float value) {
        if (Ref<Human> human = PreviewHuman()) set(*human, value);
    };
}

namespace {

/// A float setter of the character as a slider's write function.
template <typename... B>
std::function<void(Human&, float)> Call(void (Human::*setter)(float, B...), B... more) {
    // Binds the setter's trailing arguments now and leaves the float for later:
    // Call(&Human::SetWrinklesEyes, true) called with 0.4 runs human.SetWrinklesEyes(0.4, true).
    // They must be spelled out even if the setter has defaults, because default arguments are not
    // part of a member pointer's type. B is deduced from both the setter and the values, so their
    // types must match exactly.
    return [setter, more...](Human& human, float value) { (human.*setter)(value, more...); };
}
// For setters that take the float alone. The template with an empty pack would fit too, but
// overload resolution prefers the non-template function.
std::function<void(Human&, float)> Call(void (Human::*setter)(float)) {
    return [setter](Human& human, float value) { (human.*setter)(value); };
}

} // namespace

// ---------------------------------------------------------------- the sections

void SkinSection::Describe(Type<SkinSection>& type) {
    type.Streamed("mySkintoneScrollView", &SkinSection::mySkintoneScrollView)
        .Streamed("mySkinColorBalanceRSlider", &SkinSection::mySkinColorBalanceRSlider)
        .Streamed("mySkinColorBalanceGSlider", &SkinSection::mySkinColorBalanceGSlider)
        .Streamed("mySkinColorBalanceBSlider", &SkinSection::mySkinColorBalanceBSlider)
        .Streamed("myFrecklesScrollView", &SkinSection::myFrecklesScrollView)
        .Streamed("myWrinklesEyesSlider", &SkinSection::myWrinklesEyesSlider)
        .Streamed("myWrinklesCheeksSlider", &SkinSection::myWrinklesCheeksSlider)
        .Streamed("myWrinklesForeheadSlider", &SkinSection::myWrinklesForeheadSlider)
        .Streamed("myWrinklesLipsSlider", &SkinSection::myWrinklesLipsSlider);
}

// The colour balance sliders are built by hand because AddSlider binds a whole float field, while
// these three share one Vec3. The wrinkle sliders fit AddSlider, with Call supplying the setters'
// second argument.
void SkinSection::BuildRows() {
    // The object returned by the setter is detached at once and no handle is kept, so the row has
    // no way to wait for it.
    AddRow("PopulateSkintoneElements", "Skintone", Filter::Hidden, mySkintoneScrollView,
           "didn't find any skintone items!", true, &HumanConfig::SkinTone,
           [](Human& h, const std::string& a) { h.SetSkinTone(a, true).Detach(); });
    // Unlike the skin tones, the freckles are listed with no filter. Head shapes and body shapes
    // do the same; the other rows in these sections use Filter::Hidden.
    AddRow("PopulateFreckleElements", "Freckles", Filter::None, myFrecklesScrollView, "didn't find any freckle items!",
           true, &HumanConfig::Freckles, [](Human& h, const std::string& a) { h.SetFreckles(a, true).Detach(); });
    // Each balance slider changes one component and reads the other two from the record at that moment.
    for (int axis = 0; axis < 3; ++axis) {
        // The reference is used only within this pass, before the next emplace_back can move the
        // vector's entries.
        AppearanceSlider& s = mySliders.emplace_back();
        s.slider = axis == 0   ? mySkinColorBalanceRSlider
                   : axis == 1 ? mySkinColorBalanceGSlider
                               : mySkinColorBalanceBSlider;
        // axis is captured by value, so each slider keeps its own 0, 1 or 2. A reference to the
        // loop variable would dangle once the loop ends.
        s.read = [this, axis] { return Record().SkinColorBalance[axis]; };
        s.write = [this, axis](float value) {
            Ref<Human> human = PreviewHuman();
            if (!human) return;
            // Works on a copy and leaves the change to the setter. With a balance of (0.1, 0.2,
            // 0.3), moving the G slider to 0.5 has axis 1 and sends (0.1, 0.5, 0.3). Starting from
            // an empty vector instead would wipe the other two components.
            Vec3 balance = Record().SkinColorBalance;
            balance[axis] = value;
            human->SetSkinColorBalance(balance, true);
        };
    }
    AddSlider(myWrinklesEyesSlider, &HumanConfig::WrinklesEyes, Call(&Human::SetWrinklesEyes, true));
    AddSlider(myWrinklesCheeksSlider, &HumanConfig::WrinklesCheeks, Call(&Human::SetWrinklesCheeks, true));
    AddSlider(myWrinklesForeheadSlider, &HumanConfig::WrinklesForehead, Call(&Human::SetWrinklesForehead, true));
    AddSlider(myWrinklesLipsSlider, &HumanConfig::WrinklesLips, Call(&Human::SetWrinklesLips, true));
}

void HeadSection::Describe(Type<HeadSection>& type) {
    type.Streamed("myHeadShapeScrollView", &HeadSection::myHeadShapeScrollView)
        .Streamed("myHeadShapeElementContainer", &HeadSection::myHeadShapeElementContainer)
        .Streamed("myHeadSizeSlider", &HeadSection::myHeadSizeSlider)
        .Streamed("myFaceVolumeSlider", &HeadSection::myFaceVolumeSlider)
        .Streamed("myCheekSizeSlider", &HeadSection::myCheekSizeSlider)
        .Streamed("myCheekHeightSlider", &HeadSection::myCheekHeightSlider);
}

void HeadSection::BuildRows() {
    // The container is set on the row that AddRow returns, in the same statement, so no reference
    // outlives it.
    AddRow("PopulateHeadShapeElements", "HeadShape", Filter::None, myHeadShapeScrollView,
           "didn't find any head shape items!", true, &HumanConfig::HeadShape,
           [](Human& h, const std::string& a) { h.SetHeadShape(a, "", true, true).Detach(); })
        .container = myHeadShapeElementContainer;
    AddSlider(myHeadSizeSlider, &HumanConfig::HeadSize, Call(&Human::SetHeadSize));
    // The names differ here: the face volume slider reads and writes the record's Chubbiness.
    AddSlider(myFaceVolumeSlider, &HumanConfig::Chubbiness, Call(&Human::SetChubbiness));
    AddSlider(myCheekSizeSlider, &HumanConfig::CheekSize, Call(&Human::SetCheekSize));
    AddSlider(myCheekHeightSlider, &HumanConfig::CheekHeight, Call(&Human::SetCheekHeight));
}

void EyeSection::Describe(Type<EyeSection>& type) {
    type.Streamed("myEyeShapeScrollView", &EyeSection::myEyeShapeScrollView)
        .Streamed("myIrisColorScrollView", &EyeSection::myIrisColorScrollView)
        .Streamed("myEyeSizeSlider", &EyeSection::myEyeSizeSlider)
        .Streamed("myEyeHeightSlider", &EyeSection::myEyeHeightSlider)
        .Streamed("myEyeWidthSlider", &EyeSection::myEyeWidthSlider)
        .Streamed("myEyeForwardSlider", &EyeSection::myEyeForwardSlider);
}

// Two rows and four sliders, independent of each other: picking a shape calls only SetEyeShape and
// picking a colour only SetEyeIrisColor.
void EyeSection::BuildRows() {
    AddRow("PopulateEyeShapeElements", "EyeShape", Filter::Hidden, myEyeShapeScrollView,
           "didn't find any eye shape items!", true, &HumanConfig::EyeShape,
           [](Human& h, const std::string& a) { h.SetEyeShape(a, "", true).Detach(); });
    AddRow("PopulateIrisColorElements", "EyeColor", Filter::Hidden, myIrisColorScrollView,
           "didn't find any iris color items!", true, &HumanConfig::EyeIrisColor,
           [](Human& h, const std::string& a) { h.SetEyeIrisColor(a, true).Detach(); });
    AddSlider(myEyeSizeSlider, &HumanConfig::EyeSize, Call(&Human::SetEyeSize));
    AddSlider(myEyeHeightSlider, &HumanConfig::EyeHeight, Call(&Human::SetEyeHeight));
    AddSlider(myEyeWidthSlider, &HumanConfig::EyeWidth, Call(&Human::SetEyeWidth));
    AddSlider(myEyeForwardSlider, &HumanConfig::EyeForward, Call(&Human::SetEyeForward));
}

void EyebrowSection::Describe(Type<EyebrowSection>& type) {
    type.Streamed("myEyebrowScrollView", &EyebrowSection::myEyebrowScrollView)
        .Streamed("myEyebrowColorScrollView", &EyebrowSection::myEyebrowColorScrollView);
}

void EyebrowSection::BuildRows() {
    // brows is kept as a reference so that the two settings below can be made; it must not be used
    // after the second AddRow.
    AppearanceRow& brows = AddRow("PopulateEyebrowElements", "Eyebrows", Filter::Hidden, myEyebrowScrollView,
                                  "didn't find any eyebrow items!", true, &HumanConfig::Eyebrows,
                                  [](Human& h, const std::string& a) { h.SetEyebrows(a, true).Detach(); });
    // Of all the rows in these sections, this is the only one that changes how an unmatched
    // current value is treated.
    brows.unmatched = AppearanceRow::Unmatched::Error;
    brows.unmatchedMessage = "an equipped eyebrow was not found!";
    AddRow("PopulateEyebrowColorElements", "EyebrowColor", Filter::Hidden, myEyebrowColorScrollView,
           "didn't find any eyebrow color items!", true, &HumanConfig::EyebrowColor,
           [](Human& h, const std::string& a) { h.SetEyebrowColor(a, true).Detach(); });
}

void NoseSection::Describe(Type<NoseSection>& type) {
    type.Streamed("myNoseScrollView", &NoseSection::myNoseScrollView)
        .Streamed("myNoseHeightSlider", &NoseSection::myNoseHeightSlider)
        .Streamed("myNoseLengthSlider", &NoseSection::myNoseLengthSlider)
        .Streamed("myNoseWidthSlider", &NoseSection::myNoseWidthSlider)
        .Streamed("myNoseBridgeForwardSlider", &NoseSection::myNoseBridgeForwardSlider);
}

void NoseSection::BuildRows() {
    // SetNose is called with the address alone and its result is not detached, unlike the setters
    // of the earlier sections. SetMouth is used the same way.
    AddRow("PopulateNoseElements", "Nose", Filter::Hidden, myNoseScrollView, "didn't find any nose items!", true,
           &HumanConfig::Nose, [](Human& h, const std::string& a) { h.SetNose(a); });
    AddSlider(myNoseHeightSlider, &HumanConfig::NoseHeight, Call(&Human::SetNoseHeight));
    AddSlider(myNoseLengthSlider, &HumanConfig::NoseLength, Call(&Human::SetNoseLength));
    AddSlider(myNoseWidthSlider, &HumanConfig::NoseWidth, Call(&Human::SetNoseWidth));
    AddSlider(myNoseBridgeForwardSlider, &HumanConfig::NoseBridgeForward, Call(&Human::SetNoseBridgeForward));
}

void MouthSection::Describe(Type<MouthSection>& type) {
    type.Streamed("myMouthScrollView", &MouthSection::myMouthScrollView)
        .Streamed("myMouthSizeSlider", &MouthSection::myMouthSizeSlider)
        .Streamed("myMouthHeightSlider", &MouthSection::myMouthHeightSlider);
}

void MouthSection::BuildRows() {
    AddRow("PopulateMouthElements", "Mouth", Filter::Hidden, myMouthScrollView, "didn't find any mouth items!", true,
           &HumanConfig::Mouth, [](Human& h, const std::string& a) { h.SetMouth(a); });
    AddSlider(myMouthSizeSlider, &HumanConfig::MouthSize, Call(&Human::SetMouthSize));
    AddSlider(myMouthHeightSlider, &HumanConfig::MouthHeight, Call(&Human::SetMouthHeight));
}

void BodySection::Describe(Type<BodySection>& type) {
    type.Streamed("myBodyShapeScrollView", &BodySection::myBodyShapeScrollView)
        .Streamed("myBodyShapeElementContainer", &BodySection::myBodyShapeElementContainer)
        .Streamed("myBodyVolumeSlider", &BodySection::myBodyVolumeSlider)
        .Streamed("myBreastSizeSlider", &BodySection::myBreastSizeSlider);
}

void BodySection::BuildRows() {
    // The only row here that passes false for reset, and the only one that turns on feminineIcons.
    AppearanceRow& shapes =
        AddRow("PopulateBodyShapeElements", "BodyShape", Filter::None, myBodyShapeScrollView,
               "didn't find any body shape items!", false, &HumanConfig::BodyShape,
               [](Human& h, const std::string& a) { h.SetBodyShape(a, "", true, true, true).Detach(); });
    shapes.container = myBodyShapeElementContainer;
    shapes.feminineIcons = true;
    // The slider is named for volume, but the number behind it is the record's Weight.
    AddSlider(myBodyVolumeSlider, &HumanConfig::Weight, Call(&Human::SetWeight));
    AddSlider(myBreastSizeSlider, &HumanConfig::BreastSize, Call(&Human::SetBreastSize));
}

// ---------------------------------------------------------------- the player's page

void PlayerSection::Describe(Type<PlayerSection>& type) {
    type.Streamed("myNameInputField", &PlayerSection::myNameInputField)
        .Streamed("mySheHerPronounToggle", &PlayerSection::mySheHerPronounToggle)
        .Streamed("myHeHimPronounToggle", &PlayerSection::myHeHimPronounToggle)
        .Streamed("myTheyThemPronounToggle", &PlayerSection::myTheyThemPronounToggle)
        .Streamed("myHuman", &PlayerSection::myHuman)
        .Streamed("myHumanConfig", &PlayerSection::myHumanConfig);
}

// The handlers are added here and not in OnEnable, which runs on each show and would stack up
// another copy every time. Each control is optional: a missing one is skipped and the others still
// work.
void PlayerSection::Awake() {
    if (myNameInputField) myNameInputField->onValueChanged.Add([this](std::string text) { OnNameValueChanged(text); });
    if (mySheHerPronounToggle && mySheHerPronounToggle->Button())
        mySheHerPronounToggle->Button()->onClick.Add([this] { OnSheHerPronounButtonClicked(); });
    if (myHeHimPronounToggle && myHeHimPronounToggle->Button())
        myHeHimPronounToggle->Button()->onClick.Add([this] { OnHeHimPronounButtonClicked(); });
    if (myTheyThemPronounToggle && myTheyThemPronounToggle->Button())
        myTheyThemPronounToggle->Button()->onClick.Add([this] { OnTheyThemPronounButtonClicked(); });
    // Fills the controls straight away. This does not fire the name handler added above, since
    // ReadRecord sets the text without notifying.
    ReadRecord();
}

void PlayerSection::OnEnable() { ReadRecord(); }

// Moves data from the record to the controls only. With no record it returns early and the
// controls keep what they last showed.
void PlayerSection::ReadRecord() {
    auto config = myHumanConfig ? myHumanConfig->Value() : nullptr;
    if (!config) return;
    if (myNameInputField) myNameInputField->SetTextWithoutNotify(config->Name);
    ShowPronoun(config->Pronoun);
}

// Runs on every edit of the name field. With no human it stops before cleaning, so the typed text
// stays as it is.
void PlayerSection::OnNameValueChanged(const std::string& text) {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human) return;
    std::string clean = Utils::StringSanitiser(text, NAME_LENGTH);
    // The cleaned text goes back into the field so that it shows exactly the name being stored.
    // The silent setter matters: a notifying one would call this handler again from within itself.
    if (myNameInputField) myNameInputField->SetTextWithoutNotify(clean);
    human->SetName(clean);
}

// The toggles change only after a human has taken the pronoun, so a click with no preview human
// leaves the old selection showing.
void PlayerSection::ChoosePronoun(EPronoun pronoun) {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human) return;
    human->SetPronoun(pronoun);
    ShowPronoun(pronoun);
}

// Sets all three toggles on every call, which keeps them exclusive: Male gives false, true, false.
// A value other than these three would leave none selected.
void PlayerSection::ShowPronoun(EPronoun pronoun) {
    if (mySheHerPronounToggle) mySheHerPronounToggle->SetSelected(pronoun == EPronoun::Female);
    if (myHeHimPronounToggle) myHeHimPronounToggle->SetSelected(pronoun == EPronoun::Male);
    if (myTheyThemPronounToggle) myTheyThemPronounToggle->SetSelected(pronoun == EPronoun::Nonbinary);
}
