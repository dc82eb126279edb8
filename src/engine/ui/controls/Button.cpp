/*
 * Turns taps and coded presses into onClick while active and interactable.
 */
#include "engine/ui/controls/Button.h"

namespace ui {

void Button::OnPointerClick(PointerEvent&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace ui
