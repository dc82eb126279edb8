/*
 * Builds a row of selectable cells from the catalogue and keeps its marking in step with a value
 * that lives elsewhere. Populate filters and sorts the items, clones a template for each, marks
 * the one whose address equals the current value and starts a routine that fits and scrolls the
 * row over the next frames. A click comes back through Choose, which moves the mark and hands the
 * address to the apply function. The swatches flag decides which element type the row holds and
 * must not change while it has elements. Sliders get a simpler binding at the end.
 */
#include "customization/appearance/AppearanceRow.h"

#include "character/items/FeatureItems.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Extensions.h"

#include <algorithm>
#include <cmath>

namespace {

/// A top-down merge sort: well defined for any comparator, and equal items keep their order.
template <typename T, typename Before>
void MergeSort(std::vector<T>& items, Before before) {
    if (items.size() < 2) return;
    // The right half is copied out before the list is cut to its left half: five items split into
    // two and three.
    std::vector<T> right(items.begin() + std::ptrdiff_t(items.size() / 2), items.end());
    items.resize(items.size() / 2);
    MergeSort(items, before);
    MergeSort(right, before);
    std::vector<T> merged;
    merged.reserve(items.size() + right.size());
    size_t i = 0, j = 0;
    // The right item goes first only when it is strictly before the left one, so a tie takes the
    // left and keeps the original order.
    while (i < items.size() && j < right.size())
        merged.push_back(before(*right[j], *items[i]) ? right[j++] : items[i++]);
    while (i < items.size()) merged.push_back(items[i++]);
    while (j < right.size()) merged.push_back(right[j++]);
    items = std::move(merged);
}

/// What a selected element's ring needs beyond its edge.
constexpr float RING_ROOM = 8;

} // namespace

bool AppearanceRow::FeatureBefore(const LoadableItem& a, const LoadableItem& b) {
    // Closeness does not carry over: with weights 1.0, 1.0008 and 1.0016 the neighbours tie, but
    // the first and last differ by more than 0.001 and go by weight.
    if (std::fabs(a.Weight - b.Weight) > 0.001f) return a.Weight < b.Weight;
    // Feature items have no display name; an empty one sorts first.
    return a.FriendlyName < b.FriendlyName;
}

std::vector<std::shared_ptr<LoadableItem>> AppearanceRow::Items(std::string_view label, Filter filter, Order order) {
    std::vector<std::shared_ptr<LoadableItem>> items;
    for (auto& item : AssetLoader::GetItemsByLabel(label)) {
        if (!item) continue;
        // Filter::None keeps hidden items; both other filters drop them.
        if (filter != Filter::None && item->Hide) continue;
        if (filter == Filter::HiddenOrNoChange && item->IsNoChange) continue;
        items.push_back(item);
    }
    // Colour order compares weights exactly, so 1.0 and 1.0005 go by weight there, while feature
    // order treats them as equal and goes by name.
    if (order == Order::Feature)
        MergeSort(items, [](const LoadableItem& a, const LoadableItem& b) { return FeatureBefore(a, b); });
    else MergeSort(items, [](const LoadableItem& a, const LoadableItem& b) { return a.Weight < b.Weight; });
    return items;
}

