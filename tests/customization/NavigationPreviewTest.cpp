// The customization navigation with counting sections, and the preview rig's spin, framing and
// moves; the mirror's two textures and the previewer's lights.
#include "CustomizationFixture.h"
#include "character/items/ClothingItem.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/SelectItemCommand.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/StandalonePreview.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

namespace {

/// A section that counts how it is shown and hidden.
class CountingSection : public CustomizationSection {
public:
    int shown = 0, hidden = 0;
    // Counts calls, not changes of state, so a section that is told twice to show itself counts
    // twice. The call is passed on to the base, so the object really does switch. The using
    // declaration below keeps the base's other overloads visible, which this override would
    // otherwise hide.
    void SetActive(bool active) override {
        (active ? shown : hidden)++;
        CustomizationSection::SetActive(active);
    }
    using CustomizationSection::SetActive;
};

// Stands in for the item grid behind the preview bar and only counts which of the bar's requests
// reach it.
class Grid : public EquippableItemBarTarget {
public:
    int cancels = 0, purchases = 0, wears = 0;
    void CancelItemHighlight() override { ++cancels; }
    void PurchaseHighlightedItem() override { ++purchases; }
    void WearHighlightedItem() override { ++wears; }
};

class NavigationPreviewTest : public CustomizationTest {};

// The tab gets its category but no button, so the tests select it by calling the navigation
// directly.
Ref<CustomizationNavigationElement> Tab(const Ref<Object>& row, ECustomizationCategory category) {
    Ref<Object> o = Object::Create("Tab", row);
    auto tab = o->AddComponent<CustomizationNavigationElement>();
    tab->myCategory = category;
    return tab;
}

} // namespace

// Follows one navigation through tab changes, a change asked for by the command, hiding and
// showing again, and finally the item bar. The counts carry on from step to step, so the order of
// the steps matters.
TEST_F(NavigationPreviewTest, TabsSwitchSectionsOnceAndTheCommandAndItemBarFollow) {
    using C = ECustomizationCategory;
    Ref<Object> root = Object::Create("Navigation");
    // Everything is wired while the root is inactive. Switching it on further down is what selects
    // the initial category, and by then the tabs, sections and buttons must be in place.
    root->SetActive(false);
    Ref<Object> row = Object::Create("Tabs", root);
    Ref<Object> bar = Object::Create("ItemBar", root);
    auto both = Object::Create("TopAndBottom", root)->AddComponent<CountingSection>();
    auto skin = Object::Create("Skin", root)->AddComponent<CountingSection>();
    auto nav = root->AddComponent<CustomizationNavigation>();
    nav->myNavElementsContainerObject = row;
    nav->myInitialCategory = C::Top;
    auto command = std::make_shared<SelectItemCommand>();
    nav->mySelectItemCommand = command;
    nav->myOutfitController = std::make_shared<ClosetOutfitController>();
    for (C c : {C::Top, C::Bottom, C::Skin}) nav->myNavigationElements.push_back(Tab(row, c));
    // One section serves both Top and Bottom, which sets up the case of a switch between two
    // categories of the same section.
    nav->mySections = {{{C::Top, C::Bottom}, both}, {{C::Skin}, skin}};
    nav->myItemPreviewOptionsContainer = bar;
    auto button = [&](const char* name) { return Object::Create(name, bar)->AddComponent<ui::Button>(); };
    nav->myItemPreviewCancelButton = button("Cancel");
    nav->myItemPreviewPurchaseButton = button("Purchase");
    nav->myItemPreviewWearButton = button("Wear");
    nav->myItemPreviewPurchasePriceText = Object::Create("Price", bar)->AddComponent<ui::Text>();
    root->SetActive(true);

    EXPECT_EQ(nav->SelectedCategory(), C::Top);
    EXPECT_EQ(both->shown, 1);
    EXPECT_TRUE(nav->myNavigationElements[0]->IsSelected());
    // A section serving the old and the new category is hidden and shown again; the same tab again does nothing.
    nav->myNavigationElements[1]->myButton = {};
    // From Top to Bottom the shared section is hidden once and shown a second time, giving hidden
    // 1 and shown 2. The repeated call after it must leave shown at 2.
    nav->OnNavigationElementSelected(*nav->myNavigationElements[1], false);
    EXPECT_EQ(both->hidden, 1);
    EXPECT_EQ(both->shown, 2);
    nav->OnNavigationElementSelected(*nav->myNavigationElements[1], false);
    EXPECT_EQ(both->shown, 2);
    EXPECT_FALSE(nav->myNavigationElements[0]->IsSelected());

    // The request travels through the shared command object. The navigation takes it up within the
    // call and puts the command back to None, so the same category can be asked for again.
    command->SetCategory(C::Skin);
    EXPECT_EQ(nav->SelectedCategory(), C::Skin);
    EXPECT_EQ(command->Category(), C::None);
    EXPECT_EQ(skin->shown, 1);
    EXPECT_FALSE(both->GetObject().ActiveSelf());

    // Shown again, the navigation refills the sections of its category.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(skin->shown, 2);

    Grid grid;
    auto locked = std::make_shared<ClothingItem>();
    locked->GemPrice = 120;
    // Highlighting exchanges the two bars: the item bar appears and the tab row goes away. The
    // price text is taken from the item, here 120 gems.
    nav->EquippableItemHighlighted(grid, *locked);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_FALSE(row->ActiveSelf());
    EXPECT_EQ(nav->myItemPreviewPurchasePriceText->GetText(), "120");
    // Wear and Purchase exclude each other. Both are compared with IsUnlocked() so that the check
    // holds whichever state a bare item starts in.
    EXPECT_EQ(nav->myItemPreviewWearButton->GetObject().ActiveSelf(), locked->IsUnlocked());
    EXPECT_NE(nav->myItemPreviewPurchaseButton->GetObject().ActiveSelf(), locked->IsUnlocked());
    // While the outfit controller is busy a press must not reach the grid. The same press goes
    // through once it is free, which shows that the button itself was connected.
    nav->myOutfitController->SetBusy(true);
    nav->myItemPreviewPurchaseButton->Press();
    EXPECT_EQ(grid.purchases, 0);
    nav->myOutfitController->SetBusy(false);
    nav->myItemPreviewPurchaseButton->Press();
    EXPECT_EQ(grid.purchases, 1);
    nav->EquippableItemUnhighlighted();
    EXPECT_TRUE(row->ActiveSelf());
    // Unhighlighting has let go of the grid, so the click finds no target and must log an error in
    // place of calling one.
    nav->OnWearButtonClicked();
    EXPECT_EQ(Logged("[CustomizationNavigation] [OnWearButtonClicked] EquippableItemWidget is null!"), 1);
}

