// The wizard and the appearance editor, built in code from the theme. The character stands in front
// of the screen's preview camera; the screens lay vellum sheets over the lower part of the picture
// and leave the upper part to the character.

#include "customization/CustomizationTemplates.h"
#include "customization/ScreenParts.h"

#include "customization/CustomizationAssets.h"
#include "customization/appearance/AppearanceSections.h"
#include "customization/appearance/AppearanceWidgets.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/HumanPreviewRig.h"
#include "customization/preview/PreviewBackdrop.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/json/JSONLoader.h"
#include "menus/LayoutHelpers.h"
#include "menus/Theme.h"
#include "menus/Widgets.h"

#include <cctype>

using namespace theme;
using namespace customization;

namespace {

// The sheet is laid out at a fixed width of 1080, and CONTENT_WIDTH is what remains between its
// two side margins. The slider grid and the editor's pronoun chips divide that remainder, so a
// change to MARGIN resizes both.
constexpr float SHEET_WIDTH = 1080;
constexpr float CONTENT_WIDTH = SHEET_WIDTH - 2 * MARGIN;
// Also the height that ItemRow is given for rows of feature tiles, so tile and row grow together.
constexpr float FEATURE_SIZE = 148;
constexpr float SWATCH_SIZE = 96;
/// A narrow lens: at five metres the whole figure fills the frame without the wide-angle stretch.
constexpr float PREVIEW_FOV = 24;
/// The wizard's camera stands five metres off at eye height: a wider lens shows the figure to the hips.
constexpr float WIZARD_FOV = 28;
// Used for both the wizard's live camera and its swap camera, whose pictures must line up.
constexpr float WIZARD_SHIFT = 0.2f;

/// The look on vellum: dark ink on light paper, moss tracks, gilt knobs.
const ui::Theme& Paper() {
    // Built on the first call and kept for the run. It starts as a copy of Look(), so whatever is
    // not overridden here stays as it is on the dark screens, and Look() itself is untouched.
    static const ui::Theme paper = [] {
        ui::Theme t = Look();
        t.slider.track = Fill(SEAM, 6);
        t.slider.fill = Fill(MOSS, 6);
        t.slider.knob = Vertical(GILT_TOP, GILT_BOTTOM, 28);
        t.slider.knob.edgeWidth = HAIRLINE_WIDTH;
        t.slider.knob.edgeColor = HAIRLINE;
        t.slider.knob.shadow = Shadow(4, 12, 0.3f);
        t.slider.knobSize = 56;
        t.slider.trackHeight = 10;
        t.slider.height = 100;
        t.input.box = Fill(CARD_TOP, 26);
        t.input.box.edgeWidth = HAIRLINE_WIDTH;
        t.input.box.edgeColor = HAIRLINE;
        t.input.text = Body(INK);
        t.input.placeholder = Body(QUIET_ON_LIGHT);
        t.input.caret = ROWAN;
        t.body = Body(INK);
        return t;
    }();
    return paper;
}


/// The full-screen area behind the sheets that spins the character.
Ref<UIPointerListener> PreviewArea(ui::Builder& root) {
    // The image is fully clear, so the area covers the screen without hiding the picture. Both
    // screens create it before their sheets and buttons, which leaves those lying over it.
    ui::Builder area = root.Node("PreviewArea").Stretch();
    area.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    return area.Get().AddComponent<UIPointerListener>();
}

// ---------------------------------------------------------------- element templates

/// A feature tile: linen card, the item's icon (or its short name), a rowan ring while selected.
Ref<HumanFeatureElement> FeatureTemplate(ui::Builder& holder) {
    // The finished tile is switched off and serves as the pattern for the rows' elements.
    // Everything the element needs is wired here through its fields, so a new part of the tile
    // needs both a node and a field.
    ui::Builder tile = holder.Box(Fill(LINEN, RADIUS_CELL), "FeatureElement")
                           .Size(FEATURE_SIZE, FEATURE_SIZE)
                           .Prefer(FEATURE_SIZE, FEATURE_SIZE);
    auto button = tile.Get().AddComponent<ui::Button>();
    button->SetTargetGraphic(tile.Component<ui::Image>());
    // Pictures of faces fill the tile nearly to its edge; a narrowed tile keeps them unstretched.
    ui::Builder icon = tile.Image(nullptr, "Icon").Stretch(6, 6, 6, 6);
    icon.Component<ui::Image>()->SetPreserveAspect(true);
    ui::Builder caption =
        tile.Text(Centered(Style(SANS_SEMIBOLD, 30, INK, ui::Anchor::MiddleCenter)), "").Stretch(4, 8, 4, 8);
    // Both fill colours are clear, so only the edge is drawn. The negative insets put the ring 4
    // units outside the tile on each side, 156 across for a tile of 148. ItemRow's padding of 8
    // and 6 leaves space for that overhang.
    ui::Builder ring = tile.Box(ui::BoxStyle{Color::Clear(), ui::Image::GradientDir::None, Color::Clear(), RADIUS_CELL,
                                             SELECTION_RING, ROWAN},
                                "Outline")
                           .Stretch(-4, -4, -4, -4)
                           .Active(false);
    auto element = tile.Get().AddComponent<HumanFeatureElement>();
    element->myButton = button;
    element->myItemIconImage = icon.Component<ui::Image>();
    element->myOutlineObject = ring.ObjectRef();
    element->myCaption = caption.Component<ui::Text>();
    tile.Active(false);
    return element;
}

/// A round swatch tinted with the colour, ringed while selected.
Ref<ColorElement> SwatchTemplate(ui::Builder& holder) {
    // The ring fills the whole cell and the disc sits 12 units inside it, so the two don't touch
    // as long as the ring is thinner than 12. Like the feature tile, the cell is switched off once
    // it is wired.
    ui::Builder cell = holder.Node("ColorElement").Size(SWATCH_SIZE, SWATCH_SIZE).Prefer(SWATCH_SIZE, SWATCH_SIZE);
    cell.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    auto button = cell.Get().AddComponent<ui::Button>();
    ui::Builder ring = cell.Box(ui::BoxStyle{Color::Clear(), ui::Image::GradientDir::None, Color::Clear(),
                                             SWATCH_SIZE / 2, SELECTION_RING, ROWAN},
                                "Outline")
                           .Stretch()
                           .Active(false);
    // The radius must match the insets below: a cell of 96 less 12 on each side leaves a disc 72
    // wide, and (96 - 24) / 2 = 36 is exactly half of that, which makes it a circle. The fill is
    // white so that a tint shows in its own colour.
    ui::BoxStyle disc = Fill(Color::White(), (SWATCH_SIZE - 24) / 2);
    disc.edgeWidth = HAIRLINE_WIDTH;
    disc.edgeColor = SEAM;
    ui::Builder swatch = cell.Box(disc, "Swatch").Stretch(12, 12, 12, 12);
    auto element = cell.Get().AddComponent<ColorElement>();
    element->myButton = button;
    element->myItemIconImage = swatch.Component<ui::Image>();
    element->myOutlineObject = ring.ObjectRef();
    // The button's graphic is the disc and not the cell, whose own image is clear and would show
    // no change.
    button->SetTargetGraphic(swatch.Component<ui::Image>());
    cell.Active(false);
    return element;
}

/// A pronoun chip: a pill that turns moss with vellum text when chosen.
Ref<ChipToggle> Chip(ui::Builder& row, std::string_view label, float width, std::string name) {
    // The corner radius of 48 is half the height of 96, which gives the round ends. Change one and
    // the other must follow.
    ui::Builder pill = row.Box(Fill(LINEN, 48), std::move(name)).Size(width, 96).Prefer(width, 96);
    auto button = pill.Get().AddComponent<ui::Button>();
    button->SetTargetGraphic(pill.Component<ui::Image>());
    ui::Builder text = pill.Text(Centered(Style(SANS_SEMIBOLD, 34, INK, ui::Anchor::MiddleCenter)), label).Stretch();
    auto chip = pill.Get().AddComponent<ChipToggle>();
    chip->myButton = button;
    chip->myBackgroundImage = pill.Component<ui::Image>();
    chip->myText = text.Component<ui::Text>();
    // Each pair holds the background colour first and the text colour second.
    chip->mySelectedColors = {MOSS, VELLUM};
    chip->myUnselectedColors = {LINEN, INK};
    // Comes last, once the image, the text and both colour pairs are in place, so that the chip
    // starts out unchosen.
    chip->SetSelected(false);
    return chip;
}

// ---------------------------------------------------------------- section pieces

/// A section: a vertical scroll filling the panel; answers its column.
ui::Builder SectionColumn(ui::Builder& panel, const char* name) {
    // The nesting is section, scroll view, column. Callers get the column but hang their component
    // on the section, which they reach with Parent()->Parent(). A further node between these
    // levels would put the component on the wrong object.
    ui::Builder section = panel.Node(name).Stretch();
    ui::Builder column = section.Scroll(true, GAP);
    column.Padding(ui::Padding{MARGIN, MARGIN, GAP, 60});
    // Sections are built switched off and all fill the same panel, so they would lie over one
    // another if they started visible. The builders go on adding rows and components to them in
    // this state.
    section.Active(false);
    return column;
}

// A width of -1 sets no preference and leaves the width to the column; only the height of 44 is
// asked for.
void Caption(ui::Builder& column, std::string_view text) {
    column.Text(Style(SANS_SEMIBOLD, 30, SLATE), text).Prefer(-1, 44);
}

/// A horizontal row of elements; answers its scroll view.
Ref<ui::ScrollRect> ItemRow(ui::Builder& column, float height) {
    // The extra 12 is the 6 above and 6 below in the content's padding, so the elements keep their
    // full height: a row for 148 tiles is 160 tall.
    ui::Builder holder = column.Node("Row").Prefer(-1, height + 12);
    ui::Builder content = holder.Scroll(false, 16);
    // Room for the selection ring at both ends.
    content.Padding(ui::Padding{8, 8, 6, 6});
    // The scroll view is the direct parent of the content node, so one step up finds it.
    return content.Get().Parent()->GetComponent<ui::ScrollRect>();
}

/// Labelled sliders, two to a line.
std::vector<Ref<ui::Slider>> Sliders(ui::Builder& column, std::initializer_list<std::string_view> labels, float min = 0,
                                     float max = 1) {
    // The answer keeps the order of the labels, and callers pick sliders out by index. Reordering
    // labels at a call without its indices would wire a slider to the wrong feature.
    std::vector<Ref<ui::Slider>> sliders;
    ui::Builder grid = column.Node("Sliders");
    // Two cells and the gap between them fill the content width exactly. A cell is 150 high,
    // enough for the caption of 44 and the slider of 100.
    float cell = (CONTENT_WIDTH - GAP_LARGE) / 2;
    grid.Grid({cell, 150}, {GAP_LARGE, 8}, 2);
    // The width stays fixed while the height follows the number of lines. Three labels take two
    // lines just as four do, 2 * 150 + 8 = 308.
    grid.Fit(false, true);
    for (auto label : labels) {
        ui::Builder slot = grid.Node(std::string(label)).Column(0).ControlChildren(true, false);
        slot.Text(Style(SANS_SEMIBOLD, 30, SLATE), label).Prefer(-1, 44);
        // Named after what it sets ("FaceVolume"), as the other controls are.
        std::string name;
        // Drops the spaces and raises the first letter of each word: "Eye lines" becomes
        // "EyeLines". Names repeat between sections, as with "Size" and "Height", so they identify
        // a slider only within its own section.
        bool up = true;
        for (char ch : label) {
            if (ch == ' ') {
                up = true;
                continue;
            }
            // The cast is needed because toupper is undefined for negative values, which a plain
            // char can hold.
            name += up ? char(std::toupper((unsigned char)ch)) : ch;
            up = false;
        }
        ui::Builder slider = slot.Slider(0.5f, min, max).Name(name).Prefer(-1, 100);
        sliders.push_back(slider.Component<ui::Slider>());
    }
    return sliders;
}


// The file is read on the first call and the outcome is kept, success or not, so a failed load
// isn't tried again during the run. The answer is null when loading throws, which is logged as a
// warning, or when the model holds no clips, which is not logged. Otherwise it is the model's
// first clip, shared by the editor and the wizard.
anim::ClipPtr IdleClip() {
    static const anim::ClipPtr clip = []() -> anim::ClipPtr {
        std::string path = io::Folders::Data() + "/Animations/StandingIdle01.glb";
        try {
            auto model = anim::LoadGltf(path);
            if (!model.clips.empty()) return model.clips.front();
        } catch (const std::exception& e) {
            Log::Warning("CustomizationTemplates", "IdleClip", "no idle clip: {}", e.what());
        }
        return nullptr;
    }();
    return clip;
}

// References to the two hidden patterns, passed to the builders so that all sections draw on the
// same pair and none makes its own.
struct Shared {
    Ref<HumanFeatureElement> feature;
    Ref<ColorElement> swatch;
};

// Gives a section the shared character and its record. Because these are the same objects the rest
// of the screen holds, an edit made in one section is seen by the others.
void Holders(AppearanceSection& s) {
    s.myHuman = CustomizationAssets::Human();
    s.myHumanConfig = CustomizationAssets::HumanConfig();
}

// ---------------------------------------------------------------- the editor's panels

Ref<CustomizationSection> BuildSkin(ui::Builder& panel, const Shared& t) {
    // The pattern followed by the section builders: make the column, put the section's component
    // on the node that SectionColumn switched off, add the rows from top to bottom while storing
    // each control in its field, then hand over the template and the shared assets.
    ui::Builder c = SectionColumn(panel, "Skin");
    auto s = c.Get().Parent()->Parent()->AddComponent<SkinSection>();
    Caption(c, "Skin tone");
    s->mySkintoneScrollView = ItemRow(c, FEATURE_SIZE);
    Caption(c, "Freckles");
    s->myFrecklesScrollView = ItemRow(c, FEATURE_SIZE);
    // The balance runs from -1 to 1, so a channel can be lowered as well as raised. Whole numbers
    // would leave just three stops on that range, -1, 0 and 1.
    auto balance = Sliders(c, {"Red", "Green", "Blue"}, -1, 1);
    for (auto& b : balance) b->SetWholeNumbers(false);
    s->mySkinColorBalanceRSlider = balance[0];
    s->mySkinColorBalanceGSlider = balance[1];
    s->mySkinColorBalanceBSlider = balance[2];
    auto wrinkles = Sliders(c, {"Eye lines", "Cheek lines", "Forehead lines", "Lip lines"});
    s->myWrinklesEyesSlider = wrinkles[0];
    s->myWrinklesCheeksSlider = wrinkles[1];
    s->myWrinklesForeheadSlider = wrinkles[2];
    s->myWrinklesLipsSlider = wrinkles[3];
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// Besides the scroll view, this section is given the view's content object, the node that the
// row's elements sit under. The body section does the same.
Ref<CustomizationSection> BuildHead(ui::Builder& panel, const Shared& t) {
    ui::Builder c = SectionColumn(panel, "Head");
    auto s = c.Get().Parent()->Parent()->AddComponent<HeadSection>();
    Caption(c, "Head shape");
    s->myHeadShapeScrollView = ItemRow(c, FEATURE_SIZE);
    s->myHeadShapeElementContainer = s->myHeadShapeScrollView->Content()->ObjectRef();
    auto sl = Sliders(c, {"Size", "Face volume", "Cheek size", "Cheek height"});
    s->myHeadSizeSlider = sl[0];
    s->myFaceVolumeSlider = sl[1];
    s->myCheekSizeSlider = sl[2];
    s->myCheekHeightSlider = sl[3];
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// The iris colours use feature tiles and not swatches, so their row has the full tile height.
Ref<CustomizationSection> BuildEyes(ui::Builder& panel, const Shared& t) {
    ui::Builder c = SectionColumn(panel, "Eyes");
    auto s = c.Get().Parent()->Parent()->AddComponent<EyeSection>();
    Caption(c, "Eye shape");
    s->myEyeShapeScrollView = ItemRow(c, FEATURE_SIZE);
    Caption(c, "Iris colour");
    s->myIrisColorScrollView = ItemRow(c, FEATURE_SIZE);
    auto sl = Sliders(c, {"Size", "Height", "Width", "Forward"});
    s->myEyeSizeSlider = sl[0];
    s->myEyeHeightSlider = sl[1];
    s->myEyeWidthSlider = sl[2];
    s->myEyeForwardSlider = sl[3];
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// Shapes and colours are both feature tiles, and there are no sliders, so the whole section is two
// captioned rows.
Ref<CustomizationSection> BuildEyebrows(ui::Builder& panel, const Shared& t) {
    ui::Builder c = SectionColumn(panel, "Eyebrows");
    auto s = c.Get().Parent()->Parent()->AddComponent<EyebrowSection>();
    Caption(c, "Eyebrows");
    s->myEyebrowScrollView = ItemRow(c, FEATURE_SIZE);
    Caption(c, "Colour");
    s->myEyebrowColorScrollView = ItemRow(c, FEATURE_SIZE);
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// The slider labelled "Bridge" sets the forward position of the bridge; the other three match
// their labels.
Ref<CustomizationSection> BuildNose(ui::Builder& panel, const Shared& t) {
    ui::Builder c = SectionColumn(panel, "Nose");
    auto s = c.Get().Parent()->Parent()->AddComponent<NoseSection>();
    Caption(c, "Nose");
    s->myNoseScrollView = ItemRow(c, FEATURE_SIZE);
    auto sl = Sliders(c, {"Height", "Length", "Width", "Bridge"});
    s->myNoseHeightSlider = sl[0];
    s->myNoseLengthSlider = sl[1];
    s->myNoseWidthSlider = sl[2];
    s->myNoseBridgeForwardSlider = sl[3];
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// Two labels fill one line of the slider grid, so this section's grid is a single cell high, 150.
Ref<CustomizationSection> BuildMouth(ui::Builder& panel, const Shared& t) {
    ui::Builder c = SectionColumn(panel, "Mouth");
    auto s = c.Get().Parent()->Parent()->AddComponent<MouthSection>();
    Caption(c, "Mouth");
    s->myMouthScrollView = ItemRow(c, FEATURE_SIZE);
    auto sl = Sliders(c, {"Size", "Height"});
    s->myMouthSizeSlider = sl[0];
    s->myMouthHeightSlider = sl[1];
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// The container field must point into the same scroll view as the line before it, so the view has
// to be made first.
Ref<CustomizationSection> BuildBody(ui::Builder& panel, const Shared& t) {
    ui::Builder c = SectionColumn(panel, "Body");
    auto s = c.Get().Parent()->Parent()->AddComponent<BodySection>();
    Caption(c, "Body shape");
    s->myBodyShapeScrollView = ItemRow(c, FEATURE_SIZE);
    s->myBodyShapeElementContainer = s->myBodyShapeScrollView->Content()->ObjectRef();
    auto sl = Sliders(c, {"Body volume", "Bust"});
    s->myBodyVolumeSlider = sl[0];
    s->myBreastSizeSlider = sl[1];
    s->myElementTemplate = t.feature;
    Holders(*s);
    return s;
}

// Takes no templates, as it has no item rows. It sets the character and the record itself, where
// the other section builders go through Holders.
Ref<CustomizationSection> BuildPlayer(ui::Builder& panel) {
    ui::Builder c = SectionColumn(panel, "Player");
    auto s = c.Get().Parent()->Parent()->AddComponent<PlayerSection>();
    Caption(c, "Name");
    ui::Builder name = c.Input("Your name").Name("OnNameValueChanged").Prefer(-1, 110);
    s->myNameInputField = name.Component<ui::InputField>();
    Caption(c, "Pronouns");
    ui::Builder chips = c.Node("Pronouns").Prefer(-1, 96);
    chips.Row(GAP_SMALL).ControlChildren(false, false);
    // Three chips and the two gaps between them fill the content width exactly. The row doesn't
    // size its children, so the width has to be worked out here.
    float w = (CONTENT_WIDTH - 2 * GAP_SMALL) / 3;
    s->mySheHerPronounToggle = Chip(chips, "she/her", w, "OnSheHerPronounButtonClicked");
    s->myHeHimPronounToggle = Chip(chips, "he/him", w, "OnHeHimPronounButtonClicked");
    s->myTheyThemPronounToggle = Chip(chips, "they/them", w, "OnTheyThemPronounButtonClicked");
    s->myHuman = CustomizationAssets::Human();
    s->myHumanConfig = CustomizationAssets::HumanConfig();
    return s;
}

/// A section holding hair or make-up widgets, one block each.
ui::Builder WidgetSection(ui::Builder& panel, const char* name, Ref<CustomizationSection>& section) {
    // Hair and make-up have their logic in widgets, so the section itself is the plain base
    // component. It is handed back through the reference because the caller needs both: the column
    // to fill, and the section to register with the navigation.
    ui::Builder c = SectionColumn(panel, name);
    section = c.Get().Parent()->Parent()->AddComponent<CustomizationSection>();
    return c;
}

// W can be any component that has the fields set below; no common base is required, and a missing
// field stops the build.
template <typename W>
Ref<W> Hair(ui::Builder& c, const char* styleCaption, const Shared& t) {
    // The widget rides on an empty line of the section's column; its rows are the lines after it.
    auto w = c.Node(styleCaption).Prefer(-1, 0).Get().AddComponent<W>();
    Caption(c, styleCaption);
    w->myStyleScrollView = ItemRow(c, FEATURE_SIZE);
    Caption(c, "Colour");
    w->myColorScrollView = ItemRow(c, FEATURE_SIZE);
    w->myElementTemplate = t.feature;
    w->myHuman = CustomizationAssets::Human();
    w->myHumanConfig = CustomizationAssets::HumanConfig();
    return w;
}

// Make-up is tied to the outfit controller and the edited outfit, where the hair widgets get the
// character's record. Both templates are passed in every case.
template <typename W>
Ref<W> Makeup(ui::Builder& c, const char* caption, const Shared& t, bool strength, bool swatches) {
    auto w = c.Node(caption).Prefer(-1, 0).Get().AddComponent<W>();
    Caption(c, caption);
    w->myStyleScrollView = ItemRow(c, FEATURE_SIZE);
    w->myStyleElementContainer = w->myStyleScrollView->Content()->ObjectRef();
    // The flag sets only the height of the row here: 96 + 12 = 108 for swatches, 148 + 12 = 160
    // for feature tiles. It has to agree with the kind of element the widget puts in the row.
    w->myColorScrollView = ItemRow(c, swatches ? SWATCH_SIZE : FEATURE_SIZE);
    w->myColorElementContainer = w->myColorScrollView->Content()->ObjectRef();
    // Without a strength the slider field is left unset, as for the lashes. The test runs at run
    // time, so W must declare the field even when the flag is false.
    if (strength) w->myStrengthSlider = Sliders(c, {"Strength"})[0];
    w->myFeatureTemplate = t.feature;
    w->myColorTemplate = t.swatch;
    w->myHuman = CustomizationAssets::Human();
    w->myOutfit = CustomizationAssets::OutfitController();
    w->myEditedOutfit = CustomizationAssets::EditedOutfit();
    return w;
}

// ---------------------------------------------------------------- the tabs

constexpr customization::TabRow TABS[] = {
    {ECustomizationCategory::Player, "account", "You"},
    {ECustomizationCategory::Skin, "palette", "Skin"},
    {ECustomizationCategory::Head, "face", "Head"},
    {ECustomizationCategory::Eyes, "eye", "Eyes"},
    {ECustomizationCategory::Eyebrows, "vector-curve", "Brows"},
    {ECustomizationCategory::Nose, "emoticon-cool", "Nose"},
    {ECustomizationCategory::Mouth, "emoticon-happy", "Mouth"},
    {ECustomizationCategory::Body, "human", "Body"},
    {ECustomizationCategory::Hair, "content-cut", "Hair"},
    {ECustomizationCategory::FacialHair, "grease-pencil", "Beard"},
    {ECustomizationCategory::Makeup, "brush", "Make-up"},
    {ECustomizationCategory::Lipstick, "format-paint", "Lips"},
};
// The twelve tabs need 12 * 150 = 1800 units, more than the sheet's 1080, which is why the tab
// strip scrolls sideways.
constexpr float TAB_WIDTH = 150;


// ---------------------------------------------------------------- the preview rig

/// A preview camera rig at the parking place, with its idle pose and its lighting.
Ref<HumanPreviewCamera> PreviewRig(Object& root, const Ref<UIPointerListener>& listener) {
    // The zoom node and the camera are siblings under the rig, so moving the rig carries both
    // while each can still move by itself.
    Ref<Object> rig = Object::Create("PreviewRig", root.SelfRef());
    Ref<Object> zoom = Object::Create("ZoomRig", rig);
    Ref<Object> cameraObject = Object::Create("PreviewCamera", rig);
    auto camera = cameraObject->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(PREVIEW_FOV);
    camera->SetBackground(PAGE_TOP);
    // Draws every layer but the UI, so the screen's own controls don't appear in the picture of
    // the character.
    camera->SetCullingMask(layers::ALL & ~(1u << layers::UI));
    auto preview = rig->AddComponent<HumanPreviewCamera>();
    preview->myPreviewEventListener = listener;
    // The same PanelSize object goes to the sheet's resizer. That shared value is the link by
    // which the framing follows the sheet's height, with no direct call between the two.
    preview->myResizeValue = CustomizationAssets::PanelSize();
    preview->mySafeAreaTopOffset = CustomizationAssets::SafeAreaTop();
    preview->myCamera = camera;
    preview->myCameraTransform = cameraObject;
    preview->myCameraRigRoot = rig;
    preview->myCameraZoomRig = zoom;
    preview->myHuman = CustomizationAssets::Human();
    // Face categories frame the head; the body ones the whole figure. The shift lifts the figure
    // above the sheet, more as the sheet grows.
    using C = ECustomizationCategory;
    // The shift lifts the figure into the picture above the sheet, more as the sheet grows; the whole
    // figure stands back far enough to clear the HUD above it.
    auto at = [&](C c, float height, Vec2 zoom, Vec2 shift) {
        preview->myCameraData.push_back({c, height, zoom, shift});
    };
    // The last two arguments are ranges and not points: for the face the distance goes from 2.5 to
    // 3.1 and the shift from 0.2 to 0.29. The list also covers categories without a tab in TABS,
    // such as Glasses, Hat and Shoes. A new category needs a row here to have a framing of its
    // own.
    for (C c : {C::Head, C::Skin, C::Eyes, C::Eyebrows, C::Nose, C::Mouth, C::Lipstick, C::Makeup, C::Glasses})
        at(c, 1.64f, {-2.5f, -3.1f}, {0.2f, 0.29f});
    for (C c : {C::Hair, C::Hat, C::FacialHair}) at(c, 1.6f, {-3.1f, -3.8f}, {0.2f, 0.29f});
    for (C c : {C::Owned, C::Player, C::Body, C::Top, C::Bottom, C::OnePiece, C::Shoes})
        at(c, 0.92f, {-9.2f, -11.5f}, {0.18f, 0.27f});

    // The rig stands at the character's feet.
    PreviewBackdrop::Arch(rig, Vec3(0), 0.6f);
    PreviewBackdrop::Wall(rig, Vec3(0), 1.1f);
    auto lighting = rig->AddComponent<HumanPreviewLighting>();
    lighting->myCameraTransform = cameraObject;
    lighting->myHuman = CustomizationAssets::Human();
    lighting->myLightSettings = PreviewLight();
    auto idle = rig->AddComponent<HumanPreviewAnimation>();
    idle->myHuman = CustomizationAssets::Human();
    // May be null when the clip could not be loaded.
    idle->myAnimationClip = IdleClip();
    return preview;
}

// ---------------------------------------------------------------- the editor

void BuildCharacterMenu(Object& root) {
    MakeScreenCanvas(root);
    auto menu = root.AddComponent<CharacterMenu>();
    menu->SetId("CharacterMenu");
    ui::Builder r(root.SelfRef(), Look());
    auto listener = PreviewArea(r);

    // The sheet: tabs over the sections, standing on the screen's lower edge, which the main menu puts
    // on its tab bar; its height is the shared panel size.
    ui::Builder container = r.Node("Container");
    // The container starts out 820 tall. PanelLimit is an undrawn strip of 1250 on the same edge;
    // the resizer sits on it and is given the container to work on.
    BottomStrip(container, 820, 0);
    ui::Builder limit = r.Node("PanelLimit");
    BottomStrip(limit, 1250, 0);
    ui::BoxStyle sheetBox = SheetBox();
    sheetBox.radius = RADIUS_SHEET;
    // A new builder on the same node switches the theme to Paper(), so the controls made inside
    // the sheet get the light look. The sheet reaches RADIUS_SHEET below the container, which
    // pushes its rounded lower corners out of view and leaves a straight lower edge.
    ui::Builder sheet =
        ui::Builder(container.ObjectRef(), Paper()).Box(sheetBox, "Sheet").Stretch(0, -RADIUS_SHEET, 0, 0);
    sheet.Box(Fill(SEAM, 5), "Grabber").Anchor("UpperCenter").Position(0, -16).Size(120, 10);

    ui::Builder tabView = sheet.Node("Tabs");
    TopStrip(tabView, TAB_HEIGHT, 34);
    tabView.Get().AddComponent<ui::Image>()->SetColor(Color::Clear());
    tabView.Clip();
    ui::Builder tabs = tabView.Node("Content").Anchor("StretchLeft");
    // With the pivot at the left edge the row grows to the right as tabs are added. Its width
    // comes from the tabs, which keep their own size, and the clip on the parent cuts off what
    // runs past the sheet.
    tabs.Rect().SetPivot({0, 0.5f});
    tabs.Row(0).ControlChildren(false, false).Padding(ui::Padding{GAP_SMALL, GAP_SMALL, 0, 0}).Fit(true, false);
    auto tabScroll = tabView.Get().AddComponent<ScrollRectEx>();
    tabScroll->SetContent(tabs.Component<ui::RectTransform>());
    tabScroll->SetAxes(true, false);
    ui::Builder rule = sheet.Box(Fill(SEAM), "Rule");
    // The offsets stack down from the sheet's top: 34 to the tabs, then TAB_HEIGHT, then 4 to the
    // rule. The rule is 2 thick and the sections start at 8, which leaves 2 clear beneath it.
    TopStrip(rule, 2, 34 + TAB_HEIGHT + 4);

    ui::Builder panel = sheet.Node("Sections").Stretch(0, 0, 0, 34 + TAB_HEIGHT + 8);
    // The templates live under a node that is itself off, so they stay hidden whatever the state
    // of the patterns.
    ui::Builder templates = sheet.Node("Templates").Active(false);
    Shared t{FeatureTemplate(templates), SwatchTemplate(templates)};

    auto nav = sheet.Get().AddComponent<CustomizationNavigation>();
    nav->myNavElementsContainerObject = tabView.ObjectRef();
    // The first tab in the row is the player's, but the editor opens on the skin.
    nav->myInitialCategory = ECustomizationCategory::Skin;
    nav->mySelectItemCommand = CustomizationAssets::SelectItem();
    using C = ECustomizationCategory;
    for (const TabRow& row : TABS) {
        auto tab = NavTab(tabs, row, TAB_WIDTH);
        nav->myNavigationElements.push_back(tab);
        // The menu keeps the player's tab by itself, apart from the navigation's list, so it can
        // address that one tab.
        if (row.category == C::Player) menu->myPlayerNavigationElementObject = tab->ObjectRef();
    }
    // Pairs a list of categories with the section that serves them. This assignment replaces the
    // whole list, so the hair and make-up entries have to be added after it.
    nav->mySections = {{{C::Player}, BuildPlayer(panel)},        {{C::Skin}, BuildSkin(panel, t)},
                       {{C::Head}, BuildHead(panel, t)},         {{C::Eyes}, BuildEyes(panel, t)},
                       {{C::Eyebrows}, BuildEyebrows(panel, t)}, {{C::Nose}, BuildNose(panel, t)},
                       {{C::Mouth}, BuildMouth(panel, t)},       {{C::Body}, BuildBody(panel, t)}};
    Ref<CustomizationSection> hair, beard, makeup, lips;
    {
        ui::Builder c = WidgetSection(panel, "Hair", hair);
        Hair<HairWidget>(c, "Hair style", t);
        ui::Builder f = WidgetSection(panel, "FacialHair", beard);
        Hair<FacialHairWidget>(f, "Facial hair", t);
        ui::Builder m = WidgetSection(panel, "Makeup", makeup);
        // The two flags are strength and swatches. Eye shadow picks its colours from feature
        // tiles, and the lashes are the one kind here without a strength.
        Makeup<EyeshadowWidget>(m, "Eye shadow", t, true, false);
        Makeup<EyelinerWidget>(m, "Eyeliner", t, true, true);
        Makeup<EyelashesWidget>(m, "Lashes", t, false, true);
        Makeup<BlushWidget>(m, "Blush", t, true, true);
        ui::Builder l = WidgetSection(panel, "Lipstick", lips);
        Makeup<LipstickWidget>(l, "Lipstick", t, true, true);
    }
    // Added only after WidgetSection has filled the four references; before that they are empty,
    // and the list would store them so.
    nav->mySections.push_back({{C::Hair}, hair});
    nav->mySections.push_back({{C::FacialHair}, beard});
    nav->mySections.push_back({{C::Makeup}, makeup});
    nav->mySections.push_back({{C::Lipstick}, lips});

    auto resizer = limit.Get().AddComponent<CustomizationMenuResizer>();
    resizer->myContainerTransform = container.Component<ui::RectTransform>();
    // The resizer also knows the tab strip's scroll view, which lies on the same sheet that it
    // resizes.
    resizer->myNavScrollRect = tabScroll;
    resizer->myResizeAmount = CustomizationAssets::PanelSize();

    // In a story: Back and Continue at the top, clear of the character's face.
    ui::Builder flow = r.Node("FlowBar").Active(false);
    // Below the HUD that a story keeps over the screen.
    TopStrip(flow, BUTTON_HEIGHT, HUD_HEIGHT + 24);
    // Must follow TopStrip. With the strip stretched across the screen, a negative width delta
    // means the parent's width less MARGIN on either side.
    flow.Rect().SetSizeDelta({-2 * MARGIN, BUTTON_HEIGHT});
    ui::Builder back = flow.Button(QuietButton(true), "Back").Anchor("MiddleLeft").Size(300, BUTTON_HEIGHT);
    ui::Builder next = flow.Button(PrimaryButton(), "Continue").Anchor("MiddleRight").Size(360, BUTTON_HEIGHT);

    menu->myContainerObject = container.Component<ui::RectTransform>();
    menu->myHuman = CustomizationAssets::Human();
    menu->myPlayerHumanConfig = CustomizationAssets::HumanConfig();
    menu->myFlowBar = flow.ObjectRef();
    menu->myFlowBackButton = back.Component<ui::Button>();
    menu->myFlowContinueButton = next.Component<ui::Button>();
    menu->myOutfitController = CustomizationAssets::OutfitController();
    menu->myEditedOutfit = CustomizationAssets::EditedOutfit();
    menu->myHumanPreviewCamera = PreviewRig(root, listener);
    // The navigation and the menu hold the same preview camera, so a change of tab and the menu's
    // own actions steer one framing.
    nav->myHumanPreviewer = menu->myHumanPreviewCamera;
    root.SetActive(false);
}

// ---------------------------------------------------------------- the wizard

void BuildCharacterWizard(Object& root) {
    MakeScreenCanvas(root);
    auto wizard = root.AddComponent<CharacterWizard>();
    wizard->SetId("CharacterWizard");
    ui::Builder r(root.SelfRef(), Look());
    ui::Builder picture = r.Node("Picture").Stretch();
    auto shown = picture.Get().AddComponent<ui::RawImage>();
    auto listener = PreviewArea(r);

    // The still of the outgoing look, which slides out while the character is rebuilt.
    ui::Builder swapParent = r.Node("SwapImageParent").Stretch();
    ui::Builder swap = swapParent.Node("SwapImage").Stretch().Active(false);
    auto raw = swap.Get().AddComponent<ui::RawImage>();

    ui::Builder title = r.Text(Centered(Caps(BRASS, 34)), "CHOOSE YOUR APPEARANCE").Name("Title").Anchor("UpperCenter");
    title.Position(0, -120).Size(CONTENT_WIDTH, 60);
    r.Box(Fill(HAIRLINE), "TitleRule").Anchor("UpperCenter").Position(0, -204).Size(220, 2);
    r.Box(Fill(BRASS, 2), "TitleSpark").Anchor("UpperCenter").Position(0, -200).Size(10, 10);

    // The sign of x picks the edge: positive values count from the left, negative ones from the
    // right. An x of 36 + 60 = 96 puts the centre of a 120 button 96 from the edge, which leaves
    // 36 clear. The radius of 60 makes the button round, and 200 lifts it above the middle, away
    // from the card.
    auto arrow = [&](const char* name, std::string_view glyph, float x) {
        ui::ButtonStyle round = SecondaryButton();
        round.box.radius = 60;
        ui::Builder b = r.Button(round, "").Name(name).Size(120, 120);
        b.Rect().SetAnchors({x < 0 ? 1.f : 0.f, 0.5f}, {x < 0 ? 1.f : 0.f, 0.5f});
        b.Rect().SetPivot({0.5f, 0.5f});
        b.Rect().SetAnchoredPosition({x, 200});
        b.Icon(glyph, 64, VELLUM).Stretch();
        return b.Component<ui::Button>();
    };
    wizard->myLeftButton = arrow("Left", "chevron-left", 36 + 60);
    wizard->myRightButton = arrow("Right", "chevron-right", -36 - 60);

    ui::Builder card = ui::Builder(root.SelfRef(), Paper()).Box(SheetBox(), "Card");
    // The card is taller by its corner radius and sunk by the same amount, so 640 stays visible
    // and the rounded lower corners lie off the screen. The column's lower inset adds the radius
    // back, which puts its content 36 above the edge.
    BottomStrip(card, 640 + RADIUS_SHEET, -RADIUS_SHEET);
    ui::Builder column = card.Node("Column").Stretch(MARGIN + 12, RADIUS_SHEET + 36, MARGIN + 12, 44);
    column.Column(GAP, ui::Anchor::UpperCenter).ControlChildren(false, false);
    // Must match the column's side insets of MARGIN + 12. The column doesn't size its children, so
    // each line is given this width outright.
    float width = SHEET_WIDTH - 2 * (MARGIN + 12);
    ui::Builder nameTitle = column.Text(Caps(SLATE, 26), "NAME").Name("NameTitle").Size(width, 36);
    ui::Builder name = column.Input("Name your character").Name("OnNameValueChanged").Size(width, 110);
    ui::Builder chips = column.Node("Pronouns").Size(width, 96);
    chips.Row(GAP_SMALL).ControlChildren(false, false);
    float chipWidth = (width - 2 * GAP_SMALL) / 3;
    wizard->mySheHerPronounButton = Chip(chips, "she/her", chipWidth, "OnSheHerPronounButtonClicked");
    wizard->myHeHimPronounButton = Chip(chips, "he/him", chipWidth, "OnHeHimPronounButtonClicked");
    wizard->myTheyThemPronounButton = Chip(chips, "they/them", chipWidth, "OnTheyThemPronounButtonClicked");
    column.Node("Gap").Size(width, 8);
    ui::Builder buttons = column.Node("Buttons").Size(width, BUTTON_HEIGHT);
    // Unlike the chips, the two buttons are sized by their row and share its width, so none is
    // worked out for them.
    buttons.Row(GAP, ui::Anchor::MiddleCenter).ControlChildren(true, false).ExpandChildren(true, false);
    ui::Builder customize = buttons.Button(SecondaryButton(), "Customize").Prefer(-1, BUTTON_HEIGHT);
    ui::Builder begin = buttons.Button(PrimaryButton(), "Begin").Prefer(-1, BUTTON_HEIGHT);

    Ref<Object> camera = Object::Create("WizardCamera", root.SelfRef());
    auto cam = camera->AddComponent<gfx::Camera>();
    cam->SetFieldOfView(WIZARD_FOV);
    cam->SetBackground(PAGE_TOP);
    cam->SetCullingMask(layers::ALL & ~(1u << layers::UI));
    // The figure stands in the picture above the card.
    cam->SetLensShift({0, WIZARD_SHIFT});
    // A child of the wizard's camera, so it has the same place and direction. Its field of view,
    // mask and lens shift repeat the parent's; if they differed, the still would jump against the
    // live picture when it takes over.
    Ref<Object> swapCameraObject = Object::Create("SwapCamera", camera);
    auto swapCamera = swapCameraObject->AddComponent<gfx::Camera>();
    swapCamera->SetFieldOfView(WIZARD_FOV);
    // The clear background leaves the empty parts of the still see-through, where the main camera
    // paints the page colour.
    swapCamera->SetBackground(Color::Clear());
    swapCamera->SetCullingMask(layers::ALL & ~(1u << layers::UI));
    swapCamera->SetLensShift({0, WIZARD_SHIFT});
    // The lower depth puts it ahead of the main camera in the drawing order. It stays disabled
    // until a still is wanted.
    swapCamera->SetDepth(-10);
    swapCamera->SetEnabled(false);

    // The camera stands five metres before the character at eye height; the arch sinks a little to
    // leave the title on the night.
    PreviewBackdrop::Arch(camera, {0, -1.681f - 0.35f, 5}, 0.6f);
    auto lighting = camera->AddComponent<HumanPreviewLighting>();
    lighting->myCameraTransform = camera;
    lighting->myHuman = CustomizationAssets::Human();
    lighting->myLightSettings = PreviewLight();
    auto idle = camera->AddComponent<HumanPreviewAnimation>();
    idle->myHuman = CustomizationAssets::Human();
    idle->myAnimationClip = IdleClip();

    wizard->myMenuTitleObject = title.ObjectRef();
    wizard->myNameTitleObject = nameTitle.ObjectRef();
    wizard->myNameInputField = name.Component<ui::InputField>();
    wizard->myCustomizeButton = customize.Component<ui::Button>();
    wizard->myBeginButton = begin.Component<ui::Button>();
    wizard->myHuman = CustomizationAssets::Human();
    // Read from disk as the wizard is built. The list may be empty if the file can't be used, but
    // it holds no null entries.
    wizard->myPremadeHumanConfigs = LoadPremadeHumans();
    wizard->myCameraObject = camera;
    wizard->myHumanSwapCamera = swapCamera;
    wizard->myHumanSwapImageParent = swapParent.Component<ui::RectTransform>();
    wizard->myHumanSwapRawImage = raw;
    wizard->myHumanRawImage = shown;
    wizard->myPreviewEventListener = listener;
    root.SetActive(false);
}

} // namespace

// One set of light for the editor's rig and the wizard, so the character looks the same when the
// player goes from one to the other. Each call answers a fresh copy, which a caller can change
// without touching the other screen.
SetLightSettings PreviewLight() {
    SetLightSettings s;
    s.lightRotation = {35, 150, 0};
    s.lightColor = Color::Hex(0xFFF1DC);
    s.lightIntensity = 1.15f;
    s.ambientColor = Color::Hex(0x8E9C98);
    s.contrast = 1.05f;
    s.desaturate = 0;
    s.environmentShadowA = Color::Hex(0x2A3B3A);
    s.environmentShadowB = Color::Hex(0x6E7F7A);
    s.environmentPointLightInner = Color::Hex(0xFFE2B0);
    s.environmentPointLightOuter = Color::Hex(0x40524F);
    s.characterLightA = Color::Hex(0xFFF4E6);
    s.characterLightB = Color::Hex(0xF3D9BE);
    s.characterShadowA = Color::Hex(0x9B7F86);
    s.characterShadowB = Color::Hex(0xC4A7A0);
    return s;
}

// Answers the usable records in the order of the file. A file that can't be read or parsed, or has
// no "Characters" array, gives an empty list and an error in the log; nothing is thrown for these
// cases.
std::vector<std::shared_ptr<HumanConfig>> LoadPremadeHumans() {
    std::vector<std::shared_ptr<HumanConfig>> list;
    std::string path = io::Folders::Data() + "/Customization/PremadeHumans.json";
    std::string error;
    auto text = io::Path::ReadFile(path, io::Path::DEFAULT_READ_LIMIT, &error);
    auto doc = text ? io::ParseJson(*text, &error) : std::nullopt;
    // The tests run from left to right, so the document is looked into only once it exists. When
    // the file parses but the array is absent or of another type, the logged error text may be
    // empty.
    if (!doc || !doc->contains("Characters") || !(*doc)["Characters"].is_array()) {
        Log::Error("CustomizationTemplates", "LoadPremadeHumans", "no premade characters in {}: {}", path, error);
        return list;
    }
    for (const auto& entry : (*doc)["Characters"]) {
        auto config = std::make_shared<HumanConfig>();
        try {
            // A record that fails to load is logged and dropped, and the loop goes on with the
            // next, so one bad entry doesn't cost the rest.
            JSONLoader::SerializeJSONToFields(entry, config.get());
        } catch (const std::exception& e) {
            Log::Error("CustomizationTemplates", "LoadPremadeHumans", "{}", e.what());
            continue;
        }
        // Init names the record after its id: keep the name the file gives.
        std::string name = config->Name;
        config->Init(config->Id);
        // An entry without a name keeps the one that Init gave it.
        if (!name.empty()) config->Name = name;
        list.push_back(std::move(config));
    }
    return list;
}

// The names are the same ones the builders pass to SetId and have to stay in step with them.
// Registering stores only the functions; no screen is built until its template is asked for, so
// this must run before then.
void RegisterCustomizationTemplates() {
    Templates::Register("CharacterMenu", &BuildCharacterMenu);
    Templates::Register("CharacterWizard", &BuildCharacterWizard);
}
