#pragma once
// A control that does something when tapped. Listeners bound to a component through onClick's Bind
// are carried by clones, as template-wired buttons need.

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() { myPressScale = 0.96f; }
    Signal<> onClick;
    void OnPointerClick(PointerEvent& e) override;
    /// What a tap does, without a pointer (drivers, keyboard activation).
    void Press();
};

} // namespace ui
