/*
 * Loads a scene in fixed stages and reports progress to registered listeners. PlayScene wraps
 * LoadScene, tells its caller the outcome and starts the story graphs; LoadScene brings up the
 * set, the characters with their outfits, and the plot, each stage using what the one before it
 * built. The scene being loaded is kept in CurrentScene, which the static getters read and
 * ClearScene resets.
 */
#include "sceneplayer/SceneLoader.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "character/human/Human.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Zip.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "online/services/OnlineLogging.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subset.h"
#include "sceneplayer/Subtext.h"
#include "storygraph/StageManager.h"
#include "storygraph/components/WaitForClickNodeComponent.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/Node.h"

#include <map>

namespace {
struct State {
    // Keyed by the id that AddProgressCallback returns. Ids count up from 1 and are not reused
    // after a removal.
    std::map<int, SceneLoader::OnSceneLoadProgress> listeners;
    int nextId = 1;
};
// Built on first use, so a callback can be registered during static initialisation without
// depending on the order of source files.
State& S() {
    static State s;
    return s;
}

void Report(float progress, const std::string& description) {
    if (S().listeners.empty()) return;
    // Because the loop walks a copy, a listener removed by an earlier one during the same report
    // is still called this once.
    auto listeners = S().listeners; // a listener may remove itself
    for (auto& [id, listener] : listeners)
        if (listener) listener(progress, description);
}

std::string FailureText(const std::exception& e) { return e.what(); }

/// The story does not step while the loading screen covers it (the screen stays up for its minimum
/// time after a fast load), so that its first timed lines are seen.
Task<> HoldStageWhileLoadingShows() {
    Ref<Menu::MenuManager> menus = SceneManager::FindObjectOfType<Menu::MenuManager>();
    if (!menus || !menus->IsLoadingShown()) co_return;
    Ref<StageManager> stage = StageManager::Instance();
    if (!stage) co_return;
    stage->SetEnabled(false);
    // The destructor enables the stage again on every way out, including an exception or a
    // cancelled wait. It runs after the loop below, so the start times are already renewed when
    // the story steps again.
    struct Resume {
        Ref<StageManager> stage;
        ~Resume() {
            if (stage) stage->SetEnabled(true);
        }
    } resume{stage};
    // Menus that disappear also end the wait; otherwise the stage could stay disabled for good.
    co_await WaitUntil([menus] { return !menus || !menus->IsLoadingShown(); });
    // A line that waits for a tap began behind the screen: its short guard against stray taps counts
    // from when the player first sees it.
    for (const Ref<Flow::Graph>& graph : stage->GetRuntimeGraphs()) {
        Ref<Flow::Node> node = graph ? graph->CurrentNode() : Ref<Flow::Node>();
        if (!node) continue;
        for (auto& click : node->GetObject().GetComponents<WaitForClickNodeComponent>())
            click->myStartTime = Clock::Time();
    }
}
} // namespace

Task<> SceneLoader::PlayScene(SceneInfo sceneInfo, std::function<void(bool)> onSceneLoaded) {
    Log::Write(LogLevel::Log, "[SceneLoader] [PlayScene] '" + sceneInfo.ToString() + "'");
    OnlineLogging::SetCustomKey("SceneInfo", sceneInfo.ToString());
    bool loaded = false;
    try {
        loaded = co_await LoadScene(sceneInfo);
    } catch (const TaskCancelled&) {
        // Cancellation is caught ahead of the general handler so that it reaches the awaiting
        // task, instead of being logged and reported as a failed load.
        throw;
    } catch (const std::exception& e) {
        Log::Error("SceneLoader", "PlayScene", "{}", FailureText(e));
        if (onSceneLoaded) onSceneLoaded(false);
        co_return;
    }
    // Kept apart from the first try block: if onSceneLoaded itself throws, the error is only
    // logged and the callback is not run a second time with false.
    try {
        if (onSceneLoaded) onSceneLoaded(loaded);
        if (Ref<StageManager> stage = StageManager::Instance()) stage->StartGraphs();
        // Detached, so PlayScene completes without waiting for the loading screen to close.
        HoldStageWhileLoadingShows().Detach();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("SceneLoader", "PlayScene", "{}", FailureText(e));
    }
}

