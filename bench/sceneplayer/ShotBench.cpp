// What a staged shot costs a frame: the boutique at dusk with three characters acting their clips
// over their idles while the camera moves across them and an overlay fades in, at 540x960 on the
// software renderer: the whole frame (its wall time), and the update (everything but drawing) within it.

#include "books/BooksTypes.h"
#include "character/CharacterTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "foundation/FoundationTypes.h"
#include "menus/MenusTypes.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/StoryGraphTypes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
// Stage() tests this pointer to tell a first call from a repeat. The benchmark library may call a
// benchmark function several times while it looks for a fitting iteration count, so the window has
// to outlive a single call.
std::unique_ptr<device::Window> theWindow;

// Makes the missing parent folders first, because an ofstream creates a file but not its folders.
// An existing file is overwritten, not appended to.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Builds the JSON of one acting component. It ends in a comma, so another component must follow it
// in the list. The id and clip are put between quotes without escaping, while position and
// rotation go in bare and must already be JSON arrays. The rotation is a quaternion in the order
// x, y, z, w: for [0, 0.985, 0, 0.174] the yaw is 2 * atan2(0.985, 0.174), about 160 degrees.
std::string Performer(const char* id, const char* clip, const char* at, const char* rotation) {
    return std::string(R"({"Type": "SubplotHumanNodeComponent", "mySelectedHumanId": ")") + id +
           R"(", "myAnimAddress": ")" + clip + R"(", "myIdleAddress": "StandingIdle01", "myPosition": )" + at +
           R"(, "myRotation": )" + rotation + R"(, "myAnimEnd": "LOOP", "myBlendInTime": 0.3},)";
}

// User and system time of the whole process, summed over its threads, so it can grow faster than
// the wall clock. A reading of 1 s and 250,000 us becomes 1000 + 250 = 1250 ms.
double ProcessCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

/// Starts the shot once; later calls find it playing.
bool Stage() {
    if (theWindow) return true;
    // The last argument 0 keeps a driver that the environment already names, so the bench can also
    // be run on another one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow || !fs::exists(std::string(HV_BENCH_DATA) + "/Animations/StandingTalk01.glb")) return false;
    gfx::Graphics::Start();
    gfx::Graphics::SetDataFolder(HV_BENCH_DATA); // the shaders, without HV_DATA in the environment
    gfx::RegisterRenderTypes();
    gfx::RegisterResourceLoaders();
    RegisterFoundationTypes();
    RegisterMenusTypes();
    RegisterCharacterTypes();
    RegisterStoryGraphTypes();
    RegisterBooksTypes();
    RegisterScenePlayerTypes();
    ui::UiRenderer::Install();
    Log::SetConsole(false);
    fs::path profile = fs::temp_directory_path() / ("hv_shot_bench_" + std::to_string(::getpid()));
    // The folder is named by process id, and ids come round again, so leftovers of an earlier run
    // are cleared before the preferences are opened.
    fs::remove_all(profile);
    io::Folders::SetData(HV_BENCH_DATA);
    io::Folders::SetProfile(profile.string());
    io::Prefs::Open((profile / "prefs.db").string());
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::SetPlaying(true);
    Engine::Frame(1.0 / 30);

    SceneInfo scene("SR9002", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED);
    fs::path chapter = scene.GetChapterPath(true);
    // The outfit ids Lover1 and Lover2 are the same ids that the Performer calls below give their
    // characters.
    Write(chapter / "SN0000" / "Subset.json", R"({"SetName": "ClothingBoutique", "TimeOfDay": "Dusk",
        "LoverSceneOutfit": [{"Type": "SubsetConfig+SceneOutfit", "Id": "Lover1"},
                             {"Type": "SubsetConfig+SceneOutfit", "Id": "Lover2"}]})");
    // Yaws of 180, 160 and 200 degrees; the camera looks from the front-left, the front and the front-right.
    Write(chapter / "SN0000" / "Subplot.json",
          R"({"Nodes": [{"Type": "SubplotShotNode", "Name": "Shot", "isStartNode": true, "Components": [
            {"Type": "SubplotWaitForTimeNodeComponent", "duration": 3600, "myTimeType": "Normal"},)" +
              Performer("Player", "StandingTalk01", "[0, 0, 1.7]", "[0, 1, 0, 0]") +
              Performer("Lover1", "StandingListen01", "[-0.85, 0, 2.05]", "[0, 0.985, 0, 0.174]") +
              Performer("Lover2", "StandingShrug01", "[0.85, 0, 2.05]", "[0, 0.985, 0, -0.174]") +
              R"({"Type": "SubplotCameraInterpNodeComponent", "myFOV": 48, "myPoints": [
                {"Type": "SubplotCameraInterpNodeComponent+Point", "pos": [-0.55, 1.45, -2.7], "rot": [0.02, 0.1, 0, 1]},
                {"Type": "SubplotCameraInterpNodeComponent+Point", "pos": [0, 1.4, -3.3], "rot": [0.02, 0, 0, 1]},
                {"Type": "SubplotCameraInterpNodeComponent+Point", "pos": [0.55, 1.45, -2.7], "rot": [0.02, -0.1, 0, 1]}]},
            {"Type": "SubplotOverlayNodeComponent", "myCurve": [[0, 0, 0, 0], [1, 0.35, 0, 0]]}],
            "InPorts": [], "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]}], "Links": []})");
    // The bench scene is registered with an empty builder, so the camera is made by hand before
    // the shot plays.
    Object::Create("Main Camera")->AddComponent<gfx::Camera>()->SetMain();
    bool loaded = false;
    // The callback writes to a local by reference, so the task must be finished before this
    // function returns; the loop below sees to that.
    Task<> play = SceneLoader::PlayScene(scene, [&](bool ok) { loaded = ok; });
    while (!play.IsDone()) Engine::Frame(1.0 / 30);
    // One second of engine time. The clips' blend-in of 0.3 s takes nine of these thirty frames,
    // so measuring starts after it.
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0 / 30);
    // HV_SHOT_PICTURE=FILE keeps the frame as it stands now, to compare the look across changes.
    if (const char* picture = std::getenv("HV_SHOT_PICTURE")) {
        gfx::Image frame = gfx::Graphics::ReadScreen();
        if (auto png = io::Png::Encode(frame.width, frame.height, frame.rgba)) Write(picture, *png);
    }
    // Starts as false, so a play that ended without calling back would also count as not loaded.
    return loaded;
}

