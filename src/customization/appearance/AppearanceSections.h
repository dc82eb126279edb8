#pragma once
// The face and body sections of the appearance editor: skin, head, eyes, eyebrows, nose, mouth, body
// and the player's name and pronoun. The seven list sections share one pattern (AppearanceSection):
// rows of catalogue features and sliders bound to the character's numbers, every choice going
// straight to the character's setters, which also write its active record. Rows are rebuilt and
// sliders re-read each time a section shows, so a reopened editor shows the character it edits now.

#include "character/human/HumanAsset.h"
#include "customization/appearance/AppearanceRow.h"
#include "customization/closet/CustomizationSection.h"
#include "foundation/archives/HumanConfig.h"

#include <memory>
#include <vector>

namespace ui {
class InputField;
}

class AppearanceSection : public CustomizationSection {
public:
    Ref<HumanFeatureElement> myElementTemplate;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<HumanConfigAsset> myHumanConfig;

    static void Describe(Type<AppearanceSection>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<AppearanceRow>& Rows() const { return myRows; }
    const std::vector<AppearanceSlider>& Sliders() const { return mySliders; }

protected:
    /// The class name that starts the section's log lines.
    virtual const char* ClassName() const = 0;
    /// Fills myRows and mySliders from the section's fields.
    virtual void BuildRows() = 0;

    Ref<Human> PreviewHuman() const;
    /// The record being edited, or a default one when none is held.
    const HumanConfig& Record() const;
    /// A row whose choice goes to the character's setter, then plays the pressed sound.
    AppearanceRow& AddRow(const char* populate, const char* label, AppearanceRow::Filter filter,
                          Ref<ui::ScrollRect> scroll, const char* emptyWarning, bool reset,
                          std::string HumanConfig::* field, std::function<void(Human&, const std::string&)> set);
    void AddSlider(Ref<ui::Slider> slider, float HumanConfig::* field, std::function<void(Human&, float)> set);

    std::vector<AppearanceRow> myRows;
    std::vector<AppearanceSlider> mySliders;
};

class SkinSection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> mySkintoneScrollView;
    Ref<ui::Slider> mySkinColorBalanceRSlider, mySkinColorBalanceGSlider, mySkinColorBalanceBSlider;
    Ref<ui::ScrollRect> myFrecklesScrollView;
    Ref<ui::Slider> myWrinklesEyesSlider, myWrinklesCheeksSlider, myWrinklesForeheadSlider, myWrinklesLipsSlider;
    static void Describe(Type<SkinSection>& type);

protected:
    const char* ClassName() const override { return "SkinSection"; }
    void BuildRows() override;
};

class HeadSection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> myHeadShapeScrollView;
    Ref<Object> myHeadShapeElementContainer;
    Ref<ui::Slider> myHeadSizeSlider, myFaceVolumeSlider, myCheekSizeSlider, myCheekHeightSlider;
    static void Describe(Type<HeadSection>& type);

protected:
    const char* ClassName() const override { return "HeadSection"; }
    void BuildRows() override;
};

class EyeSection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> myEyeShapeScrollView, myIrisColorScrollView;
    Ref<ui::Slider> myEyeSizeSlider, myEyeHeightSlider, myEyeWidthSlider, myEyeForwardSlider;
    static void Describe(Type<EyeSection>& type);

protected:
    const char* ClassName() const override { return "EyeSection"; }
    void BuildRows() override;
};

class EyebrowSection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> myEyebrowScrollView, myEyebrowColorScrollView;
    static void Describe(Type<EyebrowSection>& type);

protected:
    const char* ClassName() const override { return "EyebrowSection"; }
    void BuildRows() override;
};

class NoseSection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> myNoseScrollView;
    Ref<ui::Slider> myNoseHeightSlider, myNoseLengthSlider, myNoseWidthSlider, myNoseBridgeForwardSlider;
    static void Describe(Type<NoseSection>& type);

protected:
    const char* ClassName() const override { return "NoseSection"; }
    void BuildRows() override;
};

class MouthSection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> myMouthScrollView;
    Ref<ui::Slider> myMouthSizeSlider, myMouthHeightSlider;
    static void Describe(Type<MouthSection>& type);

protected:
    const char* ClassName() const override { return "MouthSection"; }
    void BuildRows() override;
};

class BodySection : public AppearanceSection {
public:
    Ref<ui::ScrollRect> myBodyShapeScrollView;
    Ref<Object> myBodyShapeElementContainer;
    Ref<ui::Slider> myBodyVolumeSlider, myBreastSizeSlider;
    static void Describe(Type<BodySection>& type);

protected:
    const char* ClassName() const override { return "BodySection"; }
    void BuildRows() override;
};

/// The player's name and pronoun; read again from the record each time it shows.
class PlayerSection : public CustomizationSection {
public:
    static constexpr int NAME_LENGTH = 12;

    Ref<ui::InputField> myNameInputField;
    Ref<ChipToggle> mySheHerPronounToggle, myHeHimPronounToggle, myTheyThemPronounToggle;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<HumanConfigAsset> myHumanConfig;

    static void Describe(Type<PlayerSection>& type);
    void Awake() override;
    void OnEnable() override;

    void OnNameValueChanged(const std::string& text);
    void OnSheHerPronounButtonClicked() { ChoosePronoun(EPronoun::Female); }
    void OnHeHimPronounButtonClicked() { ChoosePronoun(EPronoun::Male); }
    void OnTheyThemPronounButtonClicked() { ChoosePronoun(EPronoun::Nonbinary); }

private:
    void ChoosePronoun(EPronoun pronoun);
    void ShowPronoun(EPronoun pronoun);
    void ReadRecord();
};