void AppearanceRow::Populate(Component& owner, const char* ownerName, EHumanPartGender gender) {
    // This tests the unfiltered label. If the filter then removes every item, the row stays empty
    // and is handled as unmatched below.
    if (AssetLoader::GetItemsByLabel(label).empty()) {
        Log::Warning(ownerName, populate, "{}", emptyWarning);
        return;
    }
    Ref<Object> parent = container;
    if (!parent && scroll && scroll->Content()) parent = scroll->Content()->ObjectRef();
    if (!parent) {
        Log::Error(ownerName, populate, "the row has no container");
        return;
    }
    const std::string value = current ? current() : std::string();
    // Only the selection is reset here. New elements are appended to the list, so a rebuild needs
    // Clear first.
    selected = {};
    for (auto& item : Items(label, filter, order)) {
        Ref<Component> element;
        if (swatches) {
            auto color = std::dynamic_pointer_cast<ColorItem>(item);
            if (!color || !colorTemplate) continue; // a swatch row shows plain colours only
            Ref<Object> object = Object::Instantiate(colorTemplate->GetObject(), parent);
            object->SetActive(true);
            Ref<ColorElement> swatch = object->GetComponent<ColorElement>();
            // The callback holds the address of this row, so the row must stay where it is while
            // its elements live; a vector of rows that grows would move it.
            swatch->Init(color, [this](ColorElement& e) { Choose(e); });
            element = swatch;
        } else {
            if (!featureTemplate) continue;
            Ref<Object> object = Object::Instantiate(featureTemplate->GetObject(), parent);
            object->SetActive(true);
            Ref<HumanFeatureElement> feature = object->GetComponent<HumanFeatureElement>();
            feature->Init(
                item, [this](HumanFeatureElement& e) { Choose(e); },
                feminineIcons ? EHumanPartGender::Feminine : gender);
            element = feature;
        }
        elements.push_back(element->ObjectRef());
        bool match = item->Address == value;
        Mark(*element, match);
        if (match) selected = element;
    }
    // Error and Info end here, without fitting or scrolling. Quiet goes on with an empty target,
    // so the row is still fitted to its view.
    if (!selected) {
        if (unmatched == Unmatched::Error) Log::Error(ownerName, populate, "{}", unmatchedMessage);
        if (unmatched == Unmatched::Info) Log::Info(ownerName, populate, "{}", unmatchedMessage);
        if (unmatched != Unmatched::Quiet) return;
    }
    if (scroll)
        owner.StartRoutine(ScrollToSelectedElement(scroll, selected ? selected->ObjectRef() : Ref<Object>(), reset));
}

void AppearanceRow::Clear() {
    for (auto& element : elements)
        if (element) Object::Destroy(element);
    elements.clear();
    // Without this, the next Choose would try to unmark an element that has been destroyed.
    selected = {};
}

void AppearanceRow::Remark() {
    // Neither apply nor the scroll routine runs here, so this can follow a change of the value
    // made elsewhere without writing it back.
    const std::string value = current ? current() : std::string();
    selected = {};
    for (auto& object : elements) {
        if (!object) continue;
        Ref<Component> element = swatches ? Ref<Component>(object->GetComponent<ColorElement>())
                                          : Ref<Component>(object->GetComponent<HumanFeatureElement>());
        if (!element) continue;
        bool match = AddressOf(*element) == value;
        Mark(*element, match);
        if (match) selected = element;
    }
}

void AppearanceRow::Choose(Component& element) {
    // Clicking the selected element again skips the unmarking but still calls apply, which comes
    // last so that it finds the row's marks already up to date.
    if (selected && &*selected != &element) Mark(*selected, false);
    selected = element.SelfRef();
    Mark(element, true);
    if (apply) apply(AddressOf(element));
}

void AppearanceRow::Mark(Component& element, bool on) const {
    if (swatches) static_cast<ColorElement&>(element).SetSelected(on);
    else static_cast<HumanFeatureElement&>(element).SetSelected(on);
}

const std::string& AppearanceRow::AddressOf(const Component& element) const {
    // Static because the function returns a reference, which must outlive the call when an element
    // has no item.
    static const std::string none;
    const LoadableItem* item = swatches ? static_cast<const ColorElement&>(element).Item().get()
                                        : static_cast<const HumanFeatureElement&>(element).Item().get();
    return item ? item->Address : none;
}

