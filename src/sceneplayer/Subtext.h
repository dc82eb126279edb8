#pragma once
// The words a scene shows, kept apart from its story graph in one text file per scene and language,
// each text in three pronoun variants. While a scene loads, Subtext opens the scene's text file of
// every supported language and hands each text-bearing object its variants; the objects choose the
// variant when they show it. Static state: it describes the scene loaded last.

#include "engine/core/Task.h"
#include "foundation/localization/KeyMappingPackage.h"
#include "foundation/localization/LocalizationUtilities.h"
#include "foundation/scenes/SceneInfo.h"

#include <map>
#include <memory>
#include <string>

class LanguagePack;
namespace io {
class ZipArchive;
}

/// Anything that shows scene text: the dialog component and the decision options.
class SubtextObject {
public:
    using Entry = KeyMappingPackage::Dict;
    virtual ~SubtextObject() = default;
    /// Takes the three variants "Male", "Female", "Nonbinary".
    virtual void SetSubtext(std::shared_ptr<Entry> variants) = 0;
    /// The key of the object's entry.
    virtual std::string SubtextID() const = 0;
};

class Subtext {
public:
    using Entry = KeyMappingPackage::Dict;
    static constexpr const char* PACKAGE_NAME = "Subtext";
    /// The entry of the scene's loading line.
    static constexpr const char* LOAD_TEXT_KEY = "SubsetLoadText";

    /// Reads the scene's text packages, then hands out what already exists to take them.
    static Task<> Load(SceneInfo scene);
    static Task<> ReloadPackages();
    static void AddLanguagePack(ELanguage language);
    static void Clear();
    /// The loading line to the current set configuration; detached.
    static void LoadSubsetText(SceneInfo scene);
    /// Every text-bearing component of the current story graph its entry; detached.
    static void LoadSubplotText(SceneInfo scene);
    /// "Male", "Female" and "Nonbinary", each empty.
    static std::shared_ptr<Entry> CreateEntry();
    /// Authoring: an empty entry in every language for a new object that has none; detached.
    static void AddEntry(SubtextObject& object);
    static void DeleteEntry(SubtextObject& object);
    /// Runs before the story graph is written. The texts belong to the authoring tools, which keep
    /// and write their own copy; the game never writes them, so this leaves every file and pack alone.
    static void Save();

    /// The pack of a language for the current scene, or null.
    static LanguagePack* PackOf(ELanguage language);
    static std::shared_ptr<io::ZipArchive> ZipArchive();
};
