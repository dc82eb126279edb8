#pragma once
// Draws the canvases over the 3D picture, after every camera. The draw list is rebuilt only when
// something on a canvas changed (a stamp, a transform, the tree's shape); otherwise the last one is
// drawn again from the GPU buffers as it stands. Also runs the layout pass in the Layout phase.

#include "engine/ui/drawing/DrawList.h"

#include <cstddef>
#include <cstdint>

namespace ui {

class UiRenderer {
public:
    /// Order of the UI among the renderer's overlays: over the cameras, under the developer overlay.
    static constexpr int DRAW_ORDER = 1000;

    /// Adds the layout pass, the draw pass, the event pass and the tweens to the frame; once.
    static void Install();
    /// Writes every enabled canvas into `list`, lowest sorting order first, and finishes it.
    static void Collect(DrawList& list);
    /// Whether anything on a canvas changed since the last drawn frame; the layout pass asks the
    /// renderer for a frame when so.
    static bool NeedsRedraw();
    /// Draws now (the draw pass calls it); needs the render module started.
    static void Draw();
    /// The last draw: draw calls, and graphics written to the list.
    static size_t LastDrawCalls();
    static size_t LastGraphicCount();
    /// Draw lists built so far; unchanged frames do not add to it.
    static uint64_t RebuildCount();
    /// Frees GPU objects (before the context goes).
    static void Shutdown();
};

} // namespace ui
