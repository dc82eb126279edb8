// The closet drawn for real: each tab, the filter panel and the item card, written as PNGs to look
// at (screens/closet-*.png), at the screen size of HV_SCREEN ("768x1024") or the phone's 540x960.

#include "ClosetFixture.h"

#include "character/items/ClothingShop.h"
#include "customization/CustomizationTypes.h"
#include "customization/closet/ClosetMenu.h"
#include "customization/closet/ClosetTemplates.h"
#include "customization/closet/CustomizationFiltering.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/EquippableItemWidget.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/ItemCardWidget.h"
#include "customization/closet/OutfitCardWidget.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Screen.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/Builder.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Utils.h"
#include "menus/BuildSettings.h"
#include "menus/MenusTypes.h"
#include "menus/Theme.h"
#include "online/economy/Economy.h"
#include "online/economy/UserDataManager.h"

#include <cstdio>

void RegisterMenuTemplates();

namespace {

/// While set, the server's time does not answer, and a login keeps the wallet's turn.
bool ourLoginHeld = false;
Task<std::optional<std::string>> HeldServerTime(std::string*) {
    co_await WaitUntil([] { return !ourLoginHeld; });
    co_return std::nullopt;
}

class ClosetScreenTest : public ClosetTest {
protected:
    static void SetUpTestSuite() {
        int w = W, h = H;
        if (const char* s = std::getenv("HV_SCREEN")) std::sscanf(s, "%dx%d", &w, &h);
        std::string error;
        theWindow = program_window::Open(w, h, error);
        ASSERT_TRUE(theWindow) << error;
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
    Ref<Object> myScreen;
    Ref<CustomizationNavigation> myNav;
    /// The closet as its opening leaves it, on the tab of a category.
    void OpenCloset(ECustomizationCategory category = ECustomizationCategory::Owned) {
        ASSERT_TRUE(MakePlayer());
        myScreen = Templates::Instantiate("ClosetMenu");
        ASSERT_TRUE(myScreen);
        myScreen->SetActive(false);
        PreviewPlacement::Park(myPlayer, myScreen->GetComponent<ClosetMenu>()->myHumanPreviewCamera);
        LoadOutfits();
        myScreen->SetActive(true);
        myNav = myScreen->GetComponentInChildren<CustomizationNavigation>(true);
        ASSERT_TRUE(myNav);
        myNav->SelectCategory(category, false);
        Frames(3);
    }
    Ref<EquippableItemWidget> GridOf(ECustomizationCategory category) const {
        for (auto& g : myScreen->GetComponentsInChildren<EquippableItemWidget>(false))
            if (g->Category() == category && !g->DisplayedOwnedOnly()) return g;
        return {};
    }
    static Ref<EquippableItemElementPlaceholder> LockedCell(const EquippableItemWidget& grid, int skip = 0) {
        for (auto& [item, cell] : grid.Placeholders())
            if (!item->IsUnlocked() && !item->IsNone && skip-- == 0) return cell;
        return {};
    }
    bool BarShown() const { return myNav->myItemPreviewOptionsContainer->ActiveSelf(); }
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
    PreviewPlacement::Park(myPlayer, menu->myHumanPreviewCamera);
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

TEST_F(ClosetScreenTest, TheCharacterStandsLargeInALitArchBetweenTheHudAndTheSheet) {
    // The arch's picture comes from the game's data folder.
    const std::string before = io::Folders::Data();
    ASSERT_TRUE(io::Folders::SetData(std::getenv("HV_DATA") ? std::getenv("HV_DATA") : "build/data"));
    OpenCloset();
    Frames(3);
    auto menu = myScreen->GetComponent<ClosetMenu>();
    auto camera = menu->myHumanPreviewCamera->myCamera;
    ASSERT_TRUE(camera);
    // Screen pixels from the bottom: the feet stand above the sheet, the head below the HUD, and the
    // figure takes most of the band between the HUD and the sheet over the navigation bar.
    const float h = float(device::Screen::Height()), unit = h / 1920;
    const float hudBottom = h - theme::HUD_HEIGHT * unit, band = hudBottom - (860 + theme::NAV_HEIGHT) * unit;
    auto sheet = myScreen->FindDeep("Sheet")->GetComponent<ui::RectTransform>();
    float feet = camera->WorldToScreen(PreviewPlacement::PARKING_PLACE).y;
    float head = camera->WorldToScreen(PreviewPlacement::PARKING_PLACE + Vec3(0, 1.7f, 0)).y;
    EXPECT_GT(feet, sheet->WorldRect().y + sheet->WorldRect().height);
    EXPECT_LT(head, hudBottom);
    EXPECT_GT(head - feet, 0.8f * band);

    // Beside the figure, inside the arch, the lit vellum; right of the arch, above the card, the
    // wall's green panels: no flat backdrop.
    auto image = gfx::Graphics::ReadScreen();
    auto at = [&](float x, float yFromBottom) {
        const uint8_t* p = &image.rgba[(size_t(image.height - 1 - int(yFromBottom)) * size_t(image.width) +
                                        size_t(x * float(image.width))) *
                                       4];
        return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f);
    };
    Vec3 beside = camera->WorldToScreen(PreviewPlacement::PARKING_PLACE + Vec3(0.45f, 1.2f, 0.6f));
    Color arch = at(beside.x / float(image.width), beside.y);
    EXPECT_GT(arch.r, 0.75f);
    EXPECT_GT(arch.r - arch.b, 0.08f);
    Color wall = at(0.94f, hudBottom - 20 * unit);
    EXPECT_LT(wall.r, 0.4f);
    EXPECT_GT(wall.g, wall.r);
    Shot("figure");
    Object::Destroy(myScreen, DestroyMode::Immediate);
    if (!before.empty()) io::Folders::SetData(before);
}

namespace {

/// Whether a tap at the middle of the control reaches it, rather than a card or panel above it.
bool Reachable(const Ref<Object>& control) {
    auto rect = control ? control->GetComponent<ui::RectTransform>() : Ref<ui::RectTransform>();
    if (!rect || !control->ActiveInHierarchy()) return false;
    auto c = rect->WorldCorners();
    Vec2 middle = (Vec2(c[0]) + Vec2(c[2])) / 2.f;
    auto hits = ui::EventSystem::RaycastAll(middle);
    if (hits.empty() || !hits.front().object) return false;
    for (Object* o = hits.front().object.Get(); o; o = o->Parent())
        if (o == control.Get()) return true;
    return false;
}

} // namespace

TEST_F(ClosetScreenTest, TheCardsLeaveTheTabsAndTheItemBarFree) {
    // On the phone's short screen the card once stood over the right half of the sheet's top row:
    // the Glasses tab and the Purchase button could not be tapped. The main menu shows the closet
    // between its HUD and its tab bar, so it is framed the same way here.
    Ref<Object> frame = Object::Create("Frame");
    frame->SetLayer(layers::UI);
    frame->AddComponent<ui::Canvas>();
    frame->AddComponent<ui::CanvasScaler>()->Apply();
    ui::Builder(frame, theme::Look()).Stretch();
    ui::Builder area =
        ui::Builder(frame, theme::Look()).Node("Area").Stretch(0, theme::NAV_HEIGHT, 0, theme::HUD_HEIGHT);
    OpenCloset(ECustomizationCategory::Top);
    myScreen->SetParent(area.ObjectRef(), false);
    myScreen->GetComponent<ui::RectTransform>()->SetInsets(0, 0, 0, 0);
    Frames(3);
    for (auto& tab : myNav->myNavigationElements)
        EXPECT_TRUE(Reachable(tab->myButton->ObjectRef())) << tab->GetObject().Name();
    auto grid = GridOf(ECustomizationCategory::Top);
    ASSERT_TRUE(grid);
    auto locked = LockedCell(*grid);
    ASSERT_TRUE(locked);
    RunLoads(grid->OnEquippableItemSelected(locked));
    Frames(3);
    ASSERT_TRUE(BarShown());
    EXPECT_TRUE(Reachable(myNav->myItemPreviewPurchaseButton->ObjectRef()));
    EXPECT_TRUE(Reachable(myNav->myItemPreviewCancelButton->ObjectRef()));
    RunLoads(grid->CancelHighlight());
    Object::Destroy(frame, DestroyMode::Immediate);
}

namespace {

/// A wallet that takes a few frames to charge, as the online one does.
class SlowShop : public ClothingShop {
public:
    int gems = 500;
    int pays = 0;
    int GemCount() override { return gems; }
    Task<Payment> PayGems(int amount) override {
        ++pays;
        co_await Delay(0.1);
        Payment p{gems >= amount, gems};
        if (p.paid) gems -= amount;
        co_return p;
    }
    void ShowMissingGems(const std::string&, const std::string&, std::function<void(int)>) override {}
    void OpenGemStore() override {}
    std::vector<Parameter> SceneParameters() override { return {}; }
    void LogPurchase(std::vector<Parameter>) override {}
};

} // namespace

TEST_F(ClosetScreenTest, APurchaseIsChargedOnceAndHoldsTheGridUntilItEnds) {
    auto shop = std::make_shared<SlowShop>();
    ClothingShop::Set(shop);
    OpenCloset(ECustomizationCategory::Top);
    auto grid = GridOf(ECustomizationCategory::Top);
    ASSERT_TRUE(grid);
    auto first = LockedCell(*grid), second = LockedCell(*grid, 1);
    ASSERT_TRUE(first && second);
    auto bought = first->Item;
    RunLoads(grid->OnEquippableItemSelected(first));
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(Worn().Top, bought->Address);

    // Pressed twice, and another cell tapped while the charge is awaited: one charge, no swap.
    Task<> purchase = grid->PurchaseHighlighted();
    myNav->OnPurchaseButton();
    RunLoads(grid->OnEquippableItemSelected(second));
    EXPECT_EQ(grid->HighlightedPlaceholder(), first);
    RunLoads(std::move(purchase));
    EXPECT_EQ(shop->pays, 1);
    EXPECT_EQ(shop->gems, 500 - bought->GemPrice);
    EXPECT_TRUE(bought->IsUnlocked());
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(grid->HighlightedPlaceholder());
    EXPECT_EQ(myController->Outfit()->Top(), bought->Address);
    // The bought piece joins the owned group, ahead of every locked one, and is marked worn.
    ASSERT_TRUE(grid->EquippedPlaceholder());
    EXPECT_EQ(grid->EquippedPlaceholder()->Item, bought);
    ClothingShop::Set(nullptr);
}

TEST_F(ClosetScreenTest, NewFiltersAndHidingTakeThePreviewOffFirst) {
    OpenCloset(ECustomizationCategory::Top);
    auto grid = GridOf(ECustomizationCategory::Top);
    ASSERT_TRUE(grid);
    const std::string saved = myController->Outfit()->Top();
    RunLoads(grid->OnEquippableItemSelected(LockedCell(*grid)));
    ASSERT_TRUE(grid->HighlightedPlaceholder());
    auto filters = ClosetAssets::Shared().filters;
    filters->SetStyle("LOUNGE");
    filters->Invoke();
    RunLoads(myController->WaitUntilIdle());
    EXPECT_FALSE(grid->HighlightedPlaceholder());
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Worn().Top, saved);
    for (auto& [item, cell] : grid->Placeholders())
        if (!item->IsNone) EXPECT_EQ(item->Style, ItemProp::STYLES::LOUNGE) << item->Address;
    filters->ResetFilters();
    filters->Invoke();

