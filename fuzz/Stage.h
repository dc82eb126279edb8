#pragma once
// What the readers of game files need around them: the layers' types, an empty loaded scene, a
// scratch folder for files that are read from disk, and a way to finish a task. Set up once per
// process; the log stays quiet so that a long run does not drown in expected complaints.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

/// Registers the types and loads an empty scene the first time; `setUp` adds what a target needs.
template <typename F>
void Once(F&& setUp) {
    static bool done = [&] {
        Log::SetConsole(false);
        SceneManager::Register("Fuzz", [](Scene&) {});
        SceneManager::LoadScene("Fuzz");
        Engine::Frame(1.0 / 30);
        setUp();
        // The process ends inside libFuzzer: what the engine keeps for its life goes before the leak check.
        std::atexit([] { Engine::Shutdown(); });
        return true;
    }();
    (void)done;
}

/// A folder of this process's own under the temporary folder.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("hv_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline std::string WriteScratch(const std::string& name, std::string_view bytes) {
    std::string path = (Scratch() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

/// Runs frames until the task ends, then its result (or its exception). Readers of local files
/// finish at once; the frames are for whatever they hand on.
template <typename T>
decltype(auto) Finish(Task<T>& task) {
    for (int frame = 0; frame < 300 && !task.IsDone(); ++frame) Engine::Frame(1.0 / 30);
    return task.Result();
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

} // namespace fuzz
