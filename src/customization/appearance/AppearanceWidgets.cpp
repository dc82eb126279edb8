/*
 * Runs the hair and make-up pickers, which share the row type but store choices in different
 * places. Hair widgets read the character's record and send a choice to the human's setters.
 * Make-up widgets read and write an outfit, then apply that whole outfit to the human. Hair rows
 * are populated on each show and cleared on hide, while make-up rows are populated once in Awake
 * and only re-marked afterwards. One make-up class serves all kinds: each subclass returns a
 * constant table of labels, messages and accessors that Awake turns into a style row, a colour row
 * and, where there is one, a strength slider.
 */
#include "customization/appearance/AppearanceWidgets.h"

#include "character/human/Human.h"
#include "customization/closet/ClosetOutfitController.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"

using Order = AppearanceRow::Order;
using Filter = AppearanceRow::Filter;

// ---------------------------------------------------------------- hair

void HairWidgetBase::Describe(Type<HairWidgetBase>& type) {
    type.Streamed("myStyleScrollView", &HairWidgetBase::myStyleScrollView)
        .Streamed("myColorScrollView", &HairWidgetBase::myColorScrollView)
        .Streamed("myElementTemplate", &HairWidgetBase::myElementTemplate)
        .Streamed("myHuman", &HairWidgetBase::myHuman)
        .Streamed("myHumanConfig", &HairWidgetBase::myHumanConfig);
}

// Stops at the first missing holder, so when both are absent only the human is reported. The
// caller's method name goes into the log line.
bool HairWidgetBase::CheckHolders(const char* method) const {
    if (!myHuman || !myHuman->Value()) {
        Log::Error(ClassName(), method, "preview human is null");
        return false;
    }
    if (!myHumanConfig || !myHumanConfig->Value()) {
        Log::Error(ClassName(), method, "human config is null");
        return false;
    }
    return true;
}

// Every hair row uses the same filter and resets; only the order varies between styles and
// colours. The closures capture this, so the rows must not outlive the widget.
AppearanceRow& HairWidgetBase::AddRow(const char* populate, const char* label, Ref<ui::ScrollRect> scroll, Order order,
                                      const char* emptyWarning, std::string HumanConfig::* field,
                                      std::function<void(Human&, const std::string&)> set) {
    AppearanceRow& row = myRows.emplace_back();
    row.populate = populate;
    row.label = label;
    row.filter = Filter::HiddenOrNoChange;
    row.order = order;
    row.scroll = std::move(scroll);
    row.emptyWarning = emptyWarning;
    row.reset = true;
    row.featureTemplate = myElementTemplate;
    // With no record the current address is an empty string, so populating needs no separate test.
    row.current = [this, field] {
        return myHumanConfig && myHumanConfig->Value() ? (*myHumanConfig->Value()).*field : std::string();
    };
    // Human, clip and audio manager are each optional. The sound does not depend on the human, so
    // a click is heard even when there was no one to change.
    row.apply = [this, set = std::move(set)](const std::string& address) {
        if (myHuman && myHuman->Value()) set(*myHuman->Value(), address);
        if (myPressedClip)
            if (auto audio = AudioManager::Instance()) audio->Play(myPressedClip, AudioManager::eChannel::SFX, 0);
    };
    return row;
}

void HairWidgetBase::OnEnable() {
    // HairWidget has normally built its rows in Awake; this covers a widget that has none yet.
    // Without the test each show would append another pair of rows.
    if (myRows.empty()) BuildRows();
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    EHumanPartGender gender = human ? human->HeadShapeGender() : EHumanPartGender::Feminine;
    for (auto& row : myRows) row.Populate(*this, ClassName(), gender);
}

// Clears the rows' contents through Clear but leaves myRows filled, so the test in OnEnable finds
// rows and does not build them again.
void HairWidgetBase::OnDisable() {
    for (auto& row : myRows) row.Clear();
}

void HairWidget::Awake() {
    myRows.clear();
    BuildRows();
    // Called only for its log line. The result is ignored, and OnEnable can still populate the
    // rows, with Feminine as the gender if there is no human.
    CheckHolders("Awake");
}

void HairWidget::BuildRows() {
    // An empty colour keeps the character's colour, highlight and ombre: a new style never recolours.
    AddRow("PopulateHairWidgets", "Hair", myStyleScrollView, Order::Feature, "didn't find any hair items!",
           &HumanConfig::Hair, [](Human& h, const std::string& a) { h.SetHair(a, "", "", "", true).Detach(); });
    // Recolouring goes through this row alone: it passes the chosen colour to SetHairColor and
    // leaves the style out of the call.
    AddRow("PopulateColorWidgets", "HairColor", myColorScrollView, Order::Colour, "didn't find any hair color items!",
           &HumanConfig::HairColor, [](Human& h, const std::string& a) { h.SetHairColor(a, true).Detach(); });
}

// Stricter than the base: if the human or the record is missing, rows are neither built nor
// populated. The check runs again on every show, so the widget starts working once both are there.
void FacialHairWidget::OnEnable() {
    if (!CheckHolders("OnEnable")) return;
    HairWidgetBase::OnEnable();
}

