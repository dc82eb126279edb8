/*
 * Holds the cast of a scene in two lists: the character records, and the characters built from
 * them. Records come in through Load or AddHumanConfig; InstantiateHumans then builds one hidden
 * character for each usable record, RenderHumans paints them, and story nodes show and hide them
 * with CheckoutHuman and CheckinHuman. The set's configuration should be in place before the cast
 * is loaded, because it tells which ids belong to love interests. Failures of a single character
 * are mostly logged, so that the scene goes on without it, while cancellation is passed on.
 */
#include "sceneplayer/Subhuman.h"

#include "character/human/HumanVirtualTexture.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/json/JSONLoader.h"
#include "sceneplayer/Subset.h"

#include <algorithm>

namespace {
// "None" is the written form of no character, so it counts the same as an empty id.
bool Invalid(const std::string& id) { return id.empty() || id == "None"; }

// Rethrowing is the way to get at the text of a stored exception; one not derived from
// std::exception has no text to give.
std::string FailureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}
} // namespace

Task<> Subhuman::Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) {
    Log::Info("Subhuman", "Initialize", "sceneInfo: '{}'", scene.ToString());
    auto [root, relative] = scene.GetChapterScenePath(true);
    std::string file = relative + "/Subhuman.json";
    // The ids are checked before the path is used at all. A scene without a cast file is logged
    // and goes on with no cast from it, while a file that exists but is malformed fails the task.
    if (scene.HasSafeIds() && co_await Utils::FileExists(root, zipArchive, file)) co_await Load(root, zipArchive, file);
    else
        Log::Error("Subhuman", "Initialize", "Failed to find subhuman file in zipArchive for scene {}",
                   scene.ToString());
}

Task<> Subhuman::Initialize(std::string path) {
    if (co_await Utils::FileExists(path)) co_await Load(path, nullptr, "");
    else Log::Error("Subhuman", "Initialize", "Failed to find subhuman file {}", path);
}

// Problems with the file as a whole throw FormatError; a single unsuitable entry is logged and
// dropped, and the rest of the cast is still read.
Task<> Subhuman::Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath) {
    std::string text = co_await Utils::FileReadAllText(rootPath, zipArchive, relativePath);
    std::string error;
    auto json = io::ParseJson(text, &error);
    if (!json || !json->is_object()) throw FormatError("Subhuman.json: " + (error.empty() ? "not an object" : error));
    // Fetched after the file was read, since the subsystem may have gone during the wait. If there
    // is none, the entries are still parsed but not stored.
    Ref<Subhuman> subhuman = Instance();
    auto humans = json->find("Humans");
    // A file without "Humans" is an empty cast, not an error.
    if (humans == json->end()) co_return;
    if (!humans->is_array()) throw FormatError("Subhuman.json: \"Humans\" is not an array");
    for (const Json& element : *humans) {
        auto config = std::make_shared<HumanConfig>();
        JSONLoader::SerializeJSONToFields(element, config.get());
        if (config->IsPlayer)
            Log::Error("Subhuman", "Initialize",
                       "found human with IsPlayer set to true in subhuman.json, this should not have been saved here");
        else if (config->IsLover)
            Log::Error("Subhuman", "Initialize",
                       "found human with IsLover set to true in subhuman.json, this should not have been saved here");
        else if (config->Id == "Player" || IsSceneLover(config->Id))
            // The player's and the love interests' records come from the book; a cast entry of the
            // same id would be cached first and refuse them.
            Log::Error("Subhuman", "Initialize",
                       "found human with the id '{}' of the player or a lover in subhuman.json, it was dropped",
                       config->Id);
        else if (subhuman) subhuman->AddHumanConfig(config);
    }
}

// Lovers are recognised by the outfits that the set's configuration lists for them. Before a set
// is loaded the answer is false for every id, and Load would then let a lover's entry through.
bool Subhuman::IsSceneLover(const std::string& id) {
    if (Invalid(id)) return false;
    Ref<Subset> subset = Subset::Instance();
    std::shared_ptr<SubsetConfig> config = subset ? subset->Config() : nullptr;
    if (!config) return false;
    return std::any_of(config->LoverSceneOutfit.begin(), config->LoverSceneOutfit.end(),
                       [&](const auto& outfit) { return outfit && outfit->Id == id; });
}