// A scene counts as present when its Subset.json parses to an object with a non-empty "SetName"
// text. Unusable ids, a missing file and read errors all answer false; only cancellation is passed
// on.
Task<bool> SceneLoader::HasScene(SceneInfo sceneInfo) {
    if (!sceneInfo.HasSafeIds()) co_return false;
    try {
        std::shared_ptr<io::ZipArchive> zip;
        // Local scenes skip the archive. For others zip stays null if the chapter has no ".zip"
        // beside its path, and the lookups below receive that null.
        if (sceneInfo.location != SceneInfo::FileLocation::LOCAL) {
            std::string archive = sceneInfo.GetChapterPath(true) + ".zip";
            if (co_await Utils::FileExists(archive)) zip = co_await Utils::OpenZip(archive);
        }
        auto [root, relative] = sceneInfo.GetChapterScenePath(true);
        std::string file = relative + "/Subset.json";
        if (!co_await Utils::FileExists(root, zip, file)) co_return false;
        std::optional<Json> json = io::ParseJson(co_await Utils::FileReadAllText(root, zip, file));
        if (!json || !json->is_object()) co_return false;
        auto name = json->find("SetName");
        co_return name != json->end() && name->is_string() && !name->get<std::string>().empty();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("SceneLoader", "HasScene", "{}: {}", sceneInfo.ToString(), FailureText(e));
        co_return false;
    }
}

Task<bool> SceneLoader::LoadScene(SceneInfo sceneInfo) {
    Log::Write(LogLevel::Log, "[SceneLoader] [LoadScene] '" + sceneInfo.ToString() + "'");
    // Set before anything is loaded, so the static getters already answer for this scene during
    // the load. The failure paths here do not reset it; ClearScene does.
    CurrentScene::Set(sceneInfo);
    // Identifiers come from book records and files: one that is not a plain name names no content.
    if (!sceneInfo.HasSafeIds()) throw ArgumentError("the scene " + sceneInfo.ToString() + " names no content folder");
    co_await AssetLoader::MakeValid();
    co_await Subtext::Load(sceneInfo);
    std::shared_ptr<Book> book = co_await BookManager::GetBook(sceneInfo);

    Report(0, "Loading Subset JSON");
    Ref<Subset> subset;
    try {
        subset = co_await Subsystem<Subset>::Create(sceneInfo);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("SceneLoader", "LoadScene", "{}", FailureText(e));
        // Thrown on after logging, because no later stage can work without the set; PlayScene
        // turns it into a false outcome.
        throw;
    }
    if (!subset) throw ArgumentError("the set subsystem is gone");
    // The menus are looked for, not made: a load without them (a tool, a test) has no loading screen.
    if (Engine::IsPlaying())
        if (auto menus = SceneManager::FindObjectOfType<Menu::MenuManager>())
            menus->AddLoadingText(subset->GetLoadingText());

    Report(5, "Loading Subset");
    // A set that fails to load stops the scene only while the engine is playing. Elsewhere the
    // load goes on, as long as a configuration exists.
    if (!co_await subset->LoadSet() && Engine::IsPlaying()) co_return false;
    std::shared_ptr<SubsetConfig> config = subset->Config();
    if (!config) throw ArgumentError("the set has no configuration");

    Report(10, "Loading Subhuman");
    Ref<Subhuman> subhuman = co_await Subsystem<Subhuman>::Create(sceneInfo);
    if (!subhuman) throw ArgumentError("the character subsystem is gone");
    try {
        // Thrown for the handler just below: without a book the player's configuration is left out
        // and loading continues, which is why the player is tested for null later.
        if (!book) throw ArgumentError("the scene has no book");
        subhuman->AddHumanConfig(book->GetPlayerHumanConfig());
    } catch (const std::exception& e) {
        Report(100, "error");
        Log::Error("SceneLoader", "LoadScene", "{}", FailureText(e));
    }
    for (const auto& entry : config->LoverSceneOutfit) {
        try {
            if (!entry) continue;
            std::shared_ptr<HumanConfig> lover = book ? book->GetLoverConfig(entry->Id) : nullptr;
            // Without a matching record in the book, a bare configuration is made with the entry's
            // id as its name, so the character can still be built and dressed.
            if (!lover || lover->Id != entry->Id) {
                lover = std::make_shared<HumanConfig>();
                lover->Init(entry->Id);
                lover->PropName(entry->Id);
                lover->PropIsLover(true);
            }
            subhuman->AddHumanConfig(lover);
        } catch (const std::exception& e) {
            // One failing entry does not stop the others, but a lover that ends up without a human
            // makes the outfit loop further down throw.
            Report(100, "error");
            Log::Error("SceneLoader", "LoadScene", "{}", FailureText(e));
        }
    }

    Report(15, "Instantiating humans");
    // All configurations have to be added by now, and GetPlayer and GetHuman are asked only after
    // this call.
    co_await subhuman->InstantiateHumans();
    if (Ref<Human> player = subhuman->GetPlayer()) {
        std::shared_ptr<OutfitArchive> cached = book ? book->GetPlayerCachedOutfit() : nullptr;
        // The valid cases all add the cached outfit to the player; they differ in which outfit is
        // put on. The cached one is null when there is no book.
        switch (config->PlayerOutfit) {
        case EInitialPlayerOutfit::CachedOutfit:
            player->AddOutfit(cached);
            player->ApplyInitialOutfit(cached);
            break;
        case EInitialPlayerOutfit::LastSceneOutfit:
            player->AddOutfit(cached);
            player->ApplyInitialOutfit(book ? book->GetPlayerLastSceneOutfit() : nullptr);
            break;
        case EInitialPlayerOutfit::SceneOutfit:
            player->AddOutfit(cached);
            player->ApplySceneOutfit(config->PlayerSceneOutfit);
            break;
        default:
            Log::Error("SceneLoader", "LoadScene", "invalid InitialPlayerOutfit option");
            Report(100, "error");
            break;
        }
        // Comes after the switch so that the outfit just applied is the one remembered.
        player->RememberActiveOutfit();
    }
    for (int i = 0; i < config->LoverCount(); ++i) {
        SubsetConfig::SceneOutfit outfit = config->GetLoverOutfit(i);
        Ref<Human> lover = subhuman->GetHuman(outfit.Id);
        if (!lover) throw ArgumentError("the lover " + outfit.Id + " of the scene was not built");
        lover->ApplySceneOutfit(outfit);
    }

    Report(20, "Loading Subplot");
    co_await Subsystem<Subplot>::Create(sceneInfo);

    Report(25, "Loading required assets");
    while (AssetLoader::IsLoading()) co_await Delay(0.02);

    // Reached only once AssetLoader reports nothing loading, which is polled every 0.02, so the
    // humans are not rendered while assets are still being loaded.
    Report(30, "Rendering humans");
    co_await subhuman->RenderHumans();

    // The last report of a successful load is 90, not 100; in this function 100 is sent only with
    // the text "error", and loading may continue after it.
    Report(90, "Done");
    // Fires only on success and before PlayScene runs its own callback; a false or throwing load
    // does not reach it.
    if (OnSceneLoaded) OnSceneLoaded(true);
    co_return true;
}

