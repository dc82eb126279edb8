/*
 * Keeps two things in step: the configuration record and the set object standing under this
 * component's object. The file routes fill the record, and LoadSet() then replaces the object's
 * children with the template the record names and lights it. The setters write into the record
 * when there is one, and the lighting and variant calls act on the placed set when there is one,
 * so either half may be absent. Initializing reads the record without placing anything; Load()
 * with a ready record, or SetSet(), starts the placing.
 */
#include "sceneplayer/Subset.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/json/JSONLoader.h"
#include "sceneplayer/Subtext.h"

Task<> Subset::Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) {
    Log::Info("Subset", "Initialize", "sceneInfo: '{}'", scene.ToString());
    auto [root, relative] = scene.GetChapterScenePath(true);
    std::string file = relative + "/Subset.json";
    // A scene without a usable file gets a default record, not a null one, so the getters that
    // throw without a record still answer. The record has to stand before the loading text is
    // requested, because the hand-out writes into it.
    if (scene.HasSafeIds() && co_await Utils::FileExists(root, zipArchive, file)) co_await Load(root, zipArchive, file);
    else myConfig = std::make_shared<SubsetConfig>();
    Subtext::LoadSubsetText(scene);
}

Task<> Subset::Initialize(std::string path) {
    if (co_await Utils::FileExists(path)) co_await Load(path, nullptr, "");
    else myConfig = std::make_shared<SubsetConfig>();
}

Task<> Subset::Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath) {
    auto config = std::make_shared<SubsetConfig>();
    std::string text = co_await Utils::FileReadAllText(rootPath, zipArchive, relativePath);
    std::string error;
    auto json = io::ParseJson(text, &error);
    if (!json) throw FormatError("Subset.json: " + error);
    JSONLoader::SerializeJSONToFields(*json, config.get());
    myConfig = std::move(config);
}

Task<> Subset::Load(std::shared_ptr<SubsetConfig> config) {
    myConfig = std::move(config);
    co_await LoadSet();
}

Task<bool> Subset::LoadSet() {
    // Cleared before the first check and set again at the very end, so IsSetLoaded() reads false
    // during the wait for the template and after each failure.
    myIsSetLoaded = false;
    if (!myConfig) {
        Log::Warning("Subset", "LoadSet", "Set config is missing or could not be loaded.");
        co_return false;
    }
    if (myConfig->SetName.empty()) {
        Log::Warning("Subset", "LoadSet", "No set name specified.");
        co_return false;
    }
    // A copy, because the record can be renamed or replaced while the template is awaited, and the
    // failure message should name the set this call asked for.
    std::string setName = myConfig->SetName;
    Log::Info("Subset", "LoadSet", "Loading set '{}'", setName);
    std::string failure;
    try {
        // The old set goes before the new template is requested, so a failed load leaves no set
        // standing. The loop walks a copy of the child list, since immediate destruction changes
        // the list itself.
        for (Object* child : std::vector<Object*>(GetObject().Children()))
            Object::Destroy(child->SelfRef(), DestroyMode::Immediate);
        mySet = {};
        auto asset = co_await AssetLoader::GetAssetTask<TemplateAsset>(setName);
        if (asset) {
            Ref<Object> placed = asset->Instantiate(ObjectRef());
            if (placed) mySet = placed->GetComponent<Set>();
            // A root without a Set cannot be lit: that set did not load.
            if (placed && !mySet) throw ArgumentError("the set root " + placed->Name() + " has no Set");
        }
        // The lighting step is caught too: a set root that cannot be lit is a set that did not load.
        SetTime(myConfig->TimeOfDay, true);
    } catch (const TaskCancelled&) {
        // Cancellation is passed on and not reported as a broken set; the loaded flag stays false.
        throw;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        Log::Error("Subset", "LoadSet", "Scene could not be loaded. The set '{}' is missing or could not be loaded.",
                   setName);
        Log::Write(LogLevel::Error, failure);
        co_return false;
    }
    myIsSetLoaded = true;
    co_return true;
}

std::string Subset::GetName() const { return myConfig ? myConfig->SetName : std::string(); }
std::string Subset::GetLoadingScreen() const {
    return myConfig && myConfig->LoadingScreen ? *myConfig->LoadingScreen : std::string();
}
std::string Subset::GetTimeOfDay() const { return myConfig ? Enums::Name(myConfig->TimeOfDay) : std::string(); }
std::string Subset::GetWeather() const { return myConfig ? Enums::Name(myConfig->Weather) : std::string(); }

std::string Subset::GetLoadingText() const {
    if (!myConfig || !myConfig->LoadingText) return {};
    const std::string* male = myConfig->LoadingText->Find("Male");
    return male ? *male : std::string();
}

// Throws without a record, unlike the text getters above, which return an empty string; callers
// need a loaded record first.
EInitialPlayerOutfit Subset::GetInitialPlayerOutfit() const {
    if (!myConfig) throw ArgumentError("Subset has no set configuration");
    return myConfig->PlayerOutfit;
}

SubsetConfig::SceneOutfit Subset::GetPlayerSceneOutfit() const {
    if (!myConfig) throw ArgumentError("Subset has no set configuration");
    return myConfig->PlayerSceneOutfit;
}

// The placing is detached, so the new set need not stand when this returns; IsSetLoaded() tells
// when it does. Without a record the name is dropped and LoadSet() logs a warning.
void Subset::SetSet(const std::string& setName) {
    Log::Info("Subset", "SetSet", "setName {}", setName);
    if (myConfig) myConfig->SetName = setName;
    LoadSet().Detach();
}

void Subset::SetLoadingScreen(const std::string& name) {
    Log::Info("Subset", "SetLoadingScreen", "name {}", name);
    if (myConfig) myConfig->LoadingScreen = name;
}

void Subset::SetLoadingText(const std::string& text) {
    if (myConfig && myConfig->LoadingText) myConfig->LoadingText->Set("Male", text);
}

void Subset::SetWeather(EWeather weather) {
    Log::Info("Subset", "SetWeather", "{}", Enums::Name(weather));
    if (myConfig) myConfig->Weather = weather;
}

void Subset::SetInitialPlayerOutfit(EInitialPlayerOutfit outfit) {
    Log::Info("Subset", "SetInitialPlayerOutfit", "{}", Enums::Name(outfit));
    if (myConfig) myConfig->PlayerOutfit = outfit;
}

// With `save` false the record keeps its own time, so a later ReapplyTime() brings the set back to
// it. With `save` true and no set placed, the time waits in the record until LoadSet() lights the
// next set.
void Subset::SetTime(ETimeOfDay time, bool save) {
    if (save && myConfig) myConfig->TimeOfDay = time;
    if (mySet) mySet->SetTime(time);
}

void Subset::ReapplyTime() {
    if (mySet && myConfig) mySet->SetTime(myConfig->TimeOfDay);
}

// The loop does not stop at the first match: variants that share a name all take the state.
void Subset::ApplyVariant(const std::string& variantName, const std::string& stateName) {
    if (!mySet) return;
    for (auto& variant : mySet->SetVariants())
        if (variant && variant->myVariantName == variantName) variant->ApplyState(stateName);
}

// The pointer leads into the set's own list, so fetch it again after LoadSet(), which destroys the
// previous set.
const std::vector<Ref<Variant>>* Subset::GetVariants() const { return mySet ? &mySet->SetVariants() : nullptr; }

const std::vector<Ref<Object>>* Subset::GetCharacterMarks() const { return mySet ? &mySet->CharacterMarks() : nullptr; }