void AppearanceRow::FitToView(ui::ScrollRect& scroll) {
    Ref<ui::RectTransform> content = scroll.Content();
    Object* parent = content ? content->GetObject().Parent() : nullptr;
    Ref<ui::RectTransform> view = parent ? parent->GetComponent<ui::RectTransform>() : Ref<ui::RectTransform>();
    Ref<ui::LinearLayoutGroup> row =
        content ? content->GetObject().GetComponent<ui::LinearLayoutGroup>() : Ref<ui::LinearLayoutGroup>();
    if (!view || !row || row->IsVertical()) return;
    std::vector<Ref<ui::LayoutElement>> tiles;
    for (Object* child : content->GetObject().Children())
        if (child->ActiveSelf())
            if (auto tile = child->GetComponent<ui::LayoutElement>()) tiles.push_back(tile);
    if (tiles.empty() || tiles.front()->PreferredSize(0) <= 0) return;
    // The first tile's width stands for the whole row, so the tiles are expected to be equally
    // wide.
    const float width = tiles.front()->PreferredSize(0), gap = row->Spacing();
    const float lead = row->GetPadding().left, room = view->Size().x - lead;
    const float n = float(tiles.size());
    if (n * (width + gap) - gap + lead + row->GetPadding().right <= view->Size().x) return; // it all shows
    // A row a little too long (the eight skin tones on a phone) shows all of its elements, narrowed;
    // a longer one whole elements and half of the next: k whole ones, each a little narrower if need be.
    const float all = (room - row->GetPadding().right - (n - 1) * gap) / n;
    // k is the smallest count at which k tiles with their gaps, plus half a tile, fill the room at
    // full width, so the fit narrows. Eight tiles of 100 with gap 10 and no padding in a view of
    // 700 get 78.75 each and all show. In a view of 520 that would be 56.25, below the limit of
    // 70; k is then 5 and each gets 470 / 5.5, about 85.5, just above the limit of 85.
    const float k = std::ceil((room - width / 2) / (width + gap));
    const bool showAll = all >= width * (1 - MAX_NARROWING_TO_SHOW_ALL);
    const float fitted = showAll ? all : (room - k * gap) / (k + 0.5f);
    if (k < 1 || fitted < width * (1 - (showAll ? MAX_NARROWING_TO_SHOW_ALL : MAX_NARROWING)) || fitted >= width)
        return;
    for (auto& tile : tiles) {
        tile->SetPreferredWidth(fitted);
        // The minimum is lowered too, since an older, larger one could keep the tile wide.
        tile->SetMinWidth(fitted);
    }
}

Routine AppearanceRow::ScrollToSelectedElement(Ref<ui::ScrollRect> scroll, Ref<Object> target, bool reset) {
    // New elements need a layout pass before their positions mean anything. The view can be gone
    // after a wait, hence the test after each one.
    co_await NextFrame{};
    if (!scroll) co_return;
    // A sliver of an element at the row's edge reads as a fault: a long row is fitted to its view
    // first, and laid out again before the snap.
    FitToView(*scroll);
    co_await NextFrame{};
    if (!scroll) co_return;
    if (target && scroll->Content()) {
        float across = scroll->Content()->AnchoredPosition().y;
        Extensions::SnapToIndex(*scroll, target->SiblingIndex());
        // A row scrolls along itself only, and the snap puts the element's pivot at the view's edge:
        // bring its whole face in, with room for its ring.
        Vec2 at = scroll->Content()->AnchoredPosition();
        // The left edge is the position less the pivot's share of the width: at x 250 with pivot
        // 0.5 and width 100 it is 200, so the content moves to -192 and leaves 8 for the ring.
        if (auto rect = target->GetComponent<ui::RectTransform>())
            at.x = -(rect->AnchoredPosition().x - rect->Pivot().x * rect->Size().x) + RING_ROOM;
        scroll->Content()->SetAnchoredPosition({at.x, scroll->Horizontal() && !scroll->Vertical() ? across : at.y});
    }
    // A short row then keeps its place, and a long one shows its last element at the far edge at most.
    if (auto content = scroll->Content())
        if (auto view = content->GetObject().Parent() ? content->GetObject().Parent()->GetComponent<ui::RectTransform>()
                                                      : Ref<ui::RectTransform>()) {
            // Content 900 wide in a view of 500 may move between -400 and 0; content narrower than
            // the view gets room 0 and is held at 0.
            float room = std::max(0.f, content->Size().x - view->Size().x);
            Vec2 at = content->AnchoredPosition();
            content->SetAnchoredPosition({std::clamp(at.x, -room, 0.f), at.y});
        }
    if (reset && scroll->Content()) {
        Vec2 at = scroll->Content()->AnchoredPosition();
        scroll->Content()->SetAnchoredPosition({at.x, 0});
    }
}

void AppearanceSlider::Bind() {
    if (!slider) return;
    // The handler takes a copy of the function and does not refer to this struct, so the struct
    // may move afterwards, but a write function assigned after Bind is not seen. Each Bind adds
    // another handler, so call it once per slider.
    auto write = this->write;
    slider->onValueChanged.Add([write](float value) {
        if (write) write(value);
    });
    Read();
}

void AppearanceSlider::Read() const {
    // Setting the value without notice keeps a refresh from being written back as if the player
    // had moved the slider.
    if (slider && read) slider->SetValueWithoutNotify(read());
}
