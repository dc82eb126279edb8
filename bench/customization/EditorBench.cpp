// What the appearance editor costs on the software renderer at 540x960: a frame while a slider is
// dragged (every frame a new value, the character re-shaped and drawn with the editor over it), and
// a tapped feature until it is on the character and drawn.

#include "books/BooksTypes.h"
#include "character/CharacterTypes.h"
#include "character/human/HumanTemplate.h"
#include "customization/CatalogueItems.h"
#include "customization/CustomizationAssets.h"
#include "customization/CustomizationTypes.h"
#include "customization/appearance/AppearanceSections.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/closet/CustomizationNavigation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/MenusTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/StoryGraphTypes.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>

// Declared outside the unnamed namespace on purpose: inside it, the name would mean a separate
// function with internal linkage.
void RegisterMenuTemplates();

namespace {

std::unique_ptr<device::Window> theWindow;
Ref<CharacterMenu> theMenu;
Ref<CustomizationNavigation> theNav;
Ref<Human> thePlayer;

// Gives a task at most 400 frames, about 13 seconds of engine time at 1/30, and returns whether or
// not it finished. There is no sleep, so the wall time can be much shorter.
template <typename T>
void Run(Task<T> task) {
    for (int i = 0; i < 400 && !task.IsDone(); ++i) Engine::Frame(1.0 / 30);
}

/// The editor open on the player, as the main menu shows it.
bool Open() {
    if (theMenu) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("HV_DATA", HV_BENCH_DATA, 0);
    std::string data = HV_BENCH_DATA, error;
    // Checked before a window or any folder is created, so a run without character files is turned
    // away early.
    if (!HumanTemplate::Available(data + "/characters")) return false;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow || !gfx::Graphics::Start()) return false;
    namespace fs = std::filesystem;
    // A scratch data folder for this process. It gets copies of two folders and two generated
    // lists, while fonts, localization and the availability check still use the built data.
    fs::path root = fs::temp_directory_path() / ("hv_editor_bench_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::copy(data + "/Customization", root / "data/Customization", fs::copy_options::recursive);
    fs::copy(data + "/Animations", root / "data/Animations", fs::copy_options::recursive);
    // Each temporary stream closes at the end of its statement, so both lists are complete before
    // the folder is set as the data folder.
    std::ofstream(root / "data/ItemList.json") << customization_test::ItemList();
    std::ofstream(root / "data/AssetList.json") << customization_test::AssetList();
    io::Folders::SetData((root / "data").string());
    // Preferences live in the scratch folder, so edits made here stay out of any other store.
    io::Prefs::Open((root / "prefs.db").string());
    Log::SetConsole(false);
    ui::Fonts::SetFolder(data + "/fonts");
    gfx::RegisterResourceLoaders();
    ui::RegisterResourceLoaders();
    ui::UiRenderer::Install();
    ui::EventSystem::Install();
    device::Events::Install();
    anim::RegisterTypes();
    gfx::RegisterRenderTypes();
    ui::RegisterUiTypes();
    RegisterFoundationTypes();
    RegisterMenusTypes();
    RegisterMenuTemplates();
    RegisterCharacterTypes();
    RegisterStoryGraphTypes();
    RegisterBooksTypes();
    RegisterScenePlayerTypes();
    RegisterCustomizationTypes();
    LocalizationManager::SetRootPath(data + "/Localization");
    LocalizationManager::Init();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    // The resource source is in place before the asset catalogue is loaded on the next line.
    AssetLoader::SetResourceSource(&customization_test::LoadCharacterFile);
    Run(AssetLoader::MakeValid());
    Ref<Subhuman> subhuman;
    {
        // Run discards its task, but the created object is needed here, so the frames are stepped
        // by hand and the result is read afterwards.
        auto made = Subhuman::Create();
        for (int i = 0; i < 10 && !made.IsDone(); ++i) Engine::Frame(1.0 / 30);
        subhuman = made.Result();
    }
    // The record must be added before the humans are instantiated; the lookup afterwards uses the
    // same "Player" name.
    subhuman->AddHumanConfig(ArchiveManager::GetArchive<HumanConfig>("Player"));
    Run(subhuman->InstantiateHumans());
    thePlayer = subhuman->GetHuman("Player");
    Ref<Object> menu = Templates::Instantiate("CharacterMenu");
    theMenu = menu->GetComponent<CharacterMenu>();
    theNav = menu->GetComponentInChildren<CustomizationNavigation>(true);
    theMenu->MenuBegin(CharacterMenu::OpenData{}, {});
    // The menu takes the character over some frames after it begins. Up to 100 are allowed, and
    // whether it succeeded is what Open reports.
    for (int i = 0; i < 100 && !theMenu->HasTakenHuman(); ++i) Engine::Frame(1.0 / 30);
    return theMenu->HasTakenHuman();
}

/// One frame per value while the finger drags the nose-length slider back and forth.
void BM_SliderDragFrame(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no character files");
    theNav->SelectCategory(ECustomizationCategory::Nose, false);
    auto nose = theMenu->GetObject().GetComponentInChildren<NoseSection>(true);
    // Lets the newly selected section settle before timing starts.
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 30);
    int step = 0;
    for (auto _ : state) {
        // A triangle wave over 40 frames: step 10 gives 0.5, step 20 gives 1, step 30 gives 0.5
        // and step 39 gives 0.05. Neighbouring steps always differ by 0.05, even at the wrap back
        // to 0, so no frame repeats the previous value.
        float t = float(step++ % 40) / 40;
        nose->myNoseLengthSlider->SetValue(t < 0.5f ? t * 2 : 2 - t * 2);
        Engine::Frame(1.0 / 30);
        // Blocks until the submitted GL work is complete, so drawing is charged to the frame that
        // caused it.
        glFinish();
    }
    // A rate counter is divided by the measured time: 90 frames in 3 seconds show as 30.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SliderDragFrame)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

/// The same screen with nothing changing, for comparison: what the frame costs before any edit.
void BM_IdleEditorFrame(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no character files");
    // Uses the same category as the slider benchmark, so the difference between the two is the
    // price of an edit.
    theNav->SelectCategory(ECustomizationCategory::Nose, false);
    for (auto _ : state) {
        Engine::Frame(1.0 / 30);
        glFinish();
    }
}
BENCHMARK(BM_IdleEditorFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

/// A tapped mouth until the character wears it in a drawn frame.
void BM_TappedFeatureOnTheCharacter(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no character files");
    theNav->SelectCategory(ECustomizationCategory::Mouth, false);
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 30);
    auto mouth = theMenu->GetObject().GetComponentInChildren<MouthSection>(true);
    const auto& row = mouth->Rows()[0];
    size_t next = 0;
    for (auto _ : state) {
        // Steps through the first row and wraps at its end, so with more than one element each tap
        // picks a different mouth from the last.
        auto element = row.elements[next++ % row.elements.size()]->GetComponent<HumanFeatureElement>();
        // Calls the click handler directly, so finding the element under a pointer is not part of
        // the time.
        element->OnButtonClicked();
        Engine::Frame(1.0 / 30);
        glFinish();
        // Only one frame follows the tap, so the feature has to be in the active record by then or
        // the run is marked as an error.
        if (thePlayer->GetActiveConfigRef()->Mouth != element->Item()->Address) state.SkipWithError("not worn");
    }
}
BENCHMARK(BM_TappedFeatureOnTheCharacter)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
