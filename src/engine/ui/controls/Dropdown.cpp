/*
 * Keeps a chosen index into a list of options, mirrors it in a caption, and builds the open list
 * on demand. Show creates two objects under the outermost canvas, a clear full-size blocker and
 * the list itself; a click on either comes back through a Ref to this dropdown and ends in Hide.
 * Value changes go through Set, which clamps, refreshes the caption and notifies.
 */
#include "engine/ui/controls/Dropdown.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <algorithm>

namespace ui {

void Dropdown::SetOptions(std::vector<Option> options) {
    myOptions = std::move(options);
    // Keeps the index in range without raising onValueChanged: with 2 options an old value of 5
    // becomes 1, and with none the upper bound is max(0, -1) = 0.
    myValue = std::clamp(myValue, 0, std::max(0, int(myOptions.size()) - 1));
    RefreshCaption();
}

void Dropdown::AddOption(std::string text) {
    myOptions.push_back({std::move(text), nullptr});
    RefreshCaption();
}

void Dropdown::Set(int index, bool notify) {
    index = std::clamp(index, 0, std::max(0, int(myOptions.size()) - 1));
    if (index == myValue) return;
    myValue = index;
    RefreshCaption();
    if (notify) onValueChanged.Invoke(index);
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::SetCaption(Ref<Text> caption) {
    myCaption = std::move(caption);
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    // With no options myValue is 0 and not below the size, so the caption is emptied rather than
    // read out of range.
    if (Text* t = myCaption.Get())
        t->SetText(myValue < int(myOptions.size()) ? myOptions[size_t(myValue)].text : std::string());
}

void Dropdown::Awake() { RefreshCaption(); }
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the canvas, not under this object, so they must be removed
    // here or they would outlive it on screen.
    Hide();
}

void Dropdown::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsOpen()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsOpen() || myOptions.empty()) return;
    Canvas* canvas = nullptr;
    // Climbs to the top without stopping at the first hit, so the outermost canvas wins.
    for (Object* o = &GetObject(); o; o = o->Parent())
        if (auto c = o->GetComponent<Canvas>()) canvas = c.Get();
    RectTransform* self = GetObject().GetComponent<RectTransform>().Get();
    if (!canvas || !self) return;
    Ref<Object> root = canvas->ObjectRef();
    Vec2 scale = self->WorldScale();
    Rect r = self->WorldRect();
    auto place = [&](RectTransform& rt, Rect screen) {
        // Children of the canvas root: screen pixels turned into canvas units from its lower left.
        float s = canvas->ScaleFactor();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(screen.Min() / s);
        rt.SetSizeDelta(screen.Size() / s);
    };

    // Created before the list, so that the list lies above it and receives its own taps.
    myBlocker = Object::Create("Dropdown Blocker", root);
    auto blockerImage = myBlocker->AddComponent<Image>();
    blockerImage->SetColor(Color::Clear());
    blockerImage->Rect().SetInsets(0, 0, 0, 0);
    Ref<Dropdown> self_ = Self<Dropdown>();
    myBlocker->AddComponent<Button>()->onClick.Add([self_] {
        if (Dropdown* d = self_.Get()) d->Hide();
    });

    int shown = std::min(int(myOptions.size()), myStyle.maxVisible);
    float itemH = myStyle.itemHeight * scale.y;
    // Works in screen pixels, y upward. At scale 1 with 3 items of 100 and r.y = 500, the list
    // starts at 500 - 300 - 8 = 192; with r.y = 200 it would start at -108, so it opens above
    // instead.
    Rect listRect{r.x, r.y - itemH * float(shown) - 8 * scale.y, r.width, itemH * float(shown)};
    if (listRect.y < 0) listRect.y = r.y + r.height + 8 * scale.y; // no room below: open upward
    myList = Object::Create("Dropdown List", root);
    auto panel = myList->AddComponent<Image>();
    panel->SetColor(myStyle.panel);
    panel->SetCornerRadius(myStyle.radius);
    panel->SetEdge(myStyle.edgeWidth, myStyle.edgeColor);
    panel->SetShadow({true, {0, -8}, 22, {0, 0, 0, 0.27f}, 0});
    place(panel->Rect(), listRect);
    for (int i = 0; i < shown; ++i) {
        auto item = Object::Create(myOptions[size_t(i)].text, myList);
        auto bg = item->AddComponent<Image>();
        bg->SetColor(i == myValue ? myStyle.selected : Color::Clear());
        bg->SetCornerRadius(myStyle.radius);
        auto& rt = bg->Rect();
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, myStyle.itemHeight});
        rt.SetAnchoredPosition({0, -myStyle.itemHeight * float(i)});
        auto label = Object::Create("Label", item)->AddComponent<Text>();
        label->Rect().SetInsets(myStyle.padding, 0, myStyle.padding, 0);
        label->SetFont(myStyle.font);
        label->SetFontSize(myStyle.fontSize);
        label->SetColor(myStyle.text);
        label->SetAlignment(Anchor::MiddleLeft);
        label->SetWrap(false);
        label->SetText(myOptions[size_t(i)].text);
        label->SetRaycastTarget(false);
        item->AddComponent<Button>()->onClick.Add([self_, i] {
            if (Dropdown* d = self_.Get()) {
                // Choosing the current option again just closes the list, since Set returns early
                // on an equal index.
                d->SetValue(i);
                d->Hide();
            }
        });
    }
}

void Dropdown::Hide() {
    if (myList) Object::Destroy(myList);
    if (myBlocker) Object::Destroy(myBlocker);
    // Emptying the refs at once makes IsOpen answer false and a repeated Hide do nothing.
    myList = {};
    myBlocker = {};
}

} // namespace ui
