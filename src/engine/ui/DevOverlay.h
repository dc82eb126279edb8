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
    /// Draws one overlay frame now (the pass calls it).
    static void Draw();
    static void Shutdown();
};

} // namespace ui
