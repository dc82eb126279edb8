#pragma once
// Keeps its rectangle inside the part of the screen that notches and rounded corners leave free.
// Put it on a full-screen child of a canvas root and build the HUD and screens inside it.

#include "engine/ui/layout/LayoutElement.h"

namespace ui {

class SafeArea : public Component, public ILayoutController {
public:
    void SetLayout(int axis) override;
    void OnEnable() override;
    /// Asks for a layout pass when the device's safe area moved; the layout pass calls it.
    static void Follow();
};

} // namespace ui
