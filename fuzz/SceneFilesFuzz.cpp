// A scene's files from a chapter: the same bytes are read as its story graph, its set, its cast and
// its texts, so that one corpus of JSON reaches all four readers.

#include "Stage.h"
#include "character/CharacterTypes.h"
#include "engine/core/Errors.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "foundation/FoundationTypes.h"
#include "foundation/localization/KeyMappingPackage.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "storygraph/StoryGraphTypes.h"

#include <exception>

namespace {

/// Makes the subsystem from its file; a malformed file may fault the task, never the process.
template <typename T>
void Read(const std::string& path) {
    auto task = Subsystem<T>::Create(path);
    try {
        fuzz::Finish(task);
    } catch (const std::exception&) {}
    Subsystem<T>::Destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Once([] {
        gfx::RegisterRenderTypes();
        RegisterFoundationTypes();
        RegisterCharacterTypes();
        RegisterStoryGraphTypes();
        RegisterScenePlayerTypes();
        std::filesystem::create_directories(fuzz::Scratch() / "data");
        std::filesystem::create_directories(fuzz::Scratch() / "profile");
        io::Folders::SetData((fuzz::Scratch() / "data").string());
        io::Folders::SetProfile((fuzz::Scratch() / "profile").string());
        io::Prefs::Open((fuzz::Scratch() / io::Prefs::FILE_NAME).string());
    });
    std::string_view bytes = fuzz::Text(data, size);
    Read<Subplot>(fuzz::WriteScratch("Subplot.json", bytes));
    Read<Subset>(fuzz::WriteScratch("Subset.json", bytes));
    Read<Subhuman>(fuzz::WriteScratch("Subhuman.json", bytes));
    Engine::Frame(1.0 / 30); // destruction waits for the frame's end while the engine plays

    // The scene's texts: what reads, writes out and reads back with the same entries.
    try {
        KeyMappingPackage texts(bytes, KeyMappingPackage::dataType::DICT);
        size_t count = texts.Count();
        KeyMappingPackage again(texts.ToJSON(), KeyMappingPackage::dataType::DICT);
        if (again.Count() != count) __builtin_trap();
    } catch (const FormatError&) {}
    return 0;
}
