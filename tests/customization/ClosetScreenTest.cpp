// The closet drawn for real: each tab, the filter panel and the item card, written as PNGs to look
// at (screens/closet-*.png), at the screen size of HV_SCREEN ("768x1024") or the phone's 540x960.

#include "ClosetFixture.h"

#include "customization/CustomizationTypes.h"
#include "customization/closet/ClosetMenu.h"
#include "customization/closet/ClosetTemplates.h"
#include "customization/closet/CustomizationFiltering.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/EquippableItemWidget.h"
#include "customization/closet/FilterSettings.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTypes.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/BuildSettings.h"
#include "menus/MenusTypes.h"

#include <cstdio>

void RegisterMenuTemplates();

namespace {

class ClosetScreenTest : public ClosetTest {
protected:
    static void SetUpTestSuite() {
        if (!theWindow) {
            int w = W, h = H;
            if (const char* s = std::getenv("HV_SCREEN")) std::sscanf(s, "%dx%d", &w, &h);
            std::string error;
            theWindow = device::Window::Open({"closet", w, h, false, false}, error);
            ASSERT_TRUE(theWindow) << error;
            ASSERT_TRUE(gfx::Graphics::Start());
        }
        ui::Fonts::SetFolder(std::string(std::getenv("HV_DATA") ? std::getenv("HV_DATA") : "build/data") + "/fonts");
        gfx::RegisterResourceLoaders();
        ui::RegisterResourceLoaders();
        ui::UiRenderer::Install();
        ui::EventSystem::Install();
        device::Events::Install();
    }
    void SetUp() override {
        ClosetTest::SetUp();
        if (IsSkipped()) return;
        anim::RegisterTypes();
        gfx::RegisterRenderTypes();
        ui::RegisterUiTypes();
        RegisterMenusTypes();
        RegisterMenuTemplates();
        RegisterCustomizationTypes();
        std::string data = std::getenv("HV_DATA") ? std::getenv("HV_DATA") : "build/data";
        LocalizationManager::SetRootPath(data + "/Localization");
        LocalizationManager::Init();
        // The catalogue again, read as a developer build does: pieces without shop texts stay shown.
        BuildSettings::Settings()->DeploymentStage = BuildSettings::eDeploymentStage::DEV;
        Run(AssetLoader::MakeValid());
        // The closet's shared holder is the one the fixture's controller dresses.
        myHumanAsset = ClosetAssets::Shared().human;
        myController = ClosetAssets::Shared().outfit;
        myController->myHuman = myHumanAsset;
    }
    void TearDown() override {
        BuildSettings::Settings()->DeploymentStage = BuildSettings::eDeploymentStage::RELEASE;
        if (myHumanAsset) myHumanAsset->SetValue({});
        ClosetTest::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 30);
    }
    static void Shot(const std::string& name) {
        auto image = gfx::Graphics::ReadScreen();
        int w = device::Screen::Width(), h = device::Screen::Height();
        std::filesystem::create_directories("screens");
        Save(image, "screens/closet-" + name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    }
};

} // namespace

TEST_F(ClosetScreenTest, EveryTabTheFilterPanelAndTheItemCard) {
    ASSERT_TRUE(MakePlayer());
    Ref<Object> screen = Templates::Instantiate("ClosetMenu");
    ASSERT_TRUE(screen);
    screen->SetActive(false);
    auto menu = screen->GetComponent<ClosetMenu>();
    // What the opening does once the scene's player exists: park it before the rig and load the outfits.
    myPlayer->GetObject().SetPositionAndRotation(ClosetMenu::PARK, math::Euler({0, 180, 0}));
    menu->myHumanPreviewCamera->MoveRig(ClosetMenu::PARK, Quat(1, 0, 0, 0), false);
    LoadOutfits();
    screen->SetActive(true);
    Frames(6);
    Shot("owned");

    auto nav = screen->GetComponentInChildren<CustomizationNavigation>(true);
    ASSERT_TRUE(nav);
    using C = ECustomizationCategory;
    for (auto [category, name] : {std::pair{C::Top, "tops"},
                                  {C::Bottom, "bottoms"},
                                  {C::OnePiece, "dresses"},
                                  {C::Shoes, "shoes"},
                                  {C::Hat, "hats"},
                                  {C::Glasses, "glasses"}}) {
        nav->SelectCategory(category, false);
        RunLoads(myController->WaitUntilIdle());
        Frames(4);
        Shot(name);
    }

    // A locked top, tapped: the item bar and the item card.
    nav->SelectCategory(C::Top, false);
    Frames(3);
    Ref<EquippableItemWidget> grid;
    for (auto& g : screen->GetComponentsInChildren<EquippableItemWidget>(false))
        if (g->Category() == C::Top && !g->DisplayedOwnedOnly()) grid = g;
    ASSERT_TRUE(grid);
    Ref<EquippableItemElementPlaceholder> locked;
    for (auto& [item, cell] : grid->Placeholders())
        if (!item->IsUnlocked() && item->Style != ItemProp::STYLES::BASIC) {
            locked = cell;
            break;
        }
    ASSERT_TRUE(locked);
    RunLoads(grid->OnEquippableItemSelected(locked));
    RunLoads(myController->WaitUntilIdle());
    Frames(4);
    Shot("itemcard");
    EXPECT_EQ(Worn().Top, locked->Item->Address);

    auto filtering = screen->GetComponentInChildren<CustomizationFiltering>(true);
    ASSERT_TRUE(filtering);
    RunLoads(grid->CancelHighlight());
    filtering->ToggleFilterPanel();
    Frames(4);
    Shot("filters");
    filtering->ToggleFilterPanel();
    Frames(2);
    Object::Destroy(screen, DestroyMode::Immediate);
}
