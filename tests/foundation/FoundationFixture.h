/*
 * Gives tests a temporary directory of their own, opens the data folder and preference store
 * inside it, and loads a registered empty scene before the test body runs. Coroutine-style tasks
 * finish only as frames pass, so Run steps the engine until the task is done and hands back its
 * result. TearDown undoes the set-up with the log hook first and the directory last.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

/// Each test gets an empty loaded scene, its own data folder and preference store, and a record of
/// the log lines written meanwhile.
class FoundationTest : public ::testing::Test {
protected:
    std::filesystem::path myRoot;
    std::vector<std::pair<LogLevel, std::string>> myLog;
    int myHook = 0;

    void SetUp() override {
        RegisterFoundationTypes();
        // The process id keeps parallel test processes apart. The name leaves out the suite, so
        // remove_all clears what an equally named test may have left.
        myRoot = std::filesystem::temp_directory_path() /
                 ("hv_foundation_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(myRoot);
        std::filesystem::create_directories(myRoot / "data");
        ASSERT_TRUE(io::Folders::SetData((myRoot / "data").string()));
        ASSERT_TRUE(io::Prefs::Open(PrefsPath()));
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
        // Hooked after the first frame, so start-up lines are not in myLog. The lambda holds this,
        // so the hook must go before the fixture does.
        myHook = Log::AddHook([this](LogLevel level, std::string_view text, std::string_view) {
            myLog.emplace_back(level, std::string(text));
        });
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::RemoveHook(myHook);
        Engine::Shutdown();
        // The store is closed before its file is deleted with the directory.
        io::Prefs::Close();
        std::filesystem::remove_all(myRoot);
    }
    std::string PrefsPath() const { return (myRoot / "prefs.db").string(); }
    std::string DataPath(const std::string& relative) const { return (myRoot / "data" / relative).string(); }
    void WriteData(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = myRoot / "data" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    /// The lines logged so far that contain the text.
    int Logged(std::string_view part) const {
        int n = 0;
        for (auto& [level, text] : myLog)
            if (text.find(part) != std::string::npos) ++n;
        return n;
    }
    /// Closes the preference store and opens it again from disk, as the next start of the game would.
    void ReopenStore() {
        io::Prefs::Close();
        ASSERT_TRUE(io::Prefs::Open(PrefsPath()));
    }
    template <typename T>
    static T Run(Task<T> task) {
        // At most 200 frames, about 6.7 seconds of game time, so a stuck task cannot loop forever.
        for (int i = 0; i < 200 && !task.IsDone(); ++i) Engine::Frame(1.0 / 30);
        return task.Result();
    }
    static void Run(Task<> task) {
        for (int i = 0; i < 200 && !task.IsDone(); ++i) Engine::Frame(1.0 / 30);
        task.Result();
    }
};
