#include "app/App.h"

#include "app/Wiring.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct AppState {
    AppOptions options;
    int profileLock = -1;
    bool started = false;
};

AppState& S() {
    static AppState s;
    return s;
}

bool IsWritableFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return false;
    fs::path probe = folder / ".write-probe";
    {
        std::ofstream out(probe, std::ios::trunc);
        if (!(out << "ok") || !out.flush()) return false;
    }
    fs::remove(probe, error);
    return true;
}

/// Holds an exclusive lock on the profile for the life of the program, so that a second game on the
/// same phone is refused. The kernel drops the lock when the process dies.
bool LockProfile(const fs::path& folder) {
    int fd = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    S().profileLock = fd;
    return true;
}

} // namespace

std::string App::Start(const AppOptions& options) {
    auto& s = S();
    std::error_code error;
    if (!fs::is_directory(options.data, error))
        return fmt::format("The data folder {} is missing: build the game with ./play, or pass --data with the "
                           "folder of the game's data.",
                           options.data);
    if (!IsWritableFolder(options.profile))
        return fmt::format("The profile folder {} cannot be written: pass --profile with a folder that you may "
                           "write to.",
                           options.profile);
    if (!LockProfile(options.profile))
        return fmt::format("Another game is running on the profile {}: close it first, or pass --profile with "
                           "another folder.",
                           options.profile);
    s.options = options;
    if (options.seed) {
        Random::Seed(*options.seed);
    } else {
        Random::SeedFromEntropy();
    }
    if (!options.conditions.empty())
        Log::Warning("App", "Start", "device conditions are not built in yet; ignoring {} --set",
                     options.conditions.size());
    wiring::Connect(options);
    if (std::string scene = wiring::FirstScene(); !scene.empty()) SceneManager::LoadScene(scene);
    s.started = true;
    return {};
}

void App::Stop() {
    auto& s = S();
    if (!s.started) return;
    s.started = false;
    Engine::Quit();
    Engine::Shutdown();
    if (s.profileLock >= 0) {
        ::close(s.profileLock);
        s.profileLock = -1;
    }
}

bool App::IsStarted() { return S().started; }
const AppOptions& App::Options() { return S().options; }
