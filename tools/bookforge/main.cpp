// bookforge <scripts folder> <output folder> <data folder>: every "*.book" script of the folder becomes
// its chapter's files. Mistakes are printed as file:line: message and fail the run.

#include "ChapterForge.h"
#include "FileForms.h"
#include "Script.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Path.h"
#include "foundation/FoundationTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "storygraph/StoryGraphTypes.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bookforge <scripts folder> <output folder> <data folder>\n");
        return 2;
    }
    const std::string scripts = argv[1], output = argv[2], data = argv[3];
    Log::SetConsoleLevel(LogLevel::Warning);
    RegisterFoundationTypes();
    RegisterStoryGraphTypes();
    RegisterScenePlayerTypes();
    bookforge::RegisterMissingFileForms();
    SceneManager::Register("Forge", [](Scene&) {});
    SceneManager::LoadScene("Forge");
    Engine::Frame(1.0 / 30);

    std::vector<std::string> errors;
    int books = 0, changed = 0;
    for (const std::string& name : io::Path::List(scripts)) {
        if (!name.ends_with(".book")) continue;
        std::string file = scripts + "/" + name;
        auto text = io::Path::ReadFile(file);
        if (!text) {
            errors.push_back(file + ":1: cannot be read");
            continue;
        }
        // The build forges the source tree's scripts, named from the tree's top; other folders as given.
        const std::string shown = scripts.ends_with("content/books") ? "content/books/" + name : file;
        bookforge::BookScript book = bookforge::ReadScript(shown, *text, errors);
        if (!errors.empty()) continue;
        bookforge::ChapterForge forge(data);
        forge.SetScriptsFolder(scripts);
        if (forge.Forge(book, output, errors)) ++books;
        changed += forge.Changed();
    }
    Engine::Shutdown();
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) return 1;
    std::printf("bookforge: %d chapters, %d files written\n", books, changed);
    return 0;
}
