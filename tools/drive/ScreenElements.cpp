/*
 * Walks the object tree of every canvas and lists the texts and controls a player could see.
 * VisibleElements first numbers all objects in draw order, then visits the canvases from the
 * topmost down, and Collect tests each active object for clipping, transparency and cover. At a
 * control Collect stops descending, because its entry gathers the texts below it. Rectangles have
 * y up until an element is made, where they are flipped to y down.
 */
#include "drive/ScreenElements.h"

#include "engine/device/Screen.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Mask.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"

#include <unordered_map>

namespace {

// A selectable of another class gives an empty kind, the same as a control that takes no input
// now.
std::string ControlKind(const Component& c) {
    if (dynamic_cast<const ui::Button*>(&c)) return "button";
    if (dynamic_cast<const ui::Toggle*>(&c)) return "toggle";
    if (dynamic_cast<const ui::Slider*>(&c)) return "slider";
    if (dynamic_cast<const ui::InputField*>(&c)) return "input";
    if (dynamic_cast<const ui::Dropdown*>(&c)) return "dropdown";
    return {};
}

// Tags are stripped before the cut, so that the limit counts shown characters and not markup:
// "<b>Hello</b>" limited to 3 gives "Hel". A negative limit means no limit.
std::string ShownText(const ui::Text& text) {
    std::string shown = text.Settings().rich ? ui::RichText::StripTags(text.GetText()) : text.GetText();
    if (text.MaxVisibleCharacters() >= 0) shown = ui::utf8::Substring(shown, 0, size_t(text.MaxVisibleCharacters()));
    return shown;
}

/// The part of the object's rectangle that its masks and the screen leave, in screen pixels (y up).
std::optional<Rect> VisibleRect(const Object& object, const ui::RectTransform& rect) {
    Rect r = rect.WorldRect();
    // Holds left, bottom, right and top, not a size. It starts as the screen and each enabled mask
    // above the object narrows it; the walk begins at the parent, so a mask on the object itself
    // does not count.
    Vec4 clip{0, 0, float(device::Screen::Width()), float(device::Screen::Height())};
    clip = ui::IntersectClip(clip, r);
    for (const Object* o = object.Parent(); o; o = o->Parent())
        if (auto mask = o->GetComponent<ui::Mask>(); mask && mask->IsEnabled())
            if (auto maskRect = o->GetComponent<ui::RectTransform>())
                clip = ui::IntersectClip(clip, maskRect->WorldRect());
    // Nothing is left when an edge meets or passes its opposite, as for an object scrolled wholly
    // out of its mask.
    if (clip.z <= clip.x || clip.w <= clip.y) return std::nullopt;
    return Rect{clip.x, clip.y, clip.z - clip.x, clip.w - clip.y};
}

// Looks both ways, because the pointer may hit a label inside the button or the panel that holds
// it.
bool Related(const Object& a, const Object& b) { return &a == &b || a.IsChildOf(b) || b.IsChildOf(a); }

/// Draw order of every object on a canvas: lowest canvas first, parents before children.
using DrawOrder = std::unordered_map<const Object*, size_t>;

DrawOrder OrderOf(const std::vector<ui::Canvas*>& canvases) {
    DrawOrder order;
    // The size before the insertion is the number, so counting starts at 0. Emplace does not
    // overwrite: an object reached a second time keeps its first number.
    for (ui::Canvas* canvas : canvases) canvas->GetObject().Walk([&](Object& o) { order.emplace(&o, order.size()); });
    return order;
}

/// Whether what takes the pointer first at the centre lies above the object in draw order without
/// being part of it: then a dialog or another screen covers it.
bool Covered(const Object& object, Vec2 centre, const DrawOrder& order) {
    auto hits = ui::EventSystem::RaycastAll(centre);
    // Where nothing takes the pointer nothing can cover, so plain text on an empty spot counts as
    // visible.
    if (hits.empty() || !hits.front().object) return false;
    const Object& top = *hits.front().object;
    if (Related(top, object)) return false;
    auto a = order.find(&top), b = order.find(&object);
    // Needs both objects in the order; if either is missing from it, the object counts as
    // uncovered.
    return a != order.end() && b != order.end() && a->second > b->second;
}

/// The enabled component of type T on the object, if any.
template <typename T>
T* Enabled(const Object& o) {
    for (Component* c : o.Components())
        if (auto* t = dynamic_cast<T*>(c); t && t->IsEnabled()) return t;
    return nullptr;
}

// An inactive object ends the walk for its whole subtree. A hidden, clipped or covered control
// ends it too, so its inner texts do not turn up as loose ones.
void Collect(Object& object, std::vector<ScreenElement>& out, float screenHeight, const DrawOrder& order) {
    if (!object.ActiveInHierarchy()) return;
    auto* control = Enabled<ui::Selectable>(object);
    auto* text = control ? nullptr : Enabled<ui::Text>(object);
    if (control || text) {
        auto rect = object.GetComponent<ui::RectTransform>();
        std::optional<Rect> visible = rect ? VisibleRect(object, *rect) : std::nullopt;
        // The test for a visible part must come first, since Covered probes the centre of that
        // part and not of the full rectangle.
        if (visible && ui::CanvasGroup::EffectiveAlpha(object) > 0 && !Covered(object, visible->Center(), order)) {
            ScreenElement e;
            e.name = object.Name();
            // Flips y: on a screen 720 high, a part at y 600 with height 40 gets its top at 720 -
            // 600 - 40 = 80.
            e.rect = {visible->x, screenHeight - visible->y - visible->height, visible->width, visible->height};
            if (text) {
                if (text->GetColor().a <= 0) return;
                e.text = ShownText(*text);
                if (e.text.empty()) return;
            } else {
                for (auto& inner : object.GetComponentsInChildren<ui::Text>()) {
                    std::string shown = ShownText(*inner);
                    if (shown.empty() || inner->GetColor().a <= 0) continue;
                    if (!e.text.empty()) e.text += " ";
                    e.text += shown;
                }
                if (control->IsInteractable()) e.control = ControlKind(*control);
            }
            out.push_back(std::move(e));
        }
        if (control) return; // the control stands for the texts inside it
    }
    for (Object* child : object.Children()) Collect(*child, out, screenHeight, order);
}

} // namespace

// Sorted lists the lowest canvas first, which is the order OrderOf needs; the output runs through
// the same list backwards.
std::vector<ScreenElement> VisibleElements() {
    std::vector<ScreenElement> out;
    auto canvases = ui::Canvas::Sorted();
    float height = float(device::Screen::Height());
    DrawOrder order = OrderOf(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) Collect((*it)->GetObject(), out, height, order);
    return out;
}