void BM_ShotOfThreeCharacters(benchmark::State& state) {
    if (!Stage()) return state.SkipWithError("the forged set, clips or catalogue are missing");
    double update = 0, draw = 0, triangles = 0, calls = 0;
    // Starts at minus the time used so far, so that adding the later reading leaves the
    // difference: -1250 + 4250 gives 3000 ms, which over 100 frames is 30 ms each.
    double work = -ProcessCpuMs();
    for (auto _ : state) {
        Engine::Frame(1.0 / 30);
        // Inside the timed loop, so whatever this takes is part of the wall time and of
        // all_threads_ms.
        gfx::Graphics::Finish();
        // The engine's figures describe the latest frame, so they are added up every round and
        // divided by the iteration count at the end.
        update += Engine::LastUpdateMs();
        draw += Engine::LastDrawMs();
        triangles += double(gfx::Graphics::LastFrameStats().triangles);
        calls += double(gfx::Graphics::LastFrameStats().drawCalls);
    }
    work += ProcessCpuMs();
    double n = double(state.iterations());
    // The renderer's own threads included: the frame's whole work, which a loaded machine stretches
    // less than its wall time.
    state.counters["all_threads_ms"] = work / n;
    state.counters["update_ms"] = update / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["triangles"] = triangles / n;
    state.counters["draw_calls"] = calls / n;
    int acting = 0;
    // Each character that exists and is active adds one. The shot names three, so a lower figure
    // means that the times belong to a lighter scene.
    for (auto& human : Subhuman::Instance()->Humans()) acting += human && human->GetObject().ActiveSelf();
    state.counters["acting"] = acting;
}
// Sets a least measuring time of three seconds and leaves the number of frames to the library.
BENCHMARK(BM_ShotOfThreeCharacters)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

// Stands outside the unnamed namespace because it defines main, which has to be in the global one.
BENCHMARK_MAIN();
