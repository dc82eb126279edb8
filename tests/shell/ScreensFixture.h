#pragma once
// One phone on a stand-in backend, with a window, the game's data folder (fonts, pictures, texts)
// and the shell's screens registered: screens are made from their templates, pressed as a player
// would, and photographed at the three sizes the game is checked at.

#include "../online/OnlineFixture.h"
#include "ProgramWindow.h"

#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/io/Png.h"
#include "engine/render/Graphics.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "online/OnlineHooks.h"
#include "shell/ShellTypes.h"
#include "shell/screens/ScreenKit.h"

class ScreensFixture : public OnlineFixture {
protected:
    static inline std::string theData;

    /// The window's size for the test.
    virtual IVec2 WindowSize() const { return {540, 960}; }

    /// Brings the wallet's gems to exactly `gems` through its own operations.
    void SetGems(int gems) {
        auto& wallet = *UserDataManager::Instance();
        int now = wallet.GetGemCount();
        if (now < gems) {
            auto t = wallet.AddGems(gems - now);
            Await(t);
        } else if (now > gems) {
            auto t = wallet.ConsumeGems(now - gems);
            Await(t);
        }
        ASSERT_EQ(wallet.GetGemCount(), gems);
    }

    void OpenWindow() {
        std::string error;
        IVec2 size = WindowSize();
        ASSERT_TRUE(program_window::Open(size.x, size.y, error)) << error;
        if (!theData.empty()) return;
        const char* data = std::getenv("HV_DATA");
        ASSERT_TRUE(data);
        theData = data;
        ui::Fonts::SetFolder(theData + "/fonts");
        ui::RegisterResourceLoaders();
        ui::UiRenderer::Install();
        ui::EventSystem::Install();
        device::Events::Install();
        RegisterMenusTypes();
        RegisterMenuTemplates();
        RegisterShellTypes();
    }

    void SetUp() override {
        OpenWindow();
        OnlineFixture::SetUp();
        // The game's own data: its pictures, fonts and texts; the online settings stay the fixture's.
        ASSERT_TRUE(io::Folders::SetData(theData));
        LocalizationManager::SetRootPath(theData + "/Localization");
        LocalizationManager::Init();
        // Without the game around them, the screens' reboots are only logged.
        myRebootHook = Log::AddHook([this](LogLevel, std::string_view text, std::string_view) {
            reboots += text.find("[GameManager] [Reboot] no game is running") != std::string_view::npos;
        });
        SceneManager::Register("Screens", [](Scene&) {});
        SceneManager::LoadScene("Screens");
        Engine::Frame(1.0 / 30);
        Start();
        auto texts = LocalizationManager::LoadPackage("System");
        Await(texts);
        Menu::MenuManager::Instance();
    }
    void TearDown() override {
        Log::RemoveHook(myRebootHook);
        OnlineFixture::TearDown();
    }

    /// A screen made from its template and registered under its class name.
    template <typename T>
    Ref<T> Make(const std::string& name) {
        Ref<Object> made = Templates::Instantiate(name);
        EXPECT_TRUE(made) << name;
        if (!made) return {};
        Ref<T> screen = made->GetComponent<T>();
        if (auto menu = made->GetComponent<Menu>()) Menu::MenuManager::Instance()->RegisterMenu(name, menu);
        return screen;
    }
    /// Presses the control of that name below `root`, as a tap would.
    static void Press(const Object& root, std::string_view name) {
        Ref<Object> found = root.FindDeep(name);
        ASSERT_TRUE(found) << name;
        auto button = found->GetComponent<ui::Button>();
        ASSERT_TRUE(button) << name;
        button->Press();
        Frames(0.1);
    }
    /// Presses an option of the top dialog.
    static void Answer(std::string_view option) {
        auto top = Menu::MenuManager::Instance()->Top();
        ASSERT_TRUE(top);
        ASSERT_TRUE(top.As<MultiDialog>()) << "no dialog on top";
        Press(top->GetObject(), option);
    }
    /// The id of the top dialog, or empty.
    static std::string TopDialog() {
        auto top = Menu::MenuManager::Instance()->Top();
        auto dialog = top ? top.As<MultiDialog>() : Ref<MultiDialog>();
        return dialog ? dialog->Id() : std::string();
    }
    static std::string TextOf(const Object& root, std::string_view name) {
        Ref<Object> found = root.FindDeep(name);
        if (!found) return "<none>";
        auto text = found->GetComponent<ui::Text>();
        if (!text) text = found->GetComponentInChildren<ui::Text>();
        return text ? text->GetText() : "<none>";
    }

    /// Photographs the screen into "screens/NAME-WxH.png" once the motion has settled.
    void Shot(const std::string& name) {
        Frames(0.5);
        auto image = gfx::Graphics::ReadScreen();
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        ASSERT_TRUE(png);
        std::filesystem::create_directories("screens");
        IVec2 size = WindowSize();
        std::ofstream(fmt::format("screens/{}-{}x{}.png", name, size.x, size.y), std::ios::binary) << *png;
    }

    int reboots = 0;
    int myRebootHook = 0;
};