    // A tab switch while another operation runs: the closet waits for it, then takes the preview off.
    RunLoads(grid->OnEquippableItemSelected(LockedCell(*grid)));
    myController->SetBusy(true);
    myNav->SelectCategory(ECustomizationCategory::Shoes, false);
    Frames(3);
    EXPECT_TRUE(myController->IsPreviewing()); // not refused and lost
    myController->SetBusy(false);
    Frames(3);
    RunLoads(myController->WaitUntilIdle());
    EXPECT_FALSE(myController->IsPreviewing());
    EXPECT_EQ(Worn().Top, saved);
    EXPECT_EQ(myController->Outfit()->Top(), saved);
    EXPECT_TRUE(GridOf(ECustomizationCategory::Shoes));
    EXPECT_GT(GridOf(ECustomizationCategory::Shoes)->Placeholders().size(), 0u);
}

TEST_F(ClosetScreenTest, TheItemCardUpgradesTheItemOfThePressAndOffersTheButtonOnlyWhereItCounts) {
    OpenCloset(ECustomizationCategory::Top);
    auto grid = GridOf(ECustomizationCategory::Top);
    auto card = myScreen->GetComponentInChildren<ItemCardWidget>(true);
    ASSERT_TRUE(grid && card);
    std::shared_ptr<ClothingItem> formal;
    for (auto& [item, cell] : grid->Placeholders())
        if (item->Style == ItemProp::STYLES::FORMAL && item->Tier == ClothingItem::eTier::TIER_1) formal = item;
    ASSERT_TRUE(formal && formal->Archive());
    auto cellOf = [&](const std::shared_ptr<ClothingItem>& item) {
        for (auto& [i, cell] : grid->Placeholders())
            if (i == item) return cell;
        return Ref<EquippableItemElementPlaceholder>();
    };
    // Locked: no button.
    ClosetAssets::Shared().highlighted->SetValue(Ref<Component>(cellOf(formal)));
    EXPECT_FALSE(card->myButtonContainer->ActiveSelf());
    ClosetAssets::Shared().highlighted->SetValue({});
    ASSERT_TRUE(formal->Give());
    grid->PopulateItems(ECustomizationCategory::Top, false);
    ClosetAssets::Shared().highlighted->SetValue(Ref<Component>(cellOf(formal)));
    EXPECT_TRUE(card->myButtonContainer->ActiveSelf());
    EXPECT_EQ(formal->StyleRating(), 1);

    auto wallet = UserDataManager::Instance();
    ASSERT_TRUE(wallet);
    RunLoads(wallet->AddStyleTokens(5 - wallet->GetStyleTokensCount()));
    ASSERT_EQ(wallet->GetStyleTokensCount(), 5);
    Task<> upgrade = card->OnUpgradeButtonClicked();
    // The highlight moves while the tokens are taken: the pressed item is the one upgraded.
    ClosetAssets::Shared().highlighted->SetValue(Ref<Component>(LockedCell(*grid)));
    RunLoads(std::move(upgrade));
    EXPECT_EQ(formal->StyleRating(), 2);
    EXPECT_EQ(wallet->GetStyleTokensCount(), 0);
    EXPECT_EQ(Economy::StyleTokensRequired(formal->StyleRating()), 10);

    // Another debit waits in the wallet's line (a login holds it) and takes the tokens first: the
    // upgrade pressed meanwhile is refused where it would charge, and the rating stays.
    RunLoads(wallet->AddStyleTokens(10));
    ourLoginHeld = true;
    Utils::SetServerTimeFetch(&HeldServerTime);
    Task<> login = UserDataManager::Login();
    Task<bool> other = wallet->ConsumeStyleTokens(10);
    Task<> refused = card->OnUpgradeButtonClicked();
    ourLoginHeld = false;
    RunLoads(std::move(login));
    RunLoads(std::move(refused));
    Utils::SetServerTimeFetch({});
    EXPECT_TRUE(other.Result());
    EXPECT_EQ(wallet->GetStyleTokensCount(), 0);
    EXPECT_EQ(formal->StyleRating(), 2);

    // BASIC pieces never offer it.
    ClosetAssets::Shared().highlighted->SetValue(Ref<Component>(cellOf(ItemOf("TShirt01Black"))));
    EXPECT_FALSE(card->myButtonContainer->ActiveSelf());
}

TEST_F(ClosetScreenTest, AnOutfitNamingAMissingPieceShowsAnEmptyRow) {
    OpenCloset();
    auto card = myScreen->GetComponentInChildren<OutfitCardWidget>(true);
    ASSERT_TRUE(card);
    myController->Outfit()->SetShoes("ShoesLongGone");
    EXPECT_FALSE(card->ShoesItem());
    EXPECT_EQ(card->myShoes.styleText->GetText(), "");
    myController->Outfit()->SetOnePiece(Locked("OnePiece")->Address);
    EXPECT_TRUE(card->IsUsingOnePiece());
    EXPECT_FALSE(card->myBottomContainer->ActiveSelf());
    // The card closes up round the two rows left, with no empty band below them.
    auto rect = card->GetObject().GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(rect->Size().y, OutfitCardWidget::Height(2, false));
    EXPECT_LT(rect->Size().y, OutfitCardWidget::Height(3, false));
}

TEST_F(ClosetScreenTest, AClosingWhileTheOpeningWaitsMovesNothing) {
    ASSERT_TRUE(MakePlayer());
    const Vec3 at{3, 0, 2};
    myPlayer->GetObject().SetPosition(at);
    Ref<Object> screen = Templates::Instantiate("ClosetMenu");
    auto menu = screen->GetComponent<ClosetMenu>();
    screen->SetActive(false);
    // No scene characters yet: the opening waits for the player.
    menu->MenuBegin(ClosetMenu::OpenData{}, {});
    Frames(3);
    EXPECT_FALSE(menu->Opened());
    menu->MenuEnd();
    Frames(5);
    EXPECT_FALSE(menu->Opened());
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(myPlayer->GetObject().Position(), at);
    Object::Destroy(screen, DestroyMode::Immediate);
}

TEST_F(ClosetScreenTest, AnOpeningAndAClosingByTheMenusLeaveTheExitCodeAsTheLastBackOrUseSetIt) {
    ASSERT_TRUE(MakePlayer());
    Ref<Object> screen = Templates::Instantiate("ClosetMenu");
    auto menu = screen->GetComponent<ClosetMenu>();
    screen->SetActive(false);
    for (EClosetExitCode earlier : {EClosetExitCode::Applied, EClosetExitCode::Canceled}) {
        ClosetMenu::ExitCode = earlier;
        menu->MenuBegin(ClosetMenu::OpenData{ClosetMenu::eOpenFrom::Game, ItemProp::STYLES::ERROR, 1}, {});
        EXPECT_EQ(ClosetMenu::ExitCode, earlier) << "the opening wrote it";
        Frames(3);
        menu->MenuEnd(); // a closing by the tab bar or the menu stack, not by Back or Use
        Frames(2);
        EXPECT_EQ(ClosetMenu::ExitCode, earlier) << "a closing by the menus wrote it";
    }
    ClosetMenu::ExitCode = EClosetExitCode::Canceled;
    Object::Destroy(screen, DestroyMode::Immediate);
}
