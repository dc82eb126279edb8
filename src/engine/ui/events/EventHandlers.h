#pragma once
// What the event system tells components. A component takes part by implementing the interfaces it
// cares about; events go to the first object, from the one hit upward, that has an enabled
// component with the interface.

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace ui {

class Graphic;

struct RaycastHit {
    Ref<Object> object;
    Graphic* graphic = nullptr;
    int layer = 0;        // the hit object's layer
    int sortingOrder = 0; // of its canvas
};

/// The pointer as the event system sees it. Positions are screen pixels, y up.
struct PointerEvent {
    Vec2 position{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};
    int clickCount = 0;
    Ref<Object> pointerEnter; // the object under the pointer
    Ref<Object> pointerPress; // the object that took the press
    Ref<Object> pointerDrag;  // the object that receives drag events; a handler may pass it on
    bool dragging = false;
    bool eligibleForClick = false;
    /// Whether a drag starts only beyond the threshold; a slider clears it to follow at once.
    bool useDragThreshold = true;
    bool used = false;
    RaycastHit hit;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEvent& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEvent& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEvent& e) = 0;
};

/// Keys that text fields act on.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, SelectAll, Copy, Paste, Cut };

/// The keyboard of one frame, for the focused object.
struct KeyboardEvent {
    std::string text;        // typed this frame, UTF-8
    std::string composition; // text an input method is still composing
    std::vector<Key> keys;   // pressed this frame, in order
    bool shift = false;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
    /// Every frame while selected.
    virtual void OnUpdateSelected(const KeyboardEvent& keys) {}
};

/// The first object from `start` upward with an enabled component implementing H, or null.
template <typename H>
Object* HandlerObject(Object* start) {
    for (Object* o = start; o; o = o->Parent())
        for (Component* c : o->Components())
            if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

/// Calls `fn` on every enabled H of the first object upward that has one; answers that object.
template <typename H, typename F>
Object* Dispatch(Object* start, F&& fn) {
    Object* o = HandlerObject<H>(start);
    if (!o) return nullptr;
    std::vector<Ref<Component>> targets;
    for (Component* c : o->Components())
        if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) targets.push_back(c->SelfRef());
    for (auto& t : targets)
        if (Component* c = t.Get()) fn(*dynamic_cast<H*>(c));
    return o;
}

} // namespace ui