void FacialHairWidget::BuildRows() {
    AddRow("PopulateFacialHairWidgets", "FacialHair", myStyleScrollView, Order::Feature,
           "didn't find any facial hair items!", &HumanConfig::FacialHair,
           [](Human& h, const std::string& a) { h.SetFacialHair(a, "", true).Detach(); });
    AddRow("PopulateColorWidgets", "FacialHairColor", myColorScrollView, Order::Colour,
           "didn't find any hair color items!", &HumanConfig::FacialHairColor,
           [](Human& h, const std::string& a) { h.SetFacialHairColor(a, true).Detach(); });
}

// ---------------------------------------------------------------- make-up

void MakeupWidget::Describe(Type<MakeupWidget>& type) {
    type.Streamed("myStyleScrollView", &MakeupWidget::myStyleScrollView)
        .Streamed("myStyleElementContainer", &MakeupWidget::myStyleElementContainer)
        .Streamed("myColorScrollView", &MakeupWidget::myColorScrollView)
        .Streamed("myColorElementContainer", &MakeupWidget::myColorElementContainer)
        .Streamed("myStrengthSlider", &MakeupWidget::myStrengthSlider)
        .Streamed("myFeatureTemplate", &MakeupWidget::myFeatureTemplate)
        .Streamed("myColorTemplate", &MakeupWidget::myColorTemplate)
        .Streamed("myHuman", &MakeupWidget::myHuman)
        .Streamed("myOutfit", &MakeupWidget::myOutfit)
        .Streamed("myEditedOutfit", &MakeupWidget::myEditedOutfit);
}

// The outfit under edit wins over the selected one, and the result is null when neither exists.
// Callers ask again each time and do not store the pointer, so a swapped outfit is picked up by
// the next read or write.
std::shared_ptr<OutfitArchive> MakeupWidget::EditedOutfit() const {
    if (myEditedOutfit && myEditedOutfit->Value()) return myEditedOutfit->Value();
    return myOutfit ? myOutfit->Outfit() : nullptr;
}

// Needs both a human and an outfit. Either early return leaves myReady unset, which makes OnEnable
// do nothing.
void MakeupWidget::Awake() {
    const Kind& kind = GetKind();
    if (!myHuman || !myHuman->Value()) {
        Log::Error(kind.className, "Awake", "preview human is null");
        return;
    }
    if (!EditedOutfit()) {
        Log::Error(kind.className, "Awake", "selected outfit is null");
        return;
    }
    myRows.clear();
    // Pass 0 makes the style row and pass 1 the colour row, each from its half of the kind table.
    for (int r = 0; r < 2; ++r) {
        AppearanceRow& row = myRows.emplace_back();
        bool colour = r == 1;
        row.populate = colour ? kind.populateColor : kind.populateStyle;
        row.label = colour ? kind.colorLabel : kind.styleLabel;
        row.filter = Filter::HiddenOrNoChange;
        row.order = colour ? Order::Colour : Order::Feature;
        // Swatches need both conditions, so the style row never uses them, and neither does a
        // colour row whose kind turns them off.
        row.swatches = colour && kind.colorSwatches;
        row.scroll = colour ? myColorScrollView : myStyleScrollView;
        row.container = colour ? myColorElementContainer : myStyleElementContainer;
        row.featureTemplate = myFeatureTemplate;
        row.colorTemplate = myColorTemplate;
        row.emptyWarning = colour ? kind.colorWarning : kind.styleWarning;
        if (colour && kind.reportUnmatchedColor) {
            row.unmatched = AppearanceRow::Unmatched::Info;
            row.unmatchedMessage = "no selected color element was found!";
        }
        // Style and colour accessors have matching types, so one pair of closures serves both
        // rows. The pointers are copied into the closures, which then have no need of r or kind.
        auto get = colour ? kind.color : kind.style;
        auto set = colour ? kind.setColor : kind.setStyle;
        row.current = [this, get] {
            auto outfit = EditedOutfit();
            return outfit ? ((*outfit).*get)() : std::string();
        };
        row.apply = [this, set](const std::string& address) { Write(set, address); };
    }
    EHumanPartGender gender = myHuman->Value()->HeadShapeGender();
    for (auto& row : myRows) row.Populate(*this, kind.className, gender);
    // A kind without strength accessors, such as eyelashes, leaves the slider unbound even if one
    // is assigned.
    if (kind.strength && myStrengthSlider) {
        myStrength.slider = myStrengthSlider;
        myStrength.read = [this, get = kind.strength] {
            auto outfit = EditedOutfit();
            auto value = outfit ? ((*outfit).*get)() : std::nullopt;
            // The default applies when there is no outfit or no stored strength, and for every
            // kind that has a strength, not just lipstick. A stored 0 counts as a value and stays
            // 0.
            return value.value_or(OutfitArchive::DEFAULT_LIPSTICK_STRENGTH);
        };
        // Changes the outfit first and then applies it; the other way round the human would show
        // the previous strength.
        myStrength.write = [this, set = kind.setStrength](float value) {
            if (auto outfit = EditedOutfit()) {
                ((*outfit).*set)(value);
                ApplyToHuman();
            }
        };
        myStrength.Bind();
    }
    // Set last, once the rows are populated and the strength is wired, so OnEnable never works on
    // a half-made widget.
    myReady = true;
}

