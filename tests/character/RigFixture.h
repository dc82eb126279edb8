#pragma once
#include "ProgramWindow.h"
#include "character/CharacterTypes.h"
#include "character/human/HumanTemplate.h"
#include "engine/device/Window.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/render/Texture.h"
#include "foundation/FoundationFixture.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

/// The foundation's fixture with the character layer's types registered.
class RigTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        RegisterCharacterTypes();
    }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

/// Characters carry materials, which need a drawing context: one hidden window for the whole program.
class DrawingRigTest : public RigTest {
protected:
    static constexpr int W = 540, H = 960;
    static inline device::Window* theWindow = nullptr;

    static void SetUpTestSuite() {
        std::string error;
        theWindow = program_window::Open(W, H, error);
        ASSERT_TRUE(theWindow) << error;
    }
    void SetUp() override {
        ASSERT_TRUE(theWindow);
        RigTest::SetUp();
    }
    static std::string CharactersFolder() {
        const char* data = std::getenv("HV_DATA");
        return std::string(data ? data : "build/data") + "/characters";
    }
};

/// Characters built through the generated catalogue: the data folder sees the generated character
/// files and their item and asset lists. Skips when they have not been generated.
class CatalogueRigTest : public DrawingRigTest {
protected:
    bool myHasCatalogue = false;
    void SetUp() override {
        DrawingRigTest::SetUp();
        std::filesystem::path real = std::filesystem::path(CharactersFolder()).parent_path();
        if (!std::filesystem::exists(real / "characters/FemaleBody01.glb") ||
            !std::filesystem::exists(real / "ItemList.json"))
            return;
        std::filesystem::create_directory_symlink(std::filesystem::absolute(real / "characters"),
                                                  DataPath("characters"));
        for (const char* list : {"ItemList.json", "AssetList.json"})
            std::filesystem::copy_file(real / list, DataPath(list));
        if (!io::Resources::HasLoader<gfx::Texture>()) gfx::RegisterResourceLoaders();
        myHasCatalogue = true;
    }
    /// A character of the template, given a record that `look` fills, built to the end.
    Ref<Human> Build(const std::string& name, const std::function<void(HumanConfig&)>& look, bool male = false,
                     Vec3 at = Vec3(0)) {
        HumanTemplate::Parts parts = male ? HumanTemplate::Parts::Masculine() : HumanTemplate::Parts();
        auto o = HumanTemplate::Build(CharactersFolder(), parts, name);
        if (!o) return {};
        o->SetPosition(at);
        auto config = std::make_shared<HumanConfig>();
        config->Init(name);
        if (male) {
            config->BodyShape = "MaleBody01";
            config->HeadShape = "MaleHeadShape01";
        }
        look(*config);
        auto human = o->GetComponent<Human>();
        human->Init(config);
        RunLoads(human->Render());
        return human;
    }
    static void Save(const gfx::Image& image, const std::string& name) {
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        if (png) std::ofstream(name, std::ios::binary) << *png;
    }
    int Errors() const {
        int n = 0;
        for (auto& [level, text] : myLog) n += level == LogLevel::Error;
        return n;
    }
    std::string FirstError() const {
        for (auto& [level, text] : myLog)
            if (level == LogLevel::Error) return text;
        return "";
    }
    /// Runs frames until the task is done; loads finish on workers, so they get wall time as in a game.
    static void RunLoads(Task<> task) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsDone() && std::chrono::steady_clock::now() < until) {
            Engine::Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        task.Result();
    }
};