// ---------------------------------------------------------------- records

void Subhuman::AddHumanConfig(std::shared_ptr<HumanConfig> config) {
    // Ids are kept unique and the first record wins: a second "Guard" is logged and dropped, not
    // merged. The lookups below stop at the first match and rely on this. Null is ignored.
    if (!config) return;
    for (auto& cached : myHumanConfigCache) {
        if (cached == config) {
            Log::Error("Subhuman", "AddHumanConfig", "HumanConfig has already been added!");
            return;
        }
        if (cached->Id == config->Id) {
            Log::Error("Subhuman", "AddHumanConfig", "A HumanConfig with the same Id ({}) has already been added!",
                       config->Id);
            return;
        }
    }
    myHumanConfigCache.push_back(std::move(config));
}

// Hands out the shared record itself, so a change made through it is seen by everyone who holds
// it. GetActiveHumanConfig, by contrast, asks the built character.
std::shared_ptr<HumanConfig> Subhuman::GetCachedHumanConfig(const std::string& id) const {
    if (Invalid(id)) return nullptr;
    for (auto& c : myHumanConfigCache)
        if (c->Id == id) return c;
    return nullptr;
}

// Compares ids as they are, without the test for empty or "None" that GetCachedHumanConfig makes
// first.
bool Subhuman::HumanConfigExists(const std::string& id) const {
    return std::any_of(myHumanConfigCache.begin(), myHumanConfigCache.end(), [&](auto& c) { return c->Id == id; });
}

std::vector<std::string> Subhuman::GetHumanIds() const {
    std::vector<std::string> out;
    for (auto& c : myHumanConfigCache) out.push_back(c->Id);
    return out;
}

// Goes by the flag in the record, not by the set's list that IsSceneLover uses.
std::vector<std::string> Subhuman::GetLoverIds() const {
    std::vector<std::string> out;
    for (auto& c : myHumanConfigCache)
        if (c->IsLover) out.push_back(c->Id);
    return out;
}

std::vector<std::string> Subhuman::GetHumanNames() const {
    std::vector<std::string> out;
    for (auto& c : myHumanConfigCache) out.push_back(c->Name);
    return out;
}

// Falls back to the word "Player" only when there is no player record; a record with an empty name
// gives that empty name.
std::string Subhuman::GetPlayerName() const {
    for (auto& c : myHumanConfigCache)
        if (c->Id == "Player") return c->Name;
    return "Player";
}

// ---------------------------------------------------------------- built characters

