/*
 * Tracks hover and press from pointer events and turns them, together with interactability, into
 * one state. Refresh paints that state's tint on the target graphic, so code that changes an input
 * to the state calls it afterwards. The press scale runs separately through a tween that starts on
 * press and returns to the remembered rest scale on release.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/ui/Changes.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/motion/Tween.h"

namespace ui {

void Selectable::SetInteractable(bool on) {
    if (AssignVisual(myInteractable, on)) Refresh();
}

bool Selectable::IsInteractable() const {
    return myInteractable && HasObject() && CanvasGroup::EffectiveInteractable(GetObject());
}

Selectable::State Selectable::CurrentState() const {
    // The order is the priority: disabled hides a press, and a press hides the hover.
    if (!IsInteractable()) return State::Disabled;
    if (myPressed) return State::Pressed;
    if (myHovered) return State::Highlighted;
    return State::Normal;
}

void Selectable::SetTargetGraphic(Ref<Graphic> g) {
    myTarget = std::move(g);
    Refresh();
}

void Selectable::SetTints(const Tints& tints, bool enabled) {
    myTints = tints;
    myTinting = enabled;
    Refresh();
}

void Selectable::SetPressScale(float scale, float seconds) {
    myPressScale = scale;
    myPressSeconds = seconds;
}

void Selectable::Refresh() {
    // Switching tints off leaves the graphic in the colour it last had.
    if (!myTinting) return;
    if (Graphic* g = myTarget.Get()) {
        const Color* c = &myTints.normal;
        switch (CurrentState()) {
        case State::Highlighted: c = &myTints.highlighted; break;
        case State::Pressed: c = &myTints.pressed; break;
        case State::Disabled: c = &myTints.disabled; break;
        case State::Normal: break;
        }
        g->SetColor(*c);
    }
}

void Selectable::OnPointerEnter(PointerEvent&) {
    myHovered = true;
    Refresh();
}
void Selectable::OnPointerExit(PointerEvent&) {
    myHovered = false;
    Refresh();
}

void Selectable::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return;
    myPressed = true;
    Refresh();
    // A running tween means the current scale is only partway. Pressing again at 0.95 on the way
    // back to 1 must keep 1 as the rest scale, or the control would shrink with each quick tap.
    if (myPressScale != 1) {
        // Scale relative to the size it rests at, and come back to exactly that.
        if (!Tween::IsRunning(myTween)) myRestScale = GetObject().LocalScale();
        Tween::Kill(myTween);
        myTween = Tween::Scale(ObjectRef(), myRestScale * Vec3(myPressScale, myPressScale, 1), myPressSeconds);
    }
}

void Selectable::OnPointerUp(PointerEvent&) {
    // A release without an accepted press must not start a tween. Interactability isn't checked,
    // so a control disabled while held still returns to its size.
    bool was = myPressed;
    myPressed = false;
    Refresh();
    if (was && myPressScale != 1) {
        Tween::Kill(myTween);
        myTween = Tween::Scale(ObjectRef(), myRestScale, myPressSeconds);
    }
}

void Selectable::OnEnable() { Refresh(); }
void Selectable::OnDisable() {
    bool wasPressed = myPressed;
    myPressed = myHovered = false;
    // Sets the rest scale at once rather than by tween, so the control isn't left shrunken when it
    // is enabled again.
    if (myPressScale != 1 && HasObject() && (wasPressed || Tween::IsRunning(myTween))) {
        Tween::Kill(myTween);
        GetObject().SetLocalScale(myRestScale);
    }
}

} // namespace ui