// Takes one preview rig through four matters in turn: spinning by drag, framing by panel size and
// category, animated moves, and letting go when hidden.
TEST_F(NavigationPreviewTest, TheRigSpinsWithTheDragFramesByCategoryAndMovesToItsLastTarget) {
    Ref<Human> human = MakePlayer();
    Ref<Object> rig = Object::Create("Rig");
    // The rig stays inactive until its camera, its framing data and the shared character value are
    // set, so it starts with all of them.
    rig->SetActive(false);
    Ref<Object> zoom = Object::Create("Zoom", rig);
    Ref<Object> cameraObject = Object::Create("Camera", rig);
    auto preview = rig->AddComponent<HumanPreviewCamera>();
    preview->myCamera = cameraObject->AddComponent<gfx::Camera>();
    preview->myCameraTransform = cameraObject;
    preview->myCameraRigRoot = rig;
    preview->myCameraZoomRig = zoom;
    preview->myHuman = CustomizationAssets::Human();
    preview->myResizeValue = CustomizationAssets::PanelSize();
    // Each entry holds a category, the height of the zoom rig, its depth with the panel closed and
    // open, and the lens shift for the same two states. For Owned the depth goes from -4 to -6 and
    // the shift from 0.1 to 0.3.
    preview->myCameraData = {{ECustomizationCategory::Owned, 1.0f, {-4, -6}, {0.1f, 0.3f}},
                             {ECustomizationCategory::Eyes, 1.6f, {-2, -3}, {0.2f, 0.4f}}};
    CustomizationAssets::Human()->SetValue(human);
    rig->SetActive(true);
    human->GetObject().SetEulerAngles({0, 180, 0});

    // A fifth of the screen's width to the right in one frame (200 pixels of 1000): 1200 degrees a second.
    float fifth = float(device::Screen::Width()) / 5;
    // The press gets a frame of its own before the move, so the whole drag falls into a single
    // frame of 0.01 s and the speed can be worked out exactly.
    device::Input::InjectPointerDown({100, 500});
    Engine::Frame(0.01);
    preview->OnPreviewPointerDown();
    device::Input::InjectPointerMove({100 + fifth, 500});
    Engine::Frame(0.01);
    // After that frame a tenth of the speed has been damped away, leaving 1080 degrees a second.
    // The turn itself uses the full speed: 1200 * 0.01 = 12 degrees, from 180 down to 168. The
    // damped speed would give 10.8, which the tolerance of 0.5 tells apart.
    EXPECT_NEAR(preview->SpinVelocity(), 1200 * (1 - 0.1f), 1);
    EXPECT_NEAR(human->GetObject().EulerAngles().y, 180 - 12, 0.5);
    preview->OnPreviewPointerUp();
    device::Input::InjectPointerUp({100 + fifth, 500});
    Frames(40);
    EXPECT_LT(std::fabs(preview->SpinVelocity()), 0.01f);

    // The panel size counts up to 0.55; past it the framing stays; a category without data keeps the last.
    struct Case {
        float size;
        float depth;
        float shift;
    };
    // A size of -1 is held at the closed framing, just as 0.8 is held at the open one. It comes
    // last, so the rig also has to return from the far end.
    for (Case c : {Case{0, -4, 0.1f}, Case{0.55f, -6, 0.3f}, Case{0.8f, -6, 0.3f}, Case{-1, -4, 0.1f}}) {
        CustomizationAssets::PanelSize()->SetValue(c.size);
        Frames(1);
        EXPECT_NEAR(zoom->LocalPosition().z, c.depth, 1e-4) << c.size;
        EXPECT_NEAR(preview->myCamera->LensShift().y, c.shift, 1e-4) << c.size;
    }
    // Only the height is compared: 1.6 belongs to Eyes, while Owned would give 1.0. Hat has no
    // entry, so the same 1.6 must still stand after the next change.
    preview->myCategory = ECustomizationCategory::Eyes;
    Frames(1);
    EXPECT_NEAR(zoom->LocalPosition().y, 1.6f, 1e-5);
    preview->myCategory = ECustomizationCategory::Hat;
    Frames(1);
    EXPECT_NEAR(zoom->LocalPosition().y, 1.6f, 1e-5);

    // Two animated moves within 0.3 s: the second starts where the first had got to and ends on its target.
    preview->MoveRig({10, 0, 0}, Quat(1, 0, 0, 0), true);
    // Four frames leave the first move unfinished, so the second one really interrupts it.
    Frames(4);
    preview->MoveRig({0, 0, 20}, math::Euler({0, 90, 0}), true);
    Frames(1);
    // The interrupted move must not end the new one early. Twelve frames later the rig has stopped
    // on the second target, with nothing left of the first one's 10 along x.
    EXPECT_TRUE(preview->IsMovingRig());
    Frames(12);
    EXPECT_FALSE(preview->IsMovingRig());
    EXPECT_NEAR(glm::distance(rig->Position(), Vec3(0, 0, 20)), 0, 1e-4);
    EXPECT_NEAR(rig->EulerAngles().y, 90, 0.01);

    // Hidden, the rig lets go of the character's camera light.
    human->LightDirectionOverrideEnabled = true;
    // The override is set by hand first, so finding it off afterwards can only come from hiding
    // the rig.
    rig->SetActive(false);
    EXPECT_FALSE(human->LightDirectionOverrideEnabled);
}