void MakeupWidget::OnEnable() {
    // The outfit may have changed since the rows were made: show its marks and strength now.
    if (!myReady) return;
    for (auto& row : myRows) row.Remark();
    myStrength.Read();
}

// Shared by both rows, with the setter telling style from colour. The outfit is changed even when
// there is no human to show it on.
void MakeupWidget::Write(void (OutfitArchive::*set)(std::string), const std::string& address) {
    auto outfit = EditedOutfit();
    if (!outfit) return;
    ((*outfit).*set)(address);
    ApplyToHuman();
}

// Sends the complete outfit, not just the changed slot. Nothing happens if the human or the outfit
// is missing.
void MakeupWidget::ApplyToHuman() {
    auto outfit = EditedOutfit();
    if (myHuman && myHuman->Value() && outfit) myHuman->Value()->ApplyOutfit(outfit).Detach();
}

// Yields two table entries, getter then setter: HV_MAKEUP_SLOTS(Blush) becomes
// &OutfitArchive::Blush, &OutfitArchive::SetBlush. It works only for slots whose setter is named
// Set plus the getter's name.
#define HV_MAKEUP_SLOTS(P) &OutfitArchive::P, &OutfitArchive::Set##P

const MakeupWidget::Kind& LipstickWidget::GetKind() const {
    // The entries are matched to Kind's members by position, so their order must follow the
    // struct; two swapped strings would still compile. Being static, the table is built on the
    // first call and the returned reference stays valid. The last entry, true only for lipstick,
    // asks for a message when no colour matches.
    static const Kind kind{"LipstickWidget",
                           "PopulateLipstickElements",
                           "Lipstick",
                           "PopulateColorElements",
                           "LipstickColor",
                           true,
                           HV_MAKEUP_SLOTS(Lipstick),
                           HV_MAKEUP_SLOTS(LipstickColor),
                           HV_MAKEUP_SLOTS(LipstickStrength),
                           "didn't find any lipstick items!",
                           "didn't find any lipstick color items!",
                           true};
    return kind;
}

const MakeupWidget::Kind& EyelinerWidget::GetKind() const {
    static const Kind kind{"EyelinerWidget",
                           "PopulateEyelinerElements",
                           EYELINER_ITEM_LABEL,
                           "PopulateColorElements",
                           EYELINER_COLOR_ITEM_LABEL,
                           true,
                           HV_MAKEUP_SLOTS(Eyeliner),
                           HV_MAKEUP_SLOTS(EyelinerColor),
                           HV_MAKEUP_SLOTS(EyelinerStrength),
                           "didn't find any eyeliner items!",
                           "didn't find any eyeliner color items!",
                           false};
    return kind;
}

const MakeupWidget::Kind& EyeshadowWidget::GetKind() const {
    // Eye shadow colours are gradients: the row shows them as feature elements with icons.
    static const Kind kind{"EyeshadowWidget",
                           "PopulateEyeshadowElements",
                           EYESHADOW_ITEM_LABEL,
                           "PopulateColorElements",
                           EYESHADOW_COLOR_ITEM_LABEL,
                           false,
                           HV_MAKEUP_SLOTS(Eyeshadow),
                           HV_MAKEUP_SLOTS(EyeshadowColor),
                           HV_MAKEUP_SLOTS(EyeshadowStrength),
                           "didn't find any eyeshadow items!",
                           "didn't find any eyeshadow color items!",
                           false};
    return kind;
}

const MakeupWidget::Kind& BlushWidget::GetKind() const {
    static const Kind kind{"BlushWidget",
                           "PopulateBlushElements",
                           BLUSH_ITEM_LABEL,
                           "PopulateColorElements",
                           BLUSH_COLOR_ITEM_LABEL,
                           true,
                           HV_MAKEUP_SLOTS(Blush),
                           HV_MAKEUP_SLOTS(BlushColor),
                           HV_MAKEUP_SLOTS(BlushStrength),
                           "didn't find any blush items!",
                           "didn't find any blush color items!",
                           false};
    return kind;
}

// Eyelashes have no strength, so two null pointers fill that getter and setter. They cannot be
// dropped, because the entries after them would shift. The colour slot is EyelashColor, singular,
// unlike the style slot Eyelashes.
const MakeupWidget::Kind& EyelashesWidget::GetKind() const {
    static const Kind kind{"EyelashesWidget",
                           "PopulateEyelashElements",
                           EYELASHES_ITEM_LABEL,
                           "PopulateColorElements",
                           EYELASH_COLOR_ITEM_LABEL,
                           true,
                           HV_MAKEUP_SLOTS(Eyelashes),
                           HV_MAKEUP_SLOTS(EyelashColor),
                           nullptr,
                           nullptr,
                           "didn't find any eyelash items!",
                           "didn't find any eyelash color items!",
                           false};
    return kind;
}

#undef HV_MAKEUP_SLOTS
