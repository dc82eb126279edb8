#pragma once
// The hair and make-up panels of the appearance editor. HairWidget and FacialHairWidget edit the
// character like the sections do: a style row and a colour row whose choices go to its setters. The
// five make-up widgets edit the outfit being worn (make-up travels with outfits): they write its slot
// and re-apply it to the character. In the main menu that outfit is the closet's selected one; in a
// story the editor hands them an unregistered copy made from the edited character's own record, so
// that a love interest's make-up never touches the player's saved outfits.

#include "character/human/HumanAsset.h"
#include "customization/appearance/AppearanceRow.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "menus/AudioManager.h"

class ClosetOutfitController;

/// Shares the outfit that the make-up widgets edit when it is not the closet's selected one.
class OutfitAsset : public ValueHolderAsset<std::shared_ptr<OutfitArchive>> {};

/// HairWidget and FacialHairWidget: a style row and a colour row, rebuilt each time they show.
class HairWidgetBase : public Component {
public:
    Ref<ui::ScrollRect> myStyleScrollView;
    Ref<ui::ScrollRect> myColorScrollView;
    Ref<HumanFeatureElement> myElementTemplate;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<HumanConfigAsset> myHumanConfig;
    ClipPtr myPressedClip;

    static void Describe(Type<HairWidgetBase>& type);
    void OnEnable() override;
    void OnDisable() override;
    const std::vector<AppearanceRow>& Rows() const { return myRows; }

protected:
    virtual const char* ClassName() const = 0;
    virtual void BuildRows() = 0;
    bool CheckHolders(const char* method) const;
    AppearanceRow& AddRow(const char* populate, const char* label, Ref<ui::ScrollRect> scroll,
                          AppearanceRow::Order order, const char* emptyWarning, std::string HumanConfig::* field,
                          std::function<void(Human&, const std::string&)> set);
    std::vector<AppearanceRow> myRows;
};

class HairWidget : public HairWidgetBase {
public:
    void Awake() override;

protected:
    const char* ClassName() const override { return "HairWidget"; }
    void BuildRows() override;
};

class FacialHairWidget : public HairWidgetBase {
public:
    void OnEnable() override;

protected:
    const char* ClassName() const override { return "FacialHairWidget"; }
    void BuildRows() override;
};

/// The five make-up widgets: a style row, a colour row and (but for the lashes) a strength slider.
class MakeupWidget : public Component {
public:
    Ref<ui::ScrollRect> myStyleScrollView;
    Ref<Object> myStyleElementContainer;
    Ref<ui::ScrollRect> myColorScrollView;
    Ref<Object> myColorElementContainer;
    Ref<ui::Slider> myStrengthSlider;
    Ref<HumanFeatureElement> myFeatureTemplate;
    Ref<ColorElement> myColorTemplate;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<ClosetOutfitController> myOutfit;
    /// When it holds an outfit, the widgets edit that one instead of the closet's selected outfit.
    std::shared_ptr<OutfitAsset> myEditedOutfit;

    static void Describe(Type<MakeupWidget>& type);
    void Awake() override;
    void OnEnable() override;

    /// The outfit that choices are written into now.
    std::shared_ptr<OutfitArchive> EditedOutfit() const;
    const std::vector<AppearanceRow>& Rows() const { return myRows; }

protected:
    /// One kind of make-up: its labels, slots and strength, and its log texts.
    struct Kind {
        const char* className;
        const char* populateStyle;
        const char* styleLabel;
        const char* populateColor;
        const char* colorLabel;
        bool colorSwatches;
        const std::string& (OutfitArchive::*style)() const;
        void (OutfitArchive::*setStyle)(std::string);
        const std::string& (OutfitArchive::*color)() const;
        void (OutfitArchive::*setColor)(std::string);
        std::optional<float> (OutfitArchive::*strength)() const; // none for the lashes
        void (OutfitArchive::*setStrength)(std::optional<float>);
        const char* styleWarning;
        const char* colorWarning;
        bool reportUnmatchedColor;
    };
    virtual const Kind& GetKind() const = 0;

private:
    void Write(void (OutfitArchive::*set)(std::string), const std::string& address);
    void ApplyToHuman();
    std::vector<AppearanceRow> myRows;
    AppearanceSlider myStrength;
    bool myReady = false;
};

class LipstickWidget : public MakeupWidget {
protected:
    const Kind& GetKind() const override;
};
class EyelinerWidget : public MakeupWidget {
public:
    static constexpr const char* EYELINER_ITEM_LABEL = "Eyeliner";
    static constexpr const char* EYELINER_COLOR_ITEM_LABEL = "EyelinerColor";

protected:
    const Kind& GetKind() const override;
};
class EyeshadowWidget : public MakeupWidget {
public:
    static constexpr const char* EYESHADOW_ITEM_LABEL = "Eyeshadow";
    static constexpr const char* EYESHADOW_COLOR_ITEM_LABEL = "EyeshadowColor";

protected:
    const Kind& GetKind() const override;
};
class BlushWidget : public MakeupWidget {
public:
    static constexpr const char* BLUSH_ITEM_LABEL = "Blush";
    static constexpr const char* BLUSH_COLOR_ITEM_LABEL = "BlushColor";

protected:
    const Kind& GetKind() const override;
};
class EyelashesWidget : public MakeupWidget {
public:
    static constexpr const char* EYELASHES_ITEM_LABEL = "Eyelashes";
    static constexpr const char* EYELASH_COLOR_ITEM_LABEL = "EyelashColor";

protected:
    const Kind& GetKind() const override;
};
