/*
 * Brings up a real window with the engine's UI and asset services, so that tests can open
 * customization screens, tap them and read back what was drawn. The window, fonts and installed
 * services are made once for the suite. Before a test body runs, types and templates are
 * registered, the data files are copied in and the asset loader is pointed at the character files.
 * A test then calls MakePlayer to get a character, drives the engine with Frames and Tap, and can
 * keep a picture with Shot. The shared customization assets are emptied on both sides of a test,
 * because they would otherwise carry one test's character into the next.
 */
#pragma once
// The customization screens drawn for real: a hidden window, the theme's fonts, the item catalogue
// made from the generated character files, and a scene whose character subsystem holds the player.

#include "books/BooksTypes.h"
#include "character/RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "customization/CustomizationAssets.h"
#include "customization/CustomizationTypes.h"
#include "customization/appearance/AppearanceWidgets.h"
#include "customization/closet/ClosetOutfitController.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/GltfModel.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/io/Json.h"
#include "engine/io/Png.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/core/FloatAsset.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/MenusTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/StoryGraphTypes.h"

#include <filesystem>
#include <fstream>

void RegisterMenuTemplates();

#include "customization/CatalogueItems.h"

namespace customization_test {

/// Empty holders: the shared assets outlive a test.
inline void ResetSharedAssets() {
    CustomizationAssets::Human()->SetValue({});
    CustomizationAssets::HumanConfig()->SetValue(nullptr);
    CustomizationAssets::EditedOutfit()->SetValue(nullptr);
    CustomizationAssets::PanelSize()->SetValueWithoutNotify(0);
    CustomizationAssets::OutfitController()->SetBusy(false);
}

} // namespace customization_test

class CustomizationTest : public DrawingRigTest {
protected:
    Ref<Subhuman> mySubhuman;

    /// The screen size: HV_SCREEN ("768x1024") or the phone's 540x960.
    static std::pair<int, int> ScreenSize() {
        // The defaults stay for whatever sscanf can't read: "768x1024" sets both numbers, while
        // "768" alone changes the width and keeps the height.
        int w = W, h = H;
        if (const char* s = std::getenv("HV_SCREEN")) std::sscanf(s, "%dx%d", &w, &h);
        return {w, h};
    }
    static void SetUpTestSuite() {
        auto [w, h] = ScreenSize();
        std::string error;
        theWindow = program_window::Open(w, h, error);
        // A failed assertion returns from here, so nothing below is installed without a window.
        ASSERT_TRUE(theWindow) << error;
        std::string data = customization_test::HvData();
        ui::Fonts::SetFolder(data + "/fonts");
        gfx::RegisterResourceLoaders();
        ui::RegisterResourceLoaders();
        ui::UiRenderer::Install();
        ui::EventSystem::Install();
        device::Events::Install();
    }
    void SetUp() override {
        DrawingRigTest::SetUp();
        // The skip leaves SetUp at once and the test body doesn't run, but TearDown still does, so
        // TearDown must not rely on anything set up below this line.
        if (!HumanTemplate::Available(CharactersFolder())) GTEST_SKIP() << "no character files";
        std::string data = customization_test::HvData();
        anim::RegisterTypes();
        gfx::RegisterRenderTypes();
        ui::RegisterUiTypes();
        RegisterMenusTypes();
        RegisterMenuTemplates();
        RegisterStoryGraphTypes();
        RegisterBooksTypes();
        RegisterScenePlayerTypes();
        RegisterCustomizationTypes();
        LocalizationManager::SetRootPath(data + "/Localization");
        LocalizationManager::Init();
        // No overwrite option is given, so the copy throws if a file is already there; the target
        // folder has to start without these files.
        std::filesystem::copy(data + "/Customization", DataPath("Customization"),
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(data + "/Animations", DataPath("Animations"), std::filesystem::copy_options::recursive);
        WriteData("ItemList.json", customization_test::ItemList());
        WriteData("AssetList.json", customization_test::AssetList());
        // The lists and the resource source must be in place before MakeValid runs.
        AssetLoader::SetResourceSource(&customization_test::LoadCharacterFile);
        Run(AssetLoader::MakeValid());
        customization_test::ResetSharedAssets();
        // Messages from the set-up are dropped, so the error check in MakePlayer covers only what
        // comes after this point.
        myLog.clear();
    }
    void TearDown() override {
        customization_test::ResetSharedAssets();
        AssetLoader::SetResourceSource({});
        DrawingRigTest::TearDown();
    }

    /// The scene's character subsystem with the player built from the saved record.
    Ref<Human> MakePlayer(bool build = true) {
        mySubhuman = Run(Subhuman::Create());
        auto record = ArchiveManager::GetArchive<HumanConfig>("Player");
        // The hair is put on the record before the subsystem gets it, so the character is built
        // with it.
        record->PropHair("LongHair01");
        mySubhuman->AddHumanConfig(record);
        if (build) Run(mySubhuman->InstantiateHumans());
        // An error logged since SetUp marks the test as failed but doesn't stop it.
        for (auto& [level, text] : myLog)
            if (level == LogLevel::Error) ADD_FAILURE() << text;
        return mySubhuman->GetHuman("Player");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 30);
    }
    static void Tap(Vec2 ref) { // reference units from the top left
        int w = device::Screen::Width(), h = device::Screen::Height();
        // Both axes end up scaled by w / 1080, since h cancels out of the second one. On a 540x960
        // screen the point (540, 960) becomes pixel (270, 480).
        Vec2 px{ref.x * w / 1080.f, ref.y * h / (1080.f * h / w)};
        device::Input::InjectPointerDown(px);
        // The press gets a frame of its own before the release, so the two aren't handled
        // together.
        Frames(1);
        device::Input::InjectPointerUp(px);
        Frames(2);
    }
    static void Shot(const std::string& name) {
        auto image = gfx::Graphics::ReadScreen();
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        ASSERT_TRUE(png);
        // The folder is relative to the working directory, and a picture of the same name is
        // replaced.
        std::filesystem::create_directories("screens");
        std::ofstream("screens/" + name + ".png", std::ios::binary) << *png;
    }
};