Task<> Subhuman::InstantiateHumans() {
    Log::Info("Subhuman", "InstantiateHumans", "Instantiating humans");
    std::vector<Task<Ref<Human>>> builds;
    // The id is moved into the coroutine's own parameter. A reference to the loop variable would
    // dangle once the build suspends and the loop goes on.
    for (std::string id : GetHumanIds()) builds.push_back(InstantiateHuman(std::move(id)));
    std::exception_ptr first;
    // Every build is awaited even after one has failed, so one bad record does not cost the others
    // their characters. Just the first failure is kept for the log, and the caller does not learn
    // of it. Cancellation leaves the loop at once.
    for (auto& build : builds) {
        try {
            co_await build;
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) Log::Error("Subhuman", "InstantiateHumans", "Failed to instantiate humans {}", FailureText(first));
    else Log::Info("Subhuman", "InstantiateHumans", "Finished instantiating humans");
}

// Has two ways to fail. An invalid id, a character that exists already and a template whose
// loading throws are logged and give an empty reference; a missing record, a missing template or
// one without a Human throws ArgumentError. Callers have to expect both.
Task<Ref<Human>> Subhuman::InstantiateHuman(std::string id) {
    Log::Info("Subhuman", "InstantiateHuman", "Instantiating human '{}'", id);
    if (Invalid(id)) {
        Log::Error("Subhuman", "InstantiateHuman", "id '{}' is invalid", id);
        co_return Ref<Human>();
    }
    if (HumanInstanceExists(id)) {
        Log::Error("Subhuman", "InstantiateHumanCor", "human {} was already instantiated!", id);
        co_return Ref<Human>();
    }
    std::shared_ptr<HumanConfig> config = GetCachedHumanConfig(id);
    if (!config) throw ArgumentError("no character record has the id " + id);
    std::shared_ptr<TemplateAsset> rig;
    try {
        rig = co_await AssetLoader::GetAssetTask<TemplateAsset>(HUMAN_RIG_ADDRESS);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Subhuman", "InstantiateHuman", "{}", e.what());
        co_return Ref<Human>();
    }
    if (!rig) throw ArgumentError(std::string("there is no character template ") + HUMAN_RIG_ADDRESS);
    Ref<Object> made = rig->Instantiate(ObjectRef());
    Ref<Human> human = made ? made->GetComponentInChildren<Human>(true) : Ref<Human>();
    // The instance already hangs under the subsystem, so it is removed before the throw; otherwise
    // a useless object would stay in the scene.
    if (!human) {
        if (made) Object::Destroy(made, DestroyMode::Immediate);
        throw ArgumentError(std::string("the character template ") + HUMAN_RIG_ADDRESS + " carries no Human");
    }
    // The character's own object sits right under the subsystem, whatever holds it in the template.
    if (made.Get() != &human->GetObject()) {
        // The character is moved out first, because destroying the template's outer object takes
        // its children along.
        human->GetObject().SetParent(ObjectRef(), false);
        Object::Destroy(made, DestroyMode::Immediate);
    }
    human->GetObject().SetName(config->Name);
    // A new character starts hidden, which is the same as checked in: IsHumanCheckedOut reads this
    // very flag.
    human->GetObject().SetActive(false);
    human->Init(config);
    // Listed only after Init has returned, so GetHuman and RenderHumans never come upon a
    // character that has no configuration yet.
    myHumans.push_back(human);
    co_return human;
}

namespace {

/// A character built and painted for the stage. The skins and make-up it was painted from go back to
/// their files as soon as it is painted: the characters of a scene are painted in one go, and each
/// would otherwise find the pictures of all those before it still held.
Task<> RenderAndGiveBack(Ref<Human> human) {
    co_await human->Render();
    // The reference is tested again because the character may have been destroyed while it was
    // being painted. False leaves the masks held; RenderHumans gives those back with true once all
    // characters are done.
    if (human && human->myHumanVirtualTexture) human->myHumanVirtualTexture->GiveBackSources(false);
}

} // namespace

Task<> Subhuman::RenderHumans() {
    Log::Info("Subhuman", "RenderHumans", "Rendering humans");
    std::vector<Task<>> renders;
    // Goes over a copy of the list, so that a render which changes myHumans as it starts cannot
    // upset the loop.
    for (auto& human : std::vector<Ref<Human>>(myHumans))
        if (human) renders.push_back(RenderAndGiveBack(human));
    std::exception_ptr first;
    // Works like the loop in InstantiateHumans: each render is awaited, the first failure is
    // logged and cancellation passes through.
    for (auto& render : renders) {
        try {
            co_await render;
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) Log::Error("Subhuman", "RenderHumans", "Failed to render humans {}", FailureText(first));
    else Log::Info("Subhuman", "RenderHumans", "Finished rendering humans");
    // The masks that the characters were painted from, and any other picture idle since the frame
    // before, go back to their files now, before the set's pictures come up for its first frames,
    // rather than seconds later.
    for (auto& human : myHumans)
        if (human && human->myHumanVirtualTexture) human->myHumanVirtualTexture->GiveBackSources(true);
    // Reached after failed renders too, so their pictures are also released, but not after a
    // cancellation, which has left the method before.
    gfx::Texture::EvictIdle(gfx::Graphics::FrameIndex(), 1);
}

Task<> Subhuman::ModifyHuman(std::string id, std::shared_ptr<HumanConfig> config) {
    // Changes the built character; the cached record is not touched here. An unknown id or a
    // failed change is logged and the task still ends normally, so the caller cannot tell success
    // from failure by it.
    Log::Info("Subhuman", "ModifyHuman", "id '{}'", id);
    if (Invalid(id)) co_return;
    Ref<Human> human = GetHuman(id);
    if (!human) {
        Log::Error("Subhuman", "ModifyHuman", "human {} not instantiated!", id);
        co_return;
    }
    try {
        co_await human->Modify(std::move(config));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Subhuman", "ModifyHuman", "{}", e.what());
    }
}

// References to characters destroyed elsewhere stay in the list as empty ones, hence the test
// before the id is read.
Ref<Human> Subhuman::GetHuman(const std::string& id) const {
    if (Invalid(id)) return {};
    for (auto& human : myHumans)
        if (human && human->Id() == id) return human;
    return {};
}

Ref<Human> Subhuman::Find(const std::string& id) {
    Ref<Subhuman> subhuman = Instance();
    return subhuman ? subhuman->GetHuman(id) : Ref<Human>{};
}

// Null means that the character has not been built, even if a record with this id is cached.
std::shared_ptr<HumanConfig> Subhuman::GetActiveHumanConfig(const std::string& id) const {
    Ref<Human> human = GetHuman(id);
    return human ? human->GetActiveConfigCopy() : nullptr;
}

// Can be shorter than GetHumanIds, as records whose character is not built, or has no
// configuration to give, are left out.
std::vector<std::shared_ptr<HumanConfig>> Subhuman::GetHumanConfigs() const {
    std::vector<std::shared_ptr<HumanConfig>> out;
    for (auto& human : myHumans)
        if (human)
            if (auto copy = human->GetActiveConfigCopy()) out.push_back(std::move(copy));
    return out;
}

Ref<Human> Subhuman::CheckoutHuman(const std::string& id) {
    if (Invalid(id)) {
        Log::Error("Subhuman", "CheckoutHuman", "'{}' is invalid", id);
        return {};
    }
    Ref<Human> human = GetHuman(id);
    if (!human) {
        Log::Error("Subhuman", "CheckoutHuman", "human '{}' was never instantiated!", id);
        return {};
    }
    // The object is switched on before Checkout runs. Checkouts are not counted: after two of them
    // a single CheckinHuman hides the character, and IsHumanCheckedOut answers false.
    human->GetObject().SetActive(true);
    human->Checkout();
    return human;
}

void Subhuman::CheckinHuman(const std::string& id) {
    if (Invalid(id)) {
        Log::Error("Subhuman", "CheckinHuman", "'{}' is invalid", id);
        return;
    }
    Ref<Human> human = GetHuman(id);
    if (!human) {
        Log::Error("Subhuman", "CheckinHuman", "'{}' was either never instantiated or was destroyed!", id);
        return;
    }
    // Checking in only hides the character. It stays in the list with its outfit and textures and
    // can be checked out again without a new build.
    human->GetObject().SetActive(false);
}

bool Subhuman::IsHumanCheckedOut(const std::string& id) const {
    if (Invalid(id)) {
        Log::Error("Subhuman", "IsHumanCheckedOut", "'{}' is invalid!", id);
        return false;
    }
    Ref<Human> human = GetHuman(id);
    if (!human) {
        Log::Error("Subhuman", "IsHumanCheckedOut", "'{}' was either never instantiated or was destroyed!", id);
        return false;
    }
    // Looks at the object's own switch, so a character under a hidden parent still counts as
    // checked out.
    return human->GetObject().ActiveSelf();
}

void Subhuman::ClearHumans() {
    // During play the destruction is deferred, so code still running with a character keeps a live
    // object for the moment; outside play it happens at once.
    for (auto& human : myHumans)
        if (human)
            Object::Destroy(human->ObjectRef(), Engine::IsPlaying() ? DestroyMode::Deferred : DestroyMode::Immediate);
    // Emptied right away, so even characters whose destruction is deferred can no longer be found
    // by id. The records stay cached, and InstantiateHumans can build the cast from them again.
    myHumans.clear();
}