// Calls the static framing function with plain numbers, so no scene or fixture is needed.
TEST(HumanPreviewFraming, ATallerScreenBringsTheFigureCloserAndKeepsItInTheBand) {
    // The closet's band: below the HUD (104) and above the sheet and the navigation (1010).
    const Vec2 band{104, 1010};
    // Half the difference of the two margins, as a share of the canvas height, is how far the
    // band's middle lies from the screen's middle: (1010 - 104) / 3840, about 0.236.
    const float depth = -10.5f, centre = (band.y - band.x) / (2 * 1920);
    // The reference canvas keeps the authored framing.
    Vec2 same = HumanPreviewCamera::FitToCanvas(depth, 0.228f, band, 1920);
    EXPECT_FLOAT_EQ(same.x, depth);
    EXPECT_FLOAT_EQ(same.y, 0.228f);
    for (float canvas : {2080.f, 2340.f, 2600.f}) {
        Vec2 fit = HumanPreviewCamera::FitToCanvas(depth, centre, band, canvas);
        // The band's growth relative to the screen. For a canvas of 2340 the band grows from 806
        // to 1226, a factor of 1.521, and 1920 / 2340 brings that to about 1.248. The depth must
        // then lie between -10.5 and about -8.41.
        float grown = (canvas - band.x - band.y) / (1920 - band.x - band.y) * (1920 / canvas);
        // Closer, so that the figure grows into the taller band, yet no faster than the band grows.
        EXPECT_GT(fit.x, depth) << canvas;
        EXPECT_LT(fit.x, depth / grown) << canvas;
        // What stood at the band's middle stays at its middle.
        EXPECT_NEAR(fit.y, (band.y - band.x) / (2 * canvas), 1e-5) << canvas;
    }
}

