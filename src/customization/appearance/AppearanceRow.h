#pragma once
// One scrolled row of an appearance panel: the catalogue items of a label, filtered and ordered,
// shown as feature elements or colour swatches, with the element of the current value marked. A
// panel describes each row by a table entry and keeps the row's wiring and state here; choosing an
// element marks it and hands its address to the panel's apply function.

#include "customization/appearance/AppearanceElements.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ScrollRect;
class Slider;
} // namespace ui

struct AppearanceRow {
    enum class Filter { None, Hidden, HiddenOrNoChange };
    enum class Order { Feature, Colour };
    /// What a row says when no element matches the current value: nothing, an error or a plain line.
    enum class Unmatched { Quiet, Error, Info };

    // ---- the table entry ----
    const char* populate = "";
    const char* label = "";
    Filter filter = Filter::None;
    Order order = Order::Feature;
    bool swatches = false;      // ColorElement swatches instead of feature elements
    bool feminineIcons = false; // icons of the feminine body whatever the head's gender
    bool reset = false;         // after the snap the content goes back to the top
    const char* emptyWarning = "";
    Unmatched unmatched = Unmatched::Quiet;
    const char* unmatchedMessage = "";
    std::function<std::string()> current;
    std::function<void(const std::string& address)> apply;

    // ---- wiring ----
    Ref<ui::ScrollRect> scroll;
    Ref<Object> container; // none: the scroll view's content
    Ref<HumanFeatureElement> featureTemplate;
    Ref<ColorElement> colorTemplate;

    // ---- state ----
    Ref<Component> selected;
    std::vector<Ref<Object>> elements;

    /// Fills the row; `owner` runs the scroll routine and names the log lines.
    void Populate(Component& owner, const char* ownerName, EHumanPartGender gender);
    /// Destroys the elements and empties the list.
    void Clear();
    /// Marks again against the current value, without rebuilding.
    void Remark();

    /// The items of a label after the filter, in the row's order.
    static std::vector<std::shared_ptr<LoadableItem>> Items(std::string_view label, Filter filter, Order order);
    /// Weights within 0.001 are equal and then go by name (absent first); not a strict weak order, so
    /// only a merge sort may use it.
    static bool FeatureBefore(const LoadableItem& a, const LoadableItem& b);
    static Routine ScrollToSelectedElement(Ref<ui::ScrollRect> scroll, Ref<Object> target, bool reset);
    /// A row longer than its view is made to show all of its elements, narrowed by at most
    /// MAX_NARROWING_TO_SHOW_ALL, or else whole elements and half of the next one, narrowed by at
    /// most MAX_NARROWING; a shorter row is left alone.
    static void FitToView(ui::ScrollRect& scroll);
    static constexpr float MAX_NARROWING = 0.15f;
    static constexpr float MAX_NARROWING_TO_SHOW_ALL = 0.3f;

private:
    void Choose(Component& element);
    void Mark(Component& element, bool selected) const;
    const std::string& AddressOf(const Component& element) const;
};

/// A slider bound to one number of a record or outfit: read without notification when its panel is
/// created and each time it shows, and each change passed on unchanged.
struct AppearanceSlider {
    Ref<ui::Slider> slider;
    std::function<float()> read;
    std::function<void(float)> write;

    void Bind();
    void Read() const;
};
