/*
 * Opens one text pack per supported language for a scene and delivers entries by key to the set
 * record and to the text holders in the story graph. Load() records where the texts live,
 * ReloadPackages() builds and reads the packs from that, and two detached tasks then hand the
 * entries out. Deliveries use the language current at that moment, and a missing or malformed
 * entry is replaced by an empty one. The paths, archive and packs sit in one static state, so
 * loading another scene replaces them for everybody.
 */
#include "sceneplayer/Subtext.h"

#include "engine/core/Log.h"
#include "foundation/archives/EPronoun.h"
#include "foundation/localization/LanguagePack.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/Node.h"

#include <typeinfo>
#include <unordered_map>

namespace {
// Where the current texts come from. A null `zip` means they are read from a folder, and an empty
// `chapterPath` means there is no scene to read, so no pack is made. The map owns the packs:
// pointers lent by PackOf() end with Clear().
struct State {
    std::string chapterPath;
    std::string relativeScenePath;
    std::shared_ptr<io::ZipArchive> zip;
    std::map<ELanguage, std::unique_ptr<LanguagePack>> packs;
};
State& S() {
    static State s;
    return s;
}

// Exactly three, so an entry with two or four variants counts as malformed and EntryOf() replaces
// it.
bool HoldsThreeVariants(const std::shared_ptr<Subtext::Entry>& entry) { return entry && entry->Count() == 3; }

void WarnNotLoaded(ELanguage language) {
    Log::Write(LogLevel::Warning,
               "Language " + LocalizationUtilities::LanguageName(language) + " is not loaded for subtext");
}

void WarnFailed(const std::exception& e) {
    Log::Write(LogLevel::Warning,
               std::string("Subtext encountered an error. Scene is not loaded properly. ") + e.what());
}

/// The entry of a key in the current language, an empty one (stored) when it is missing or malformed.
Task<std::shared_ptr<Subtext::Entry>> EntryOf(std::string key) {
    LanguagePack* pack = Subtext::PackOf(LocalizationManager::GetLanguage());
    // Both hand-out tasks catch this and turn it into a warning, so a language without a pack
    // costs the texts but does not stop the scene.
    if (!pack) throw ArgumentError("no text package for the current language");
    auto entry = co_await pack->GetDict(Subtext::PACKAGE_NAME, key);
    if (!HoldsThreeVariants(entry)) {
        entry = Subtext::CreateEntry();
        pack->SetDict(Subtext::PACKAGE_NAME, key, entry, true);
    }
    co_return entry;
}

Task<> HandOutSubsetText() {
    Ref<Subset> subset = Subset::Instance();
    if (!subset) co_return;
    // Taken before the wait: the text goes to the record in force when the task began, not to one
    // adopted meanwhile.
    std::shared_ptr<SubsetConfig> config = subset->Config();
    ELanguage language = LocalizationManager::GetLanguage();
    if (!Subtext::PackOf(language)) WarnNotLoaded(language);
    try {
        auto entry = co_await EntryOf(Subtext::LOAD_TEXT_KEY);
        if (!config) throw ArgumentError("the set has no configuration");
        config->LoadingText = std::move(entry);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        WarnFailed(e);
    }
}

/// The component as a holder of texts, or null. Whether a class holds texts is the same for all
/// its objects, and a cast that fails searches the whole class tree, so it is tried once a class.
SubtextObject* AsHolder(Component* c) {
    static std::unordered_map<const std::type_info*, bool> holds;
    auto [it, added] = holds.try_emplace(&typeid(*c), false);
    if (added) it->second = dynamic_cast<SubtextObject*>(c) != nullptr;
    return it->second ? dynamic_cast<SubtextObject*>(c) : nullptr;
}

/// The holders on an object and below it, the object's own first, then its children depth first.
void CollectHolders(const Object& o, std::vector<Ref<Component>>& out) {
    for (Component* c : o.Components())
        if (AsHolder(c)) out.push_back(c->SelfRef());
    for (const Object* child : o.Children())
        if (!child->IsDestroyed()) CollectHolders(*child, out);
}

Task<> HandOutSubplotText() {
    Ref<Subplot> subplot = Subplot::Instance();
    if (!subplot) co_return;
    Ref<Flow::Graph> graph = subplot->Graph();
    if (!graph) co_return;
    ELanguage language = LocalizationManager::GetLanguage();
    if (!Subtext::PackOf(language)) WarnNotLoaded(language);
    std::vector<Ref<Flow::Node>> nodes = graph->GetNodes();
    for (const Ref<Flow::Node>& node : nodes) {
        if (!node) continue;
        // The node's own object first, then the objects below it, depth first.
        std::vector<Ref<Component>> holders;
        CollectHolders(node->GetObject(), holders);
        for (const Ref<Component>& holder : holders) {
            // The try block sits inside the loop, so one failing text is reported and the
            // remaining holders still get theirs.
            try {
                if (!holder) continue;
                auto* object = AsHolder(holder.Get());
                auto entry = co_await EntryOf(object->SubtextID());
                // Tested again after the wait, because the raw `object` pointer is usable only
                // while the holder lives.
                if (holder) object->SetSubtext(std::move(entry));
            } catch (const TaskCancelled&) {
                throw;
            } catch (const std::exception& e) {
                WarnFailed(e);
            }
        }
    }
}

// An id already known in the current language ends the task with nothing changed. Otherwise one
// empty entry goes to every pack and then to the holder; an empty `holder` gives a null cast and
// is passed over.
Task<> AddEntryTo(Ref<Component> holder, std::string id) {
    LanguagePack* pack = Subtext::PackOf(LocalizationManager::GetLanguage());
    if (!pack || co_await pack->HasKey(Subtext::PACKAGE_NAME, id)) co_return;
    auto entry = Subtext::CreateEntry();
    for (auto& [language, p] : S().packs) p->SetDict(Subtext::PACKAGE_NAME, id, entry, true);
    if (auto* object = dynamic_cast<SubtextObject*>(holder.Get())) object->SetSubtext(entry);
}
} // namespace

