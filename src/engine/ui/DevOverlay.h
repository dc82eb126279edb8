#pragma once
// The developer overlay: Dear ImGui panels drawn over everything, UI included. Hidden by default;
// while shown it takes the pointer and keys it wants (the UI below then sees none of them). Panels
// are functions that draw ImGui windows; the ImGui headers stay in the sources that write panels.

#include <functional>
#include <string>

namespace ui {

class DevOverlay {
public:
    /// Order among the renderer's overlays: over the UI.
    static constexpr int DRAW_ORDER = 2000;
    /// The faces in the overlay's font atlas, by index: the interface's sans serif and its bold.
    static constexpr int REGULAR_FACE = 0, BOLD_FACE = 1;
    /// The size of the overlay's text in units.
    static constexpr float TEXT_SIZE = 15;

    /// Adds the overlay's draw pass; once. Needs the render module started to draw.
    static void Install();
    static bool IsVisible();
    static void SetVisible(bool visible);
    static void Toggle() { SetVisible(!IsVisible()); }
    /// Adds a panel; the id removes it.
    static int AddPanel(std::string name, std::function<void()> draw);
    static void RemovePanel(int id);
    /// A window of text lines that `lines` answers each frame (statistics, state dumps).
    static int AddTextPanel(std::string name, std::function<std::string()> lines);
    /// Whether the overlay took the pointer this frame (it is shown and under the pointer).
    static bool WantsPointer();
    /// Pixels per unit of the panels' sizes: the overlay grows with the screen as the canvases do, one
    /// unit for two of a canvas (a unit is a pixel on a phone 540 pixels wide). 1 before its first frame.
    static float Scale();
    /// Order of the panels' pass in the Input phase: before the interface's events.
    static constexpr int INPUT_ORDER = 50;
    /// Runs the panels for this frame: they take the pointer and keys, and build what to draw (the
    /// Input phase calls it).
    static void RunPanels();
    /// Draws what the panels built this frame (the renderer's overlay pass calls it).
    static void Draw();
    static void Shutdown();
};

} // namespace ui