TEST_F(NavigationPreviewTest, TheMirrorSwapsTexturesAtThreeMetresAndThePreviewerNeedsAnIntensityPerLight) {
    Ref<Object> surface = Object::Create("Surface");
    Ref<Object> mirrorObject = Object::Create("Mirror", surface);
    mirrorObject->AddComponent<gfx::Camera>();
    auto mirror = mirrorObject->AddComponent<Mirror>();
    Ref<Object> target = Object::Create("Target");
    mirror->target = target;
    Frames(1);
    struct Case {
        float distance;
        bool big;
    };
    // The limit itself still counts as near: 3 uses the big texture and 3.01 does not. Near and
    // far alternate, so the swap is tried in both directions.
    for (Case c : {Case{5, false}, Case{3, true}, Case{3.01f, false}, Case{2, true}}) {
        target->SetPosition({0, 0, c.distance});
        Frames(1);
        EXPECT_EQ(mirror->IsUsingBigTexture(), c.big) << c.distance;
    }

    Ref<Object> stage = Object::Create("Stage");
    stage->SetActive(false);
    auto previewer = stage->AddComponent<Previewer>();
    for (int i = 0; i < 3; ++i) {
        auto light = Object::Create("Light", stage)->AddComponent<gfx::Light>();
        light->SetIntensity(0.25f);
        previewer->myAdditionalLights.push_back(light);
    }
    // Two intensities for three lights do not match, so none is applied. Even the first two lights
    // keep their 0.25 when the stage is switched on.
    previewer->myLighting.additionalLightIntensity = {2, 3};
    stage->SetActive(true);
    for (auto& light : previewer->myAdditionalLights) EXPECT_FLOAT_EQ(light->Intensity(), 0.25f);
    previewer->myLighting.additionalLightIntensity = {2, 3, 4};
    // The stage is already active, so the corrected list has to be applied by an explicit call.
    // The third light then takes the third value, 4.
    previewer->ApplyLighting();
    EXPECT_FLOAT_EQ(previewer->myAdditionalLights[2]->Intensity(), 4);
    // An empty address changes nothing.
    previewer->SetTop("");
}

// Loads the scene as a whole, in contrast to the tests above, which build their parts by hand.
TEST_F(NavigationPreviewTest, ThePreviewerSceneDressesAndPosesItsCharacterBesideAMirror) {
    std::filesystem::create_directory_symlink(customization_test::HvData() + "/characters", DataPath("characters"));
    SceneManager::LoadScene("Previewer");
    // Gives the scene time to load and dress its character before the outfit is read.
    Frames(40);
    auto previewer = SceneManager::FindObjectOfType<Previewer>();
    ASSERT_TRUE(previewer && previewer->myHuman);
    auto record = previewer->myHuman->GetActiveConfigRef();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Hair, "HairNone");
    EXPECT_EQ(record->Top, "TShirt01Black");
    auto mirror = SceneManager::FindObjectOfType<Mirror>();
    ASSERT_TRUE(mirror);
    // The big texture is used up to three metres, so this also shows that the scene places the
    // mirror's target that near.
    EXPECT_TRUE(mirror->IsUsingBigTexture());
    // The screen's size is part of the name, so runs at different sizes do not overwrite each
    // other's pictures.
    Shot("previewer_" + std::to_string(device::Screen::Width()) + "x" + std::to_string(device::Screen::Height()));
}
