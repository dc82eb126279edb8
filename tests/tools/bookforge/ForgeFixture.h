#pragma once
// The book forge's test fixture: the forge's types registered, a scene to build graphs in, a fresh
// output folder and preference store per test, and Forge() giving a script's mistakes.

#include "ChapterForge.h"
#include "FileForms.h"
#include "Script.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "storygraph/StoryGraphTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

class BookForgeTest : public ::testing::Test {
protected:
    std::filesystem::path myOut;

    static void SetUpTestSuite() {
        RegisterFoundationTypes();
        RegisterStoryGraphTypes();
        RegisterScenePlayerTypes();
        bookforge::RegisterMissingFileForms();
    }
    void SetUp() override {
        myOut = std::filesystem::temp_directory_path() / ("bookforge-" + std::to_string(::getpid()));
        std::filesystem::remove_all(myOut);
        std::filesystem::create_directories(myOut);
        ASSERT_TRUE(io::Prefs::Open((myOut / "prefs.db").string()));
        SceneManager::Register("Forge", [](Scene&) {});
        SceneManager::LoadScene("Forge");
        Engine::Frame(1.0 / 30);
    }
    void TearDown() override {
        Engine::Shutdown();
        io::Prefs::Close();
        std::filesystem::remove_all(myOut);
    }

    /// The errors of reading and forging a script.
    std::vector<std::string> Forge(const std::string& text) {
        std::vector<std::string> errors;
        bookforge::BookScript book = bookforge::ReadScript("test.book", text, errors);
        if (errors.empty()) bookforge::ChapterForge(HV_DATA_DIR).Forge(book, myOut.string(), errors);
        return errors;
    }

    /// The first forged scene's story file, read, or nothing.
    std::optional<Json> ForgedScene() const {
        auto text = io::Path::ReadFile((myOut / "SR0009/BK0000/CH0000/SN0000/Subplot.json").string());
        return text ? io::ParseJson(*text) : std::nullopt;
    }
};
