/*
 * Finds what lies under the pointer and turns pointer and key states into handler calls on the
 * objects hit. Pass samples the devices and hands the result to Process, which casts through the
 * sorted canvases, then sends exit and enter, press, drag, release, scroll and keyboard events in
 * that order. Hover chain, selection and the current pointer event live in one static state and
 * carry over between frames. Objects are held there by Ref and looked up again before use, because
 * a handler may destroy or replace them. The clip helpers also serve the drawing walk.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/ui/Changes.h"
#include "engine/ui/DevOverlay.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/drawing/Mask.h"
#include "engine/ui/layout/RectTransform.h"

#include <algorithm>

namespace ui {
namespace {

struct State {
    PointerEvent pointer;
    std::vector<Ref<Object>> hovered; // the chain from the hit upward
    Ref<Object> selected;
    float threshold = 10;
    bool installed = false;
    bool over = false;
    // The hits of the last frame, reused while the pointer rests over an unchanged screen.
    std::vector<RaycastHit> hits;
    // Far from any real pointer position, so the first frame casts.
    Vec2 hitsAt{-1e9f};
    uint64_t hitsStamp = 0;
};
State& S() {
    static State s;
    return s;
}

// Goes through the tree in the order it is drawn, with clip and blocking handed down by value, so
// later hits lie on top. A child is tested even where its parent was missed, since it may reach
// beyond the parent's rectangle.
void Collect(Object& o, Vec2 p, Vec4 clip, bool blocking, int order, std::vector<RaycastHit>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (Component* c : o.Components()) {
        if (!c->IsEnabled()) continue;
        // A group that blocks but sits under one that does not stays transparent to the pointer
        // unless it ignores its parents. That is why a false value does not end the walk.
        if (auto* g = dynamic_cast<CanvasGroup*>(c))
            blocking = (g->IgnoreParentGroups() || blocking) && g->BlocksRaycasts();
    }
    bool masked = false;
    for (Component* c : o.Components())
        if (dynamic_cast<Mask*>(c) && c->IsEnabled()) masked = true;
    if (masked)
        if (auto rt = o.GetComponent<RectTransform>()) clip = IntersectClip(clip, rt->WorldRect());
    if (blocking && ClipContains(clip, p))
        for (Component* c : o.Components())
            if (auto* g = dynamic_cast<Graphic*>(c); g && c->IsEnabled() && g->RaycastTarget() && g->HitTest(p))
                out.push_back({o.SelfRef(), g, o.Layer(), order});
    for (Object* child : o.Children()) Collect(*child, p, clip, blocking, order, out);
}

std::vector<Ref<Object>> Chain(Object* o) {
    std::vector<Ref<Object>> out;
    for (; o; o = o->Parent()) out.push_back(o->SelfRef());
    return out;
}

bool Contains(const std::vector<Ref<Object>>& list, const Ref<Object>& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

void Pass() {
    PointerState p;
    // What the developer overlay takes, the UI below does not see.
    if (DevOverlay::WantsPointer()) {
        // Processing still runs, with a point far outside the screen, so hovered objects get their
        // exit.
        p.position = Vec2(-1e6f);
        EventSystem::Process(p, {});
        return;
    }
    p.position = device::Input::PointerPosition();
    p.held = device::Input::PointerHeld();
    p.wentDown = device::Input::PointerWentDown();
    p.wentUp = device::Input::PointerWentUp();
    p.wheel = device::Input::Wheel();
    KeyboardEvent k;
    k.text = device::Input::Text();
    struct Named {
        const char* name;
        Key key;
    };
    static const Named KEYS[] = {{"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Left", Key::Left},
                                 {"Right", Key::Right},         {"Home", Key::Home},     {"End", Key::End},
                                 {"Return", Key::Enter},        {"Escape", Key::Escape}};
    for (const auto& n : KEYS)
        if (device::Input::KeyWentDown(n.name)) k.keys.push_back(n.key);
    bool ctrl = device::Input::KeyHeld("Left Ctrl") || device::Input::KeyHeld("Right Ctrl");
    if (ctrl && device::Input::KeyWentDown("A")) k.keys.push_back(Key::SelectAll);
    if (ctrl && device::Input::KeyWentDown("C")) k.keys.push_back(Key::Copy);
    if (ctrl && device::Input::KeyWentDown("V")) k.keys.push_back(Key::Paste);
    if (ctrl && device::Input::KeyWentDown("X")) k.keys.push_back(Key::Cut);
    k.shift = device::Input::KeyHeld("Left Shift") || device::Input::KeyHeld("Right Shift");
    EventSystem::Process(p, k);
}

} // namespace

// A clip stores two corners while a Rect stores a corner and a size. Without overlap the result is
// inverted: 0..100 against x 150, width 50 gives 150..100, which contains no point.
Vec4 IntersectClip(Vec4 clip, const Rect& r) {
    return {std::max(clip.x, r.x), std::max(clip.y, r.y), std::min(clip.z, r.x + r.width),
            std::min(clip.w, r.y + r.height)};
}
bool ClipContains(Vec4 clip, Vec2 p) { return p.x >= clip.x && p.y >= clip.y && p.x <= clip.z && p.y <= clip.w; }

void EventSystem::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine::AddSystem(FramePhase::Input, &Pass, 100);
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastHit> all;
    auto canvases = Canvas::Sorted();
    // Topmost canvas first; inside one, what draws last lies on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<RaycastHit> hits;
        Collect((*it)->GetObject(), screen, Vec4(-1e30f, -1e30f, 1e30f, 1e30f), true, (*it)->SortingOrder(), hits);
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

bool EventSystem::IsPointerOverUI() { return S().over; }
Object* EventSystem::Selected() { return S().selected.Get(); }
float EventSystem::DragThreshold() { return S().threshold; }
void EventSystem::SetDragThreshold(float pixels) { S().threshold = pixels; }
const PointerEvent& EventSystem::Pointer() { return S().pointer; }

void EventSystem::SetSelected(Object* object) {
    auto& s = S();
    if (s.selected.Get() == object) return;
    if (Object* old = s.selected.Get()) {
        // Cleared before the call, so a handler that asks for the selection no longer finds
        // itself.
        s.selected = {};
        Dispatch<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    }
    s.selected = object ? object->SelfRef() : Ref<Object>();
    if (object) Dispatch<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Forgets silently: no exit or deselect is sent. The threshold and the installed flag stay, and
// the far position forces a new cast.
void EventSystem::Reset() {
    auto& s = S();
    s.pointer = {};
    s.hovered.clear();
    s.selected = {};
    s.over = false;
    s.hits.clear();
    s.hitsAt = Vec2(-1e9f);
}

void EventSystem::Process(const PointerState& p, const KeyboardEvent& keys) {
    auto& s = S();
    PointerEvent& e = s.pointer;
    e.delta = p.position - e.position;
    e.position = p.position;
    e.scrollDelta = p.wheel;
    e.used = false;

    // A press, release or wheel step casts afresh even without movement.
    bool still = p.position == s.hitsAt && !p.wentDown && !p.wentUp && p.wheel == Vec2(0) &&
                 s.hitsStamp == Changes::VisualStamp();
    if (!still) {
        s.hits = RaycastAll(p.position);
        s.hitsAt = p.position;
        s.hitsStamp = Changes::VisualStamp();
    }
    const auto& hits = s.hits;
    s.over = !hits.empty();
    e.hit = hits.empty() ? RaycastHit{} : hits.front();
    Object* top = e.hit.object.Get();

    // Enter and exit for the part of the chain that changed.
    auto chain = Chain(top);
    // Moving from a button to a label in the same panel sends exit to the button and enter to the
    // label; the panel is in both chains and hears nothing. Handlers still see the former object
    // in pointerEnter, which changes afterwards.
    for (auto& o : s.hovered)
        if (o && !Contains(chain, o))
            for (Component* c : o->Components())
                if (auto* h = dynamic_cast<IPointerExitHandler*>(c); h && c->IsActiveAndEnabled()) h->OnPointerExit(e);
    for (auto& o : chain)
        if (!Contains(s.hovered, o))
            for (Component* c : o->Components())
                if (auto* h = dynamic_cast<IPointerEnterHandler*>(c); h && c->IsActiveAndEnabled())
                    h->OnPointerEnter(e);
    s.hovered = chain;
    e.pointerEnter = top ? top->SelfRef() : Ref<Object>();

    if (p.wentDown) {
        e.pressPosition = p.position;
        e.eligibleForClick = true;
        e.dragging = false;
        e.useDragThreshold = true;
        Object* pressed = Dispatch<IPointerDownHandler>(top, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // Without a press handler, the object that would take the click counts as pressed, so the
        // release can still find it.
        if (!pressed) pressed = HandlerObject<IPointerClickHandler>(top);
        e.pointerPress = pressed ? pressed->SelfRef() : Ref<Object>();
        Object* drag = HandlerObject<IDragHandler>(top);
        e.pointerDrag = drag ? drag->SelfRef() : Ref<Object>();
        if (drag)
            Dispatch<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
        // A press selects what can be selected, and deselects the rest.
        SetSelected(HandlerObject<ISelectHandler>(top));
    }

    // The release frame counts too, so its last movement still reaches the drag handler.
    if (p.held || p.wentUp) {
        if (Object* drag = e.pointerDrag.Get()) {
            // With a threshold of 10, a press at (100, 100) and a pointer at (106, 108) are
            // exactly 10 apart, which starts the drag. From then on the release is no click.
            if (!e.dragging && (!e.useDragThreshold || glm::length(p.position - e.pressPosition) >= s.threshold)) {
                e.dragging = true;
                e.eligibleForClick = false;
                // A begin-drag handler may hand the drag to another object (an outer scroll view).
                Dispatch<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            }
            if (e.dragging && e.delta != Vec2(0))
                if (Object* d = e.pointerDrag.Get()) Dispatch<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
        }
    }

    if (p.wentUp) {
        // The release goes to the pressed object wherever the pointer is now; the click also needs
        // the pointer to be over that same object's click handler.
        if (Object* pressed = e.pointerPress.Get()) {
            Dispatch<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (e.eligibleForClick && HandlerObject<IPointerClickHandler>(top) == pressed) {
                ++e.clickCount;
                Dispatch<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            }
        }
        if (e.dragging)
            if (Object* d = e.pointerDrag.Get())
                Dispatch<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        // Cleared after the handlers, which can still read the press and drag objects from the
        // event.
        e.dragging = false;
        e.eligibleForClick = false;
        e.pointerPress = {};
        e.pointerDrag = {};
    }

    // The wheel goes to what lies under the pointer, not to the selected object.
    if (p.wheel != Vec2(0) && top) Dispatch<IScrollHandler>(top, [&](IScrollHandler& h) { h.OnScroll(e); });

    // Comes last, so an object selected by this frame's press already gets this frame's keys.
    if (Object* sel = s.selected.Get())
        Dispatch<ISelectHandler>(sel, [&](ISelectHandler& h) { h.OnUpdateSelected(keys); });
}

} // namespace ui