// The subsystems are destroyed while CurrentScene still names the old scene. OnSceneCleared comes
// last, so its handler finds the subsystems gone and the scene empty.
void SceneLoader::ClearScene() {
    Subsystem<Subset>::Destroy();
    Subsystem<Subhuman>::Destroy();
    Subsystem<Subplot>::Destroy();
    CurrentScene::Set(SceneInfo{});
    if (OnSceneCleared) OnSceneCleared();
}

// This getter and the ones below follow the scene LoadScene last set, even if that load failed;
// after ClearScene they work on a default SceneInfo.
SceneInfo SceneLoader::CurrentSceneInfo() { return CurrentScene::Get(); }
std::string SceneLoader::GetBookID() { return CurrentScene::BookID(); }
std::string SceneLoader::GetBookPath(bool absolute) { return CurrentScene::Get().GetBookPath(absolute); }
std::string SceneLoader::GetChapterPath(bool absolute) { return CurrentScene::Get().GetChapterPath(absolute); }
std::string SceneLoader::GetScenePath(bool absolute) { return CurrentScene::Get().GetScenePath(absolute); }

// The caller must keep the returned id, as it is the only handle for removing the callback.
int SceneLoader::AddProgressCallback(OnSceneLoadProgress callback) {
    int id = S().nextId++;
    S().listeners[id] = std::move(callback);
    return id;
}

// An unknown or already removed id is ignored, so removing twice does no harm.
void SceneLoader::RemoveProgressCallback(int id) { S().listeners.erase(id); }
