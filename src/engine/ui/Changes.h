#pragma once
// Change stamps of the UI. Every edit that can alter a picture bumps the visual stamp; every edit that
// can alter sizes also bumps the layout stamp. The layout pass and the drawing compare stamps, so an
// unchanged screen costs a comparison per frame.

#include <cstdint>

namespace ui {

class Changes {
public:
    static void Visual() { ++theVisual; }
    static void Layout() {
        ++theVisual;
        if (!theInLayout) ++theLayout;
    }
    static uint64_t VisualStamp() { return theVisual; }
    static uint64_t LayoutStamp() { return theLayout; }

    /// While the layout pass writes sizes, those writes must not ask for another pass.
    class LayoutScope {
    public:
        LayoutScope() : myPrevious(theInLayout) { theInLayout = true; }
        ~LayoutScope() { theInLayout = myPrevious; }
        LayoutScope(const LayoutScope&) = delete;
        LayoutScope& operator=(const LayoutScope&) = delete;

    private:
        bool myPrevious;
    };

private:
    static inline uint64_t theVisual = 1;
    static inline uint64_t theLayout = 1;
    static inline bool theInLayout = false;
};

/// Assigns and reports a change of the given kind only when the value differs.
template <typename T, typename U>
bool AssignVisual(T& field, const U& value) {
    if (field == value) return false;
    field = value;
    Changes::Visual();
    return true;
}
template <typename T, typename U>
bool AssignLayout(T& field, const U& value) {
    if (field == value) return false;
    field = value;
    Changes::Layout();
    return true;
}

} // namespace ui
