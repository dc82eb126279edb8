// The UI's costs: the layout pass of an unchanged screen, the batches of a 200-tile screen, and
// shaping a paragraph.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Changes.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace ui;

namespace {

// Sets up one laid-out screen of 200 text cards and times layout, frames, batching and text
// shaping against it. Each benchmark holds a Screen as its first local: the constructor brings up
// the scene, canvas and first layout, and the destructor shuts the engine down after the counters
// are read. Locals declared later are destroyed before that shutdown.
struct Screen {
    Theme theme;
    Screen() {
        // With HV_DATA unset the font folder is left as it was.
        if (const char* data = std::getenv("HV_DATA")) Fonts::SetFolder(std::string(data) + "/fonts");
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
        Canvas::SetScreenSize({1080, 1920});
        theme.card.radius = 28;
        theme.card.shadow = {true, {0, -8}, 22, {0, 0, 0, 0.3f}, 0};
        Builder root = Builder::Canvas("Screen", theme);
        Builder grid = root.Node("Grid").Stretch();
        grid.Grid({100, 90}, {6, 6}, 10);
        for (int i = 0; i < 200; ++i) {
            Builder t = grid.Card();
            t.Text("Tile " + std::to_string(i)).Stretch();
        }
        // Does the first layout here, so that UnchangedScreenLayout starts with nothing left to
        // rebuild.
        LayoutRebuilder::RebuildIfChanged();
    }
    ~Screen() { Engine::Shutdown(); }
};

void UnchangedScreenLayout(benchmark::State& state) {
    Screen screen;
    // The pass count so far includes the constructor's layout, so only the difference is reported;
    // 0 means that no iteration did a pass.
    uint64_t passes = LayoutRebuilder::PassCount();
    for (auto _ : state) benchmark::DoNotOptimize(LayoutRebuilder::RebuildIfChanged());
    state.counters["passes"] = double(LayoutRebuilder::PassCount() - passes);
}
BENCHMARK(UnchangedScreenLayout);

void IdleFrameWithUi(benchmark::State& state) {
    Screen screen;
    UiRenderer::Install();
    // Runs the first frame after Install untimed.
    Engine::Frame(1.0 / 60);
    for (auto _ : state) Engine::Frame(1.0 / 60);
}
BENCHMARK(IdleFrameWithUi)->Unit(benchmark::kMicrosecond);

void ForcedRebuildOfUnchangedScreen(benchmark::State& state) {
    Screen screen;
    // Taking front() relies on the canvas that Screen has just built.
    RectTransform& root = *Canvas::Sorted().front()->GetObject().GetComponent<RectTransform>();
    for (auto _ : state) LayoutRebuilder::ForceRebuild(root);
}
BENCHMARK(ForcedRebuildOfUnchangedScreen);

void ChangedScreenLayout(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        // Reporting a layout change before each call is what sets this apart from
        // UnchangedScreenLayout, where the same call finds no change.
        Changes::Layout();
        LayoutRebuilder::RebuildIfChanged();
    }
}
BENCHMARK(ChangedScreenLayout)->Unit(benchmark::kMicrosecond);

void TwoHundredTileBatches(benchmark::State& state) {
    Screen screen;
    DrawList list;
    for (auto _ : state) UiRenderer::Collect(list);
    // The same list serves all iterations, and both counters are read from it once the loop is
    // over.
    state.counters["drawCalls"] = double(list.Batches().size());
    state.counters["graphics"] = double(list.GraphicCount());
}
BENCHMARK(TwoHundredTileBatches)->Unit(benchmark::kMicrosecond);

void ShapeParagraph(benchmark::State& state) {
    Screen screen;
    const std::string text =
        "A seamstress slips into the winter ball in a gown meant for a duchess. By midnight two suitors know "
        "her face, and one of them knows her <i>secret</i>. <color=#A8323E>Dress the part.</color> Choose the "
        "story, and mind the <b>stairs</b>: the lantern at Greyfen burns until dawn.";
    TextSettings s;
    s.font = "EBGaramond";
    s.size = 58;
    // The box is 880 wide, so the paragraph has to be broken into lines, and its italic, bold and
    // colour tags are parsed in every iteration.
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Build(text, s, {880, 2000}));
}
BENCHMARK(ShapeParagraph)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