Task<> Subtext::Load(SceneInfo scene) {
    // A scene whose identifiers are not plain names has no folder: no texts at all.
    if (!scene.HasSafeIds()) {
        S() = State{};
        co_return;
    }
    auto [root, relative] = scene.GetChapterScenePath(true);
    S().chapterPath = root;
    S().relativeScenePath = relative;
    std::shared_ptr<io::ZipArchive> zip;
    std::string archive = root + ".zip";
    // The archive sits beside the chapter folder: a root of "a/b" is looked up as "a/b.zip". LOCAL
    // scenes read from the folder even when such an archive exists.
    if (scene.HasSafeIds() && co_await Utils::FileExists(archive) && scene.location != SceneInfo::FileLocation::LOCAL)
        zip = co_await Utils::OpenZip(archive);
    // Set before the packs are built, because AddLanguagePack() chooses between archive and folder
    // by it.
    S().zip = std::move(zip);
    co_await ReloadPackages();
    LoadSubsetText(scene);
    LoadSubplotText(scene);
}

Task<> Subtext::ReloadPackages() {
    // Needed first: AddLanguagePack() skips languages that already have a pack, so the previous
    // scene's packs would otherwise stay in use.
    Clear();
    for (ELanguage language : LocalizationManager::GetSupportedLanguages()) {
        AddLanguagePack(language);
        if (LanguagePack* pack = PackOf(language))
            co_await pack->LoadPackage(PACKAGE_NAME, KeyMappingPackage::dataType::DICT);
    }
}

void Subtext::AddLanguagePack(ELanguage language) {
    auto& s = S();
    if (s.packs.contains(language) || s.chapterPath.empty()) return;
    // From an archive the pack gets the chapter path and, separately, the scene path inside it;
    // from a folder the two are joined into one path.
    if (s.zip)
        s.packs[language] = std::make_unique<LanguagePack>(s.chapterPath, language, false, s.zip, s.relativeScenePath);
    else
        s.packs[language] =
            std::make_unique<LanguagePack>(s.chapterPath + s.relativeScenePath, language, false, nullptr, "");
}

void Subtext::Clear() { S().packs.clear(); }

// Load() starts both hand-outs, and Subset and Subplot start their own again once their files are
// read. Whichever side is ready last therefore delivers the text. The scene argument is not used;
// the target is the current subsystem instance.
void Subtext::LoadSubsetText(SceneInfo) { HandOutSubsetText().Detach(); }
void Subtext::LoadSubplotText(SceneInfo) { HandOutSubplotText().Detach(); }

std::shared_ptr<Subtext::Entry> Subtext::CreateEntry() {
    auto entry = std::make_shared<Entry>();
    for (EPronoun pronoun : PRONOUNS) entry->Set(PronounName(pronoun), "");
    return entry;
}

// An object that is not a Component leaves `holder` empty: its key is still added to the packs,
// but it is not handed the entry.
void Subtext::AddEntry(SubtextObject& object) {
    Ref<Component> holder;
    if (auto* c = dynamic_cast<Component*>(&object)) holder = c->SelfRef();
    AddEntryTo(holder, object.SubtextID()).Detach();
}

// Removes the key from the packs of every language; the object itself keeps the variants it was
// given.
void Subtext::DeleteEntry(SubtextObject& object) {
    std::string id = object.SubtextID();
    for (auto& [language, pack] : S().packs) pack->DeleteValue(PACKAGE_NAME, id);
}

LanguagePack* Subtext::PackOf(ELanguage language) {
    auto it = S().packs.find(language);
    return it == S().packs.end() ? nullptr : it->second.get();
}

std::shared_ptr<io::ZipArchive> Subtext::ZipArchive() { return S().zip; }

void Subtext::Save() {}
