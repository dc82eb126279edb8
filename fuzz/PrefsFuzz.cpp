// The preference file as found on the phone, perhaps damaged: open it, read every key in every
// form the game reads, load the saved archives kept in it, and close it again.

#include "Stage.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/TypedPrefs.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Once([] {
        RegisterFoundationTypes();
        std::filesystem::create_directories(fuzz::Scratch() / "profile");
        io::Folders::SetProfile((fuzz::Scratch() / "profile").string());
    });
    std::string path = fuzz::WriteScratch(io::Prefs::FILE_NAME, fuzz::Text(data, size));
    if (io::Prefs::Open(path)) {
        for (const std::string& key : io::Prefs::Keys()) {
            io::Prefs::GetInt(key);
            io::Prefs::GetFloat(key);
            io::Prefs::GetString(key);
            TypedPrefs::GetBool(key);
            TypedPrefs::GetVector2(key);
            TypedPrefs::GetVector3(key);
            TypedPrefs::GetColor(key);
            TypedPrefs::GetStringArray(key);
        }
        ArchiveManager::LoadLocal();
        io::Prefs::Close();
    }
    // A damaged file is set aside beside the store; each run starts from nothing.
    std::filesystem::remove_all(fuzz::Scratch() / "aside");
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::Scratch()))
        if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    return 0;
}
