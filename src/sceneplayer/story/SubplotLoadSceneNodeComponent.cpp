/*
 * Moves the story on in a chain of awaited steps: read the book, check the next scene, store looks
 * and scene number, save, then finish the graph and raise the book player's event. The component
 * may be destroyed during a wait, so a reference taken beforehand is tested before its members are
 * used again. Failures are reported through a static event, because the first coroutine is
 * detached and has no caller to tell.
 */
#include "sceneplayer/story/SubplotLoadSceneNodeComponent.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "engine/core/Log.h"
#include "engine/io/Path.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/scenes/SceneInfo.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/flow/Graph.h"

#include <algorithm>
#include <cctype>

Event<const std::string&>& SubplotLoadSceneNodeComponent::OnHandOverFailed() {
    static Event<const std::string&> event;
    return event;
}

bool SubplotLoadSceneNodeComponent::IsSceneId(const std::string& id) {
    // The length is tested first, which keeps begin() + 2 inside the string. "SN0012" passes,
    // "SN12" fails on its length and "SN00a1" on its letter. The unsigned char parameter matters
    // because isdigit is undefined for negative values.
    return id.size() == 6 && id.starts_with("SN") &&
           std::all_of(id.begin() + 2, id.end(), [](unsigned char c) { return std::isdigit(c); });
}

void SubplotLoadSceneNodeComponent::Fail(const std::string& reason) {
    Log::Error("SubplotLoadSceneNodeComponent", "OnBookReady", "{}", reason);
    if (!OnHandOverFailed().HasListeners())
        Log::Error("SubplotLoadSceneNodeComponent", "OnBookReady", "nothing returns to the main menu");
    OnHandOverFailed()(reason);
}

void SubplotLoadSceneNodeComponent::BeginComponent(Flow::Graph&) {
    HandOver(Self<SubplotLoadSceneNodeComponent>()).Detach();
}

// Static with its own reference, so the coroutine can notice after the wait that the component is
// gone.
Task<> SubplotLoadSceneNodeComponent::HandOver(Ref<SubplotLoadSceneNodeComponent> self) {
    std::shared_ptr<Book> book;
    try {
        book = co_await BookManager::GetBook(CurrentScene::Get());
    } catch (const std::exception& e) {
        if (self) Fail(std::string("the book could not be read: ") + e.what());
        co_return;
    }
    // The scene was cleared (the player quit) while the book was read: nothing to hand over.
    if (!self) co_return;
    if (!book) {
        Fail("no book for " + CurrentScene::Get().ToString());
        co_return;
    }
    co_await self->OnBookReady(std::move(book));
}

Task<> SubplotLoadSceneNodeComponent::OnBookReady(std::shared_ptr<Book> book) {
    Ref<SubplotLoadSceneNodeComponent> self = Self<SubplotLoadSceneNodeComponent>();
    // A local copy, because the name is needed again after the waits.
    const std::string next = mySceneToLoad;
    // Checked before anything is written, so that a bad file cannot leave the book at scene -1.
    if (!IsSceneId(next)) {
        Fail("the next scene \"" + next + "\" is not a scene id; the progress is kept");
        co_return;
    }
    SceneInfo scene = CurrentScene::Get();
    if (scene.IsEmpty()) co_return; // the scene was cleared: the player has left it
    // Only the scene part is replaced, so the search below stays in the same book and chapter.
    scene.scene = next;
    // Progress moves only to a scene that loads: a chapter without it would otherwise send every
    // later Play of the book to the same missing scene.
    bool exists = false;
    try {
        exists = co_await SceneLoader::HasScene(scene);
    } catch (const std::exception& e) {
        if (self) Fail(std::string("the next scene could not be looked for: ") + e.what());
        co_return;
    }
    if (!self) co_return;
    if (!exists) {
        Fail("the chapter has no scene " + scene.ToString() + "; the progress is kept");
        co_return;
    }
    std::string loadingScreen;
    try {
        if (auto subhuman = Subhuman::Instance()) {
            // Without a player or an active outfit the book keeps the outfit it already had.
            if (auto player = subhuman->GetPlayer(); player && player->ActiveOutfit())
                if (auto last = book->GetPlayerLastSceneOutfit()) last->SetFromArchive(*player->ActiveOutfit());
            for (auto& config : subhuman->GetHumanConfigs())
                if (config && config->IsLover) book->SetLoverConfig(config->Id, config);
        }
        book->SetCurrentScene(Book::IdToNumber(next));
        book->SaveBook();
        loadingScreen = co_await book->GetLoadingScreen();
    } catch (const std::exception& e) {
        if (self) Fail(std::string("the hand-over failed: ") + e.what());
        co_return;
    }
    // Tested again after the last wait: a player who quit while the loading screen was fetched
    // must not be pulled into the next scene.
    if (!self || CurrentScene::Get().IsEmpty()) co_return;
    // The graph ends before the loaded assets are dumped, and both happen before the next scene is
    // asked for. From here on only locals are used, as finishing the graph may take this component
    // with it.
    if (auto graph = self->GetGraph()) graph->FinishGraph();
    AssetLoader::DumpLoadedAssets();
    if (!BookManager::OnLoadBookPlayer().HasListeners())
        Log::Error("SubplotLoadSceneNodeComponent", "OnBookReady", "nothing loads the book player for {}",
                   scene.ToString());
    BookManager::OnLoadBookPlayer()(scene, loadingScreen);
}

void SubplotLoadSceneNodeComponent::OnPreLoad() {
    componentName = "LoadScene";
    myScenes = GetSceneList();
    auto at = std::find(myScenes.begin(), myScenes.end(), mySceneToLoad);
    // With a list of SN0001, SN0002 and SN0003, a stored SN0003 gives position 2. A scene that
    // isn't listed gives 0, while mySceneToLoad itself keeps its value.
    mySceneIndex = at == myScenes.end() ? 0 : int(at - myScenes.begin());
}

void SubplotLoadSceneNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    myScenes = GetSceneList();
}

std::vector<std::string> SubplotLoadSceneNodeComponent::GetSceneList() {
    SceneInfo cached = CurrentScene::Get();
    // Changes the copy only; the list comes from the cache wherever the current scene was loaded
    // from.
    cached.location = SceneInfo::FileLocation::CACHED;
    std::vector<std::string> out;
    std::string folder = cached.GetChapterPath(true);
    if (!folder.empty() && io::Path::IsFolder(folder))
        for (auto& name : io::Path::List(folder))
            if (name.starts_with("SN") && io::Path::IsFolder(folder + "/" + name)) out.push_back(name);
    // Keeps the list from being empty, so position 0, the fallback in OnPreLoad, is always valid.
    if (out.empty()) out.push_back("");
    return out;
}
