/*
 * Opens one window for a whole suite and gives each test its own scene, preferences file and log
 * capture. SetUpTestSuite registers the types, opens the window and points fonts and localization
 * at the data folder; SetUp and TearDown then bracket every test. Tests move time on only through
 * Frames, so their results do not hang on the wall clock. ScreenSize and Shot build on it: both
 * change what the canvases draw to and then run frames so that the change takes effect.
 */
#pragma once
// The story widgets on a real window: the built data folder (fonts, bubble styles, coins), the
// templates, preferences in a temporary file, and pictures of what the widgets draw.

#include "ProgramWindow.h"
#include "character/CharacterTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"
#include "foundation/FoundationTypes.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/SceneInfo.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "menus/Theme.h"
#include "online/OnlineTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "storygraph/StoryGraphTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>


class WidgetTest : public ::testing::Test {
protected:
    // Static because SetUpTestSuite fills it before any test object exists, and the tests of a
    // suite share it.
    static inline device::Window* theWindow = nullptr;
    static inline IVec2 theSize{540, 960};
    std::filesystem::path myRoot;
    std::vector<std::string> myLog;
    int myHook = 0;

    static void SetUpTestSuite() {
        // GoogleTest calls this once for each suite that derives from the fixture. The flag keeps
        // the type registrations to one per process, while the window and the steps after it run
        // again for each suite.
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterFoundationTypes();
            RegisterOnlineTypes();
            RegisterMenusTypes();
            RegisterMenuTemplates();
            RegisterCharacterTypes();
            RegisterStoryGraphTypes();
            RegisterScenePlayerTypes();
        }
        std::string error;
        theWindow = program_window::Open(theSize.x, theSize.y, error);
        ASSERT_TRUE(theWindow) << error;
        // HV_DATA must name the data folder; the fonts and the localization root are both derived
        // from it, so without it the set-up stops here.
        const char* data = std::getenv("HV_DATA");
        ASSERT_TRUE(data);
        ASSERT_TRUE(io::Folders::SetData(data));
        ui::Fonts::SetFolder(std::string(data) + "/fonts");
        ui::RegisterResourceLoaders();
        ui::UiRenderer::Install();
        ui::EventSystem::Install();
        device::Events::Install();
        LocalizationManager::SetRootPath(std::string(data) + "/Localization");
        LocalizationManager::Init();
    }

    void SetUp() override {
        // The test name and the process id go into the folder name, so tests run at the same time
        // in separate processes do not share a prefs.db.
        myRoot = std::filesystem::temp_directory_path() /
                 ("hv_widgets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        std::filesystem::create_directories(myRoot);
        ASSERT_TRUE(io::Prefs::Open((myRoot / "prefs.db").string()));
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        // This frame runs before the log hook is added, so messages from bringing up the scene do
        // not end up in myLog.
        Frames(1);
        CurrentScene::Set(SceneInfo("SR0000", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL));
        // The hook captures this, so it must not outlive the test object; TearDown removes it
        // first, before the shutdown can log anything.
        myHook = Log::AddHook([this](LogLevel, std::string_view text, std::string_view) { myLog.emplace_back(text); });
    }
    void TearDown() override {
        Log::RemoveHook(myHook);
        device::Input::Reset();
        Engine::Shutdown();
        CurrentScene::Clear();
        // The preferences file lies inside myRoot, so it is closed before the folder is deleted.
        io::Prefs::Close();
        std::filesystem::remove_all(myRoot);
    }

    // The default step makes 30 frames one second of engine time.
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    /// The window at a phone's pixel size; the canvases follow at the next frame.
    static void ScreenSize(int w, int h) {
        theWindow->SetSize(w, h);
        ui::Canvas::SetScreenSize({w, h});
        Frames(1);
    }
    /// Draws the canvases into a picture of `size` pixels for `frames` frames, then writes it.
    static void Shot(const std::vector<Ref<ui::Canvas>>& canvases, IVec2 size, int frames, const std::string& name) {
        auto target = std::make_shared<gfx::RenderTexture>(size.x, size.y, false);
        for (auto& c : canvases) c->SetTarget(target);
        Frames(frames);
        // The pixels are read while the canvases still point at the texture; afterwards a null
        // target releases them from it.
        auto image = target->ReadPixels();
        for (auto& c : canvases) c->SetTarget(nullptr);
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        ASSERT_TRUE(png);
        std::filesystem::create_directories("tests");
        std::ofstream("tests/" + name + ".png", std::ios::binary) << *png;
    }
    /// A story page behind the widgets of a canvas: the night gradient with a lit window.
    static ui::Builder Backdrop(const Ref<Object>& canvas) {
        ui::Builder page(canvas, theme::Look());
        ui::Builder back = page.Box(theme::Vertical(theme::PINE, theme::NIGHT), "Backdrop").Stretch();
        // Siblings draw in order, so going first puts the backdrop behind widgets that were
        // already on the canvas.
        back.Get().SetAsFirstSibling();
        back.Box(theme::Vertical(theme::MOSS, theme::PINE, 240), "Window")
            .Anchor("UpperCenter")
            .Position(0, -180)
            .Size(480, 900);
        return back;
    }
    // Matches any part of a line, over everything logged since SetUp.
    bool Logged(std::string_view part) const {
        for (auto& line : myLog)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};
