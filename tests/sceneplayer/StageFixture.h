#pragma once
// The scene player's tests: an empty loaded scene, a data folder and a profile of their own, the
// layers' types registered, a record of the log, and helpers that write a chapter as a folder or as
// a zip archive.

#include "ProgramWindow.h"
#include "character/CharacterTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "foundation/FoundationTypes.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/scenes/SceneInfo.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "storygraph/StoryGraphTypes.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

class StageTest : public ::testing::Test {
protected:
    using Files = std::map<std::string, std::string>; // path inside the chapter -> text

    std::filesystem::path myRoot;
    std::vector<std::pair<LogLevel, std::string>> myLog;
    int myHook = 0;

    void SetUp() override {
        gfx::RegisterRenderTypes();
        RegisterFoundationTypes();
        RegisterCharacterTypes();
        RegisterStoryGraphTypes();
        RegisterScenePlayerTypes();
        myRoot = std::filesystem::temp_directory_path() /
                 ("hv_stage_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(myRoot);
        std::filesystem::create_directories(myRoot / "data");
        std::filesystem::create_directories(myRoot / "profile");
        ASSERT_TRUE(io::Folders::SetData((myRoot / "data").string()));
        ASSERT_TRUE(io::Folders::SetProfile((myRoot / "profile").string()));
        ASSERT_TRUE(io::Prefs::Open((myRoot / "prefs.db").string()));
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
        myHook = Log::AddHook([this](LogLevel level, std::string_view text, std::string_view) {
            myLog.emplace_back(level, std::string(text));
        });
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::RemoveHook(myHook);
        Engine::Shutdown();
        io::Prefs::Close();
        io::Folders::ReleaseProfile();
        std::filesystem::remove_all(myRoot);
    }

    /// The book player's main camera, which a chapter's shots cut and move.
    static void AddMainCamera() {
        auto camera = Object::Create("MainCamera")->AddComponent<gfx::Camera>();
        camera->SetFieldOfView(50);
        camera->SetMain();
    }

    int Logged(std::string_view part) const {
        int n = 0;
        for (auto& [level, text] : myLog)
            if (text.find(part) != std::string::npos) ++n;
        return n;
    }
    int Errors() const {
        int n = 0;
        for (auto& [level, text] : myLog) n += level == LogLevel::Error;
        return n;
    }

    static SceneInfo Chapter(SceneInfo::FileLocation location, std::string scene = "SN0000") {
        return SceneInfo("SR0000", "BK0000", "CH0000", std::move(scene), location);
    }
    /// The chapter as a folder under its location's root.
    static void WriteFolder(const SceneInfo& at, const Files& files) {
        std::filesystem::path chapter = at.GetChapterPath(true);
        for (auto& [path, text] : files) {
            std::filesystem::create_directories((chapter / path).parent_path());
            std::ofstream(chapter / path, std::ios::binary) << text;
        }
    }
    /// The chapter as a zip archive beside where its folder would be.
    static void WriteZip(const SceneInfo& at, const Files& files) {
        std::string file = at.GetChapterPath(true) + ".zip";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        for (auto& [name, data] : files) {
            zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
            zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        }
        zip_close(z);
    }

    /// Frames until the task ends, for at most 20 s of real time (files are read on workers).
    template <typename T>
    static T Run(Task<T> task) {
        Frames([&] { return task.IsDone(); });
        return task.Result();
    }
    static void Run(Task<> task) {
        Frames([&] { return task.IsDone(); });
        task.Result();
    }
    static void Frames(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Engine::Frame(1.0 / 30);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

/// The stage over the build's forged data folder, drawn in one hidden window for the whole program.
/// Skips when the files that `needed` names (below the data folder) have not been forged.
class ForgedStageTest : public StageTest {
protected:
    static constexpr int W = 540, H = 960;
    static inline device::Window* theWindow = nullptr;
    std::string myData;

    static void SetUpTestSuite() {
        std::string error;
        theWindow = program_window::Open(W, H, error);
        ASSERT_TRUE(theWindow) << error;
    }
    /// Opens the data folder when it holds every one of `needed`; false (the test skips) otherwise.
    bool OpenForgedData(std::initializer_list<const char*> needed) {
        if (!theWindow) return false;
        StageTest::SetUp();
        gfx::RegisterResourceLoaders();
        const char* data = std::getenv("HV_DATA");
        myData = data ? data : "build/data";
        for (const char* file : needed)
            if (!std::filesystem::exists(myData + "/" + file)) return false;
        if (!io::Folders::SetData(myData)) return false;
        Run(AssetLoader::MakeValid());
        return true;
    }
    /// The boutique at noon with the player built and rendered in it; none when the player is missing.
    Ref<Human> PlayerInTheBoutique() {
        auto subset = Run(Subsystem<Subset>::Create());
        auto config = std::make_shared<SubsetConfig>();
        config->SetName = "ClothingBoutique";
        config->TimeOfDay = ETimeOfDay::Noon;
        Run(subset->Load(config));
        auto subhuman = Run(Subsystem<Subhuman>::Create());
        auto player = std::make_shared<HumanConfig>();
        player->Init("Player");
        subhuman->AddHumanConfig(player);
        Run(subhuman->InstantiateHumans());
        Run(subhuman->RenderHumans());
        return subhuman->CheckoutHuman("Player");
    }
    static void SavePng(const gfx::Image& image, const std::string& name) {
        if (auto png = io::Png::Encode(image.width, image.height, image.rgba, false))
            std::ofstream(name + ".png", std::ios::binary) << *png;
    }
};

/// Catalogue assets made in code, handed out by a resource source that the tests install.
namespace stage_assets {
inline std::map<std::string, std::shared_ptr<TemplateAsset>>& Store() {
    static std::map<std::string, std::shared_ptr<TemplateAsset>> store;
    return store;
}
inline Task<std::shared_ptr<void>> FromStore(std::string path, std::type_index type) {
    auto it = Store().find(path);
    if (type != typeid(TemplateAsset) || it == Store().end()) co_return nullptr;
    co_return it->second;
}
/// An inactive tree held as a template asset.
inline std::shared_ptr<TemplateAsset> Held(Ref<Object> root) {
    root->SetActive(false);
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = root;
    return asset;
}
} // namespace stage_assets
