/*
 * Combines the sizes reported by an object's enabled components into one set per axis, and reports
 * a layout change when an element is enabled or disabled.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/ui/Changes.h"

#include <algorithm>

namespace ui {

void LayoutElement::SetMinSize(int axis, float v) { AssignLayout(myMin[axis], v); }
void LayoutElement::SetPreferredSize(int axis, float v) { AssignLayout(myPreferred[axis], v); }
void LayoutElement::SetFlexibleSize(int axis, float v) { AssignLayout(myFlexible[axis], v); }
void LayoutElement::SetIgnoreLayout(bool on) { AssignLayout(myIgnore, on); }
void LayoutElement::OnEnable() { Changes::Layout(); }
void LayoutElement::OnDisable() { Changes::Layout(); }

LayoutSizes GetLayoutSizes(const Object& object, int axis) {
    // Per value, the highest priority that answers (non-negative) wins; ties take the largest.
    float values[3] = {0, 0, 0};
    // Kept per value, so the winner of one size need not win the others: an element of priority 1
    // with preferred 200 and minimum -1 sets the preferred size and leaves the minimum to priority
    // 0.
    int prio[3] = {-1000, -1000, -1000};
    for (Component* c : object.Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->IsEnabled()) continue;
        // Such an element adds no sizes of its own, while the object's other components still
        // answer.
        if (auto* le = dynamic_cast<LayoutElement*>(c); le && le->IgnoreLayout()) continue;
        float v[3] = {e->MinSize(axis), e->PreferredSize(axis), e->FlexibleSize(axis)};
        int p = e->LayoutPriority();
        for (int k = 0; k < 3; ++k) {
            if (v[k] < 0) continue;
            if (p > prio[k]) {
                prio[k] = p;
                values[k] = v[k];
            } else if (p == prio[k]) {
                values[k] = std::max(values[k], v[k]);
            }
        }
    }
    LayoutSizes s{values[0], values[1], values[2]};
    // The two can come from different components: minimum 50 with preferred 30 gives preferred 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

bool IgnoresLayout(const Object& object) {
    // A disabled element does not take its object out of the arrangement.
    auto le = object.GetComponent<LayoutElement>();
    return le && le->IsEnabled() && le->IgnoreLayout();
}

} // namespace ui
