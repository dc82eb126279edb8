#pragma once
// Turns a book script into a chapter's files: per scene the story graph (built with the game's own
// graph classes and written by its own writer, with the cast standing on the set's marks), the set
// configuration, the characters and the scene texts. Every scene is checked first (the story graph's
// authoring check, every address against the data folder, every text key); nothing is written for a
// book with a mistake.

#include "Script.h"

#include <string>
#include <vector>

namespace bookforge {

class ChapterForge {
public:
    /// The data folder holds what the scripts name: sets, music, loading pictures.
    explicit ChapterForge(std::string dataFolder) : myData(std::move(dataFolder)) {}

    /// The folder of the scripts: a chapter's own files (the pictures and models that its scenes
    /// show) are in a folder there named as its script, "<SR><BK>-<CH>".
    void SetScriptsFolder(std::string folder) { myFiles = std::move(folder); }

    /// Writes <outRoot>/<SR>/<BK>/<CH>/<SN>/... for every scene; false, with "file:line: message"
    /// errors appended, when the book has mistakes.
    bool Forge(const BookScript& book, const std::string& outRoot, std::vector<std::string>& errors);

    /// How many files were new or changed in the last Forge.
    int Changed() const { return myChanged; }

private:
    std::string myData;
    std::string myFiles = ".";
    int myChanged = 0;
};

} // namespace bookforge
